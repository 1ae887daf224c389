// SPDX-License-Identifier: GPL-3.0-or-later
#include "res/PictureFiles.h"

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

namespace {

// A picture the build keeps as plain pixels (tools/raw_picture), or a null image: an
// 8-byte magic, the width and height (32 bits each, little-endian), then the rows.
QImage RawPicture(const QString& name) {
    const QResource resource(QStringLiteral(":/raw-pictures/") + name + QStringLiteral(".raw"));
    if (!resource.isValid()) return {};
    // The build stores the pixels unpacked, so they are read where the program holds them;
    // a caller given a null image falls back to the PNG.
    if (resource.compressionAlgorithm() != QResource::NoCompression) return {};
    const uchar* bytes = resource.data();
    const qsizetype size = resource.size();
    constexpr qsizetype kHeader = 16;
    if (bytes == nullptr || size < kHeader) return {};
    QImage::Format format = QImage::Format_Invalid;
    if (std::memcmp(bytes, "HLRGB32\n", 8) == 0)
        format = QImage::Format_RGB32;
    else if (std::memcmp(bytes, "HLARGB32", 8) == 0)
        format = QImage::Format_ARGB32_Premultiplied;
    else
        return {};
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
    const QImage inPlace(pixels, static_cast<int>(width), static_cast<int>(height), rowBytes, format);
    return reinterpret_cast<quintptr>(pixels) % alignof(quint32) == 0 ? inPlace : inPlace.copy();
}

// The names in a folder of the compiled-in resources, read from the resource tree itself:
// no file-system layer and no pattern matching on the way to the first paint.
class ResourceFolder : public QResource {
public:
    explicit ResourceFolder(const QString& path) : QResource(path) {}
    QStringList Names() const { return isValid() && isDir() ? children() : QStringList(); }
};

}  // namespace

QImage PictureFiles::RawBitmap(int id) { return RawPicture(QStringLiteral("bitmap_%1").arg(id)); }

QImage PictureFiles::RawIcon(int id, int size) { return RawPicture(QStringLiteral("icon_%1_%2").arg(id).arg(size)); }

QString PictureFiles::IconPath(int id, int size) {
    return QStringLiteral(":/pictures/icon_%1_%2.png").arg(id).arg(size);
}

std::vector<int> PictureFiles::IconSizes(int id) {
    // The resource never changes while the program runs: its icon files are listed once.
    static const std::map<int, std::vector<int>> sizesById = [] {
        std::map<int, std::vector<int>> found;
        for (const QString& name : ResourceFolder(QStringLiteral(":/pictures")).Names()) {
            if (!name.startsWith(QLatin1String("icon_")) || !name.endsWith(QLatin1String(".png"))) continue;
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
