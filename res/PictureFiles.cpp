// SPDX-License-Identifier: GPL-3.0-or-later
#include "res/PictureFiles.h"

#include <QDir>
#include <QResource>

#include <algorithm>
#include <cstring>
#include <functional>
#include <map>

#include "res/PictureIconEngine.h"

namespace hushline {

QString PictureFiles::BitmapPath(int id) {
    return QStringLiteral(":/pictures/bitmap_%1.png").arg(id);
}

QImage PictureFiles::RawBitmap(int id) {
    const QResource resource(QStringLiteral(":/raw-pictures/bitmap_%1.rgb32").arg(id));
    if (!resource.isValid()) return {};
    // The build stores the pixels unpacked, so they are read where the program holds them;
    // a caller given a null image falls back to the PNG.
    if (resource.compressionAlgorithm() != QResource::NoCompression) return {};
    const uchar* bytes = resource.data();
    const qsizetype size = resource.size();
    // "HLRGB32\n", width and height (32 bits each, little-endian), then the rows (RGB32).
    constexpr qsizetype kHeader = 16;
    if (bytes == nullptr || size < kHeader || std::memcmp(bytes, "HLRGB32\n", 8) != 0) return {};
    const auto little32 = [&](qsizetype at) {
        quint32 value = 0;
        for (int i = 3; i >= 0; --i) value = (value << 8) | bytes[at + i];
        return value;
    };
    const quint32 width = little32(8);
    const quint32 height = little32(12);
    if (width == 0 || height == 0 || width > 65535 || height > 65535 ||
        size != kHeader + static_cast<qsizetype>(width) * height * 4)
        return {};
    const uchar* pixels = bytes + kHeader;
    const qsizetype rowBytes = static_cast<qsizetype>(width) * 4;
    // An image reads its rows in place when they lie on 32-bit boundaries; otherwise it
    // takes a copy.
    const QImage inPlace(pixels, static_cast<int>(width), static_cast<int>(height), rowBytes, QImage::Format_RGB32);
    return reinterpret_cast<quintptr>(pixels) % alignof(quint32) == 0 ? inPlace : inPlace.copy();
}

QString PictureFiles::IconPath(int id, int size) {
    return QStringLiteral(":/pictures/icon_%1_%2.png").arg(id).arg(size);
}

std::vector<int> PictureFiles::IconSizes(int id) {
    // The resource never changes while the program runs: its icon files are listed once.
    static const std::map<int, std::vector<int>> sizesById = [] {
        std::map<int, std::vector<int>> found;
        const QStringList names = QDir(QStringLiteral(":/pictures")).entryList({QStringLiteral("icon_*_*.png")});
        for (const QString& name : names) {
            const QStringList parts = name.chopped(4).split(QLatin1Char('_'));
            bool idOk = false;
            bool sizeOk = false;
            const int iconId = parts.size() == 3 ? parts[1].toInt(&idOk) : 0;
            const int size = parts.size() == 3 ? parts[2].toInt(&sizeOk) : 0;
            if (idOk && sizeOk) found[iconId].push_back(size);
        }
        for (auto& [iconId, sizes] : found) std::sort(sizes.begin(), sizes.end(), std::greater<>());
        return found;
    }();
    const auto found = sizesById.find(id);
    return found == sizesById.end() ? std::vector<int>{} : found->second;
}

QIcon PictureFiles::Icon(int id) {
    std::vector<int> sizes = IconSizes(id);
    if (sizes.empty()) return QIcon();
    return QIcon(new PictureIconEngine(id, std::move(sizes)));
}

}  // namespace hushline
