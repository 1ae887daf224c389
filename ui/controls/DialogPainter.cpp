#include "ui/controls/DialogPainter.h"

#include <QImage>
#include <QPainter>
#include <QWidget>

#include "platform/Random.h"
#include "ui/controls/PaletteDibImage.h"

namespace hushline::ui {

namespace {
constexpr ColorRef kBlueCast = Rgb(8, 113, 230);
constexpr int kBlueCastPercent = 5;

int ProcessRandom() { return Random::Next(); }
}  // namespace

void DialogPainter::BuildDialogBackground(PaletteDib& picture, int width, int height, const ShadeColours& colours,
                                          const RandomSource& random) {
    if (!picture.Create(width, height, 8)) return;
    picture.SetShadingRamp(colours);
    picture.TintPalette(kBlueCast, kBlueCastPercent);
    picture.FillShadePattern(ShadeSoftBump, random);
}

void DialogPainter::BuildDialogBackground(PaletteDib& picture, int width, int height, const QPalette& palette) {
    BuildDialogBackground(picture, width, height, palette, ProcessRandom);
}

void DialogPainter::BuildDialogBackground(PaletteDib& picture, int width, int height, const QPalette& palette,
                                          const RandomSource& random) {
    BuildDialogBackground(picture, width, height, PaletteDibImage::SystemShadeColours(palette), random);
}

bool DialogPainter::Paint(QWidget& dialog, PaletteDib& picture) { return Paint(dialog, picture, ProcessRandom); }

bool DialogPainter::Paint(QWidget& dialog, PaletteDib& picture, const RandomSource& random) {
    const int w = dialog.width();
    const int h = dialog.height();
    // Colours are read at every paint, so a change of the system colours shows at once.
    BuildDialogBackground(picture, w, h, dialog.palette(), random);
    if (w <= 0 || h <= 0) return false;

    const qreal ratio = dialog.devicePixelRatioF();
    QImage offscreen(QSize(qRound(w * ratio), qRound(h * ratio)), QImage::Format_ARGB32_Premultiplied);
    if (offscreen.isNull()) return false;
    offscreen.setDevicePixelRatio(ratio);
    {
        QPainter memory(&offscreen);
        if (!PaletteDibImage::DrawAt(picture, &memory, 0, 0)) return false;
    }
    // Qt clips this to the region being repainted.
    QPainter screen(&dialog);
    screen.drawImage(0, 0, offscreen);
    return true;
}

void DialogPainter::SuppressErase(QWidget& dialog) { dialog.setAttribute(Qt::WA_OpaquePaintEvent); }

void DialogPainter::DrawTransparent(QWidget& label) {
    label.setAutoFillBackground(false);
    // A hollow brush: even a fill asked for later paints nothing.
    QPalette palette = label.palette();
    palette.setBrush(QPalette::Window, QBrush(Qt::NoBrush));
    label.setPalette(palette);
}

}  // namespace hushline::ui
