// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/controls/Pictures.h"

#include <QImage>

#include <vector>

#include "res/PictureFiles.h"

namespace hushline::ui {

QPixmap Pictures::Bitmap(int id) {
    // The plain pixels where the build keeps them: no PNG to decode.
    QImage raw = PictureFiles::RawBitmap(id);
    // A null raw image is the signal to load from the path instead; QPixmap stays null if that
    // load fails too.
    if (!raw.isNull()) return QPixmap::fromImage(std::move(raw));
    return QPixmap(PictureFiles::BitmapPath(id));
}

QPixmap Pictures::Icon(int id, int size) { return QPixmap(PictureFiles::IconPath(id, size)); }

// Relies on IconSizes listing the largest size first, since only the front entry is used.
QPixmap Pictures::Icon(int id) {
    const std::vector<int> sizes = PictureFiles::IconSizes(id);
    return sizes.empty() ? QPixmap() : Icon(id, sizes.front());
}

QIcon Pictures::IconFamily(int id) { return PictureFiles::Icon(id); }

QPixmap Pictures::Map3DColors(const QPixmap& bitmap, const QPalette& palette) {
    if (bitmap.isNull()) return bitmap;
    // With ARGB32 each pixel is one QRgb with unpremultiplied colour, whatever the source format,
    // which the cast of the scan line below needs.
    QImage image = bitmap.toImage().convertToFormat(QImage::Format_ARGB32);
    const QRgb dark = qRgb(128, 128, 128);
    const QRgb face = qRgb(192, 192, 192);
    const QRgb light = qRgb(223, 223, 223);
    for (int y = 0; y < image.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            // Only fully opaque pixels are mapped; a translucent grey keeps its colour and alpha.
            if (qAlpha(line[x]) != 255) continue;
            const QRgb rgb = line[x] | 0xFF000000u;
            // The match is exact, so a grey of 193 stays. The else chain replaces a pixel at most
            // once, even when its new colour equals another of the three greys.
            if (rgb == dark) line[x] = palette.color(QPalette::Dark).rgb();
            else if (rgb == face) line[x] = palette.color(QPalette::Button).rgb();
            else if (rgb == light) line[x] = palette.color(QPalette::Midlight).rgb();
        }
    }
    return QPixmap::fromImage(image);
}

}  // namespace hushline::ui
