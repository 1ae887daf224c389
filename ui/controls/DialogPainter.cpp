// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/controls/DialogPainter.h"

#include <QImage>
#include <QPainter>
#include <QRegion>
#include <QWidget>

#include "platform/Random.h"
#include "ui/controls/PaletteDibImage.h"

namespace hushline::ui {

namespace {
// The process-wide generator, passed as itself so that a picture can draw a row at once.
constexpr int (*ProcessRandom)() = &Random::Next;

// Whether `picture` is a whole background for width × height in these colours, so that a
// part of it can get new grain while the rest stays.
bool BuiltFor(const PaletteDib& picture, int width, int height, const ShadeColours& colours) {
    if (!picture.IsValid() || picture.BitsPerPixel() != 8 || picture.Width() != width || picture.Height() != height)
        return false;
    PaletteDib ramp;
    if (!ramp.Create(1, 1, 8)) return false;
    ramp.SetShadingRamp(colours);
    ramp.TintPalette(kShadingBlueCast, kShadingBlueCastPercent);
    for (int i = 0; i < PaletteDib::kShadingEntries; ++i)
        if (ramp.PaletteEntry(i) != picture.PaletteEntry(i)) return false;
    return true;
}

// Copies `image` (device-independent pixels) to the dialog at `at` in one go. Where a
// logical pixel is several device pixels, it is widened first in an off-screen image of the
// dialog's resolution, as the dialog's own painter would.
bool CopyToDialog(QWidget& dialog, const QImage& image, const QPoint& at, const QRegion* clip) {
    if (image.isNull()) return false;
    QPainter screen(&dialog);
    if (clip != nullptr) screen.setClipRegion(*clip);
    const qreal ratio = dialog.devicePixelRatioF();
    if (ratio == 1.0) {
        screen.drawImage(at, image);
        return true;
    }
    QImage offscreen(QSize(qRound(image.width() * ratio), qRound(image.height() * ratio)), QImage::Format_RGB32);
    if (offscreen.isNull()) return false;
    offscreen.setDevicePixelRatio(ratio);
    {
        QPainter memory(&offscreen);
        memory.drawImage(0, 0, image);
    }
    screen.drawImage(at, offscreen);
    return true;
}

}  // namespace

void DialogPainter::BuildDialogBackground(PaletteDib& picture, int width, int height, const ShadeColours& colours,
                                          const RandomSource& random) {
    if (!picture.Create(width, height, 8)) return;
    picture.SetShadingRamp(colours);
    picture.TintPalette(kShadingBlueCast, kShadingBlueCastPercent);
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

bool DialogPainter::Paint(QWidget& dialog, PaletteDib& picture, const QRegion& area) {
    return Paint(dialog, picture, area, ProcessRandom);
}

bool DialogPainter::Paint(QWidget& dialog, PaletteDib& picture, const QRegion& area, const RandomSource& random) {
    const int w = dialog.width();
    const int h = dialog.height();
    const QRegion part = area & QRect(0, 0, w, h);
    if ((QRegion(0, 0, w, h) - part).isEmpty() ||
        !BuiltFor(picture, w, h, PaletteDibImage::SystemShadeColours(dialog.palette())))
        return Paint(dialog, picture, random);
    if (part.isEmpty()) return true;
    for (const QRect& rect : part)
        picture.RefillSoftBump(random, rect.left(), rect.top(), rect.right() + 1, rect.bottom() + 1);
    // The part's bounds, converted once, copied to the dialog in one go.
    const QRect bounds = part.boundingRect();
    return CopyToDialog(dialog, PaletteDibImage::ToRgbImage(picture, bounds), bounds.topLeft(), &part);
}

bool DialogPainter::Paint(QWidget& dialog, PaletteDib& picture, const RandomSource& random) {
    const int w = dialog.width();
    const int h = dialog.height();
    // Colours are read at every paint, so a change of the system colours shows at once.
    BuildDialogBackground(picture, w, h, dialog.palette(), random);
    if (w <= 0 || h <= 0) return false;

    // Qt clips this to the region being repainted.
    return CopyToDialog(dialog, PaletteDibImage::ToRgbImage(picture, QRect(0, 0, w, h)), QPoint(0, 0), nullptr);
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
