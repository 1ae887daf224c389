// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/controls/DialogPainter.h"

#include <QImage>
#include <QPainter>
#include <QRegion>
#include <QWidget>

#include <cstring>

#include "platform/Random.h"
#include "ui/controls/PaletteDibImage.h"

namespace hushline::ui {

namespace {
constexpr ColorRef kBlueCast = Rgb(8, 113, 230);
constexpr int kBlueCastPercent = 5;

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
    ramp.TintPalette(kBlueCast, kBlueCastPercent);
    for (int i = 0; i < PaletteDib::kShadingEntries; ++i)
        if (ramp.PaletteEntry(i) != picture.PaletteEntry(i)) return false;
    return true;
}

// The part `part` of an 8-bit picture as an image of that size, top row first.
QImage PartImage(const PaletteDib& picture, const QRect& part) {
    QImage image(part.size(), QImage::Format_Indexed8);
    if (image.isNull()) return image;
    QList<QRgb> table;
    table.reserve(picture.PaletteSize());
    for (int i = 0; i < picture.PaletteSize(); ++i) {
        const ColorRef entry = picture.PaletteEntry(i);
        table.push_back(qRgb(RedOf(entry), GreenOf(entry), BlueOf(entry)));
    }
    image.setColorTable(table);
    for (int y = 0; y < part.height(); ++y) {
        const int row = picture.Height() - 1 - (part.top() + y);  // memory rows run bottom up
        const std::uint8_t* source = picture.PixelRows() + static_cast<std::size_t>(row) * picture.RowStride();
        std::memcpy(image.scanLine(y), source + part.left(), static_cast<std::size_t>(part.width()));
    }
    return image;
}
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
    // Through an off-screen image of the part's bounds, to the dialog in one copy.
    const QRect bounds = part.boundingRect();
    const QImage indexed = PartImage(picture, bounds);
    if (indexed.isNull()) return false;
    const qreal ratio = dialog.devicePixelRatioF();
    QImage offscreen(QSize(qRound(bounds.width() * ratio), qRound(bounds.height() * ratio)),
                     QImage::Format_ARGB32_Premultiplied);
    if (offscreen.isNull()) return false;
    offscreen.setDevicePixelRatio(ratio);
    {
        QPainter memory(&offscreen);
        memory.drawImage(0, 0, indexed);
    }
    QPainter screen(&dialog);
    screen.setClipRegion(part);
    screen.drawImage(bounds.topLeft(), offscreen);
    return true;
}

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
