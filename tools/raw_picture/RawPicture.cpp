// SPDX-License-Identifier: GPL-3.0-or-later
// Writes a picture's pixels as they are in memory, for the pictures the program shows at
// start and would otherwise decode from PNG every time (res/CMakeLists.txt runs it at build
// time): the magic "HLRGB32\n", the width and the height (32 bits each, little-endian),
// then every row top first, 32 bits per pixel as QImage::Format_RGB32 holds them.
// Usage: hushline-raw-picture PICTURE.png OUT
#include <QFile>
#include <QImage>

#include <cstdint>
#include <cstdio>

namespace {

void PutLittle32(char* at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) at[i] = static_cast<char>((value >> (8 * i)) & 0xFF);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s PICTURE.png OUT\n", argv[0]);
        return 2;
    }
    const QImage image = QImage(QString::fromLocal8Bit(argv[1])).convertToFormat(QImage::Format_RGB32);
    if (image.isNull()) {
        std::fprintf(stderr, "%s: cannot read %s\n", argv[0], argv[1]);
        return 1;
    }
    QFile out(QString::fromLocal8Bit(argv[2]));
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        std::fprintf(stderr, "%s: cannot write %s\n", argv[0], argv[2]);
        return 1;
    }
    char header[16] = {'H', 'L', 'R', 'G', 'B', '3', '2', '\n'};
    PutLittle32(header + 8, static_cast<std::uint32_t>(image.width()));
    PutLittle32(header + 12, static_cast<std::uint32_t>(image.height()));
    bool written = out.write(header, sizeof header) == sizeof header;
    const qint64 rowBytes = static_cast<qint64>(image.width()) * 4;
    for (int y = 0; y < image.height() && written; ++y)
        written = out.write(reinterpret_cast<const char*>(image.constScanLine(y)), rowBytes) == rowBytes;
    if (!written || !out.flush()) {
        std::fprintf(stderr, "%s: cannot write %s\n", argv[0], argv[2]);
        return 1;
    }
    return 0;
}
