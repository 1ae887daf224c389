// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/controls/PaletteDibImage.h"

#include <QPainter>

#include <cstring>

namespace hushline::ui {

namespace {

// The entries go in palette order, so a pixel's index still picks the same colour once its bytes
// are copied into the QImage unchanged.
QList<QRgb> ColourTable(const PaletteDib& picture) {
    QList<QRgb> table;
    table.reserve(picture.PaletteSize());
    for (int i = 0; i < picture.PaletteSize(); ++i) {
        const ColorRef entry = picture.PaletteEntry(i);
        table.push_back(qRgb(RedOf(entry), GreenOf(entry), BlueOf(entry)));
    }
    return table;
}

}  // namespace

// The result owns its pixels: each format branch allocates a QImage and copies into it row by row,
// so the image stays usable after the picture is freed or refilled. Whole-block copying would not
// work, because the row order is reversed and QImage has its own row stride.
QImage PaletteDibImage::ToImage(const PaletteDib& picture) {
    if (!picture.IsValid() || picture.Width() <= 0 || picture.Height() <= 0) return {};
    const int width = picture.Width();
    const int height = picture.Height();
    const std::uint8_t* rows = picture.PixelRows();
    // Turns a row counted from the top into its place in memory: with height 3, y = 0 reads memory
    // row 2 and y = 2 reads row 0.
    const auto memoryRow = [&](int y) {
        // The first row in memory is the bottom row of the picture.
        return rows + static_cast<std::size_t>(height - 1 - y) * static_cast<std::size_t>(picture.RowStride());
    };
    QImage image;
    switch (picture.BitsPerPixel()) {
        case 1:
            image = QImage(width, height, QImage::Format_Mono);
            if (image.isNull()) return {};
            image.setColorTable(ColourTable(picture));
            // Eight pixels share a byte, rounded up so that a partial last byte is copied too: a
            // width of 10 takes 2 bytes. Format_Mono puts the leftmost pixel in the highest bit,
            // as the bitmap does, so no bits need reordering.
            for (int y = 0; y < height; ++y) std::memcpy(image.scanLine(y), memoryRow(y), static_cast<std::size_t>((width + 7) / 8));
            break;
        case 4:
            image = QImage(width, height, QImage::Format_Indexed8);
            if (image.isNull()) return {};
            image.setColorTable(ColourTable(picture));
            for (int y = 0; y < height; ++y) {
                const std::uint8_t* source = memoryRow(y);
                uchar* line = image.scanLine(y);
                for (int x = 0; x < width; ++x) {
                    // Two pixels share a byte, the left one in the high half: x = 2 and x = 3 both
                    // read source[1], first its upper four bits, then its lower four.
                    const std::uint8_t pair = source[x / 2];
                    line[x] = (x % 2 == 0) ? static_cast<uchar>(pair >> 4) : static_cast<uchar>(pair & 0x0F);
                }
            }
            break;
        case 8:
            image = QImage(width, height, QImage::Format_Indexed8);
            if (image.isNull()) return {};
            image.setColorTable(ColourTable(picture));
            for (int y = 0; y < height; ++y) std::memcpy(image.scanLine(y), memoryRow(y), static_cast<std::size_t>(width));
            break;
        default:
            // Blue, green, red per pixel.
            image = QImage(width, height, QImage::Format_BGR888);
            if (image.isNull()) return {};
            for (int y = 0; y < height; ++y) std::memcpy(image.scanLine(y), memoryRow(y), static_cast<std::size_t>(width) * 3);
            break;
    }
    return image;
}

// Reads the Active group explicitly, so the shading colours do not depend on the palette's current
// colour group.
ShadeColours PaletteDibImage::SystemShadeColours(const QPalette& palette) {
    ShadeColours colours;
    colours.shadow = FromQColor(palette.color(QPalette::Active, QPalette::Dark));
    colours.face = FromQColor(palette.color(QPalette::Active, QPalette::Button));
    colours.highlight = FromQColor(palette.color(QPalette::Active, QPalette::Light));
    return colours;
}

// The painter is tested before the conversion, so no image is built when it cannot be drawn.
bool PaletteDibImage::DrawAt(const PaletteDib& picture, QPainter* painter, int x, int y) {
    if (painter == nullptr || !painter->isActive()) return false;
    const QImage image = ToImage(picture);
    if (image.isNull()) return false;
    painter->drawImage(x, y, image);
    return true;
}

}  // namespace hushline::ui
