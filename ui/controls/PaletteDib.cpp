// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/controls/PaletteDib.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>
#include <new>

#include "platform/Random.h"

namespace hushline::ui {

namespace {

int RoundedBitCount(int bitsPerPixel) {
    if (bitsPerPixel <= 1) return 1;
    if (bitsPerPixel <= 4) return 4;
    if (bitsPerPixel <= 8) return 8;
    return 24;
}

int PaletteEntriesFor(int bitCount) {
    switch (bitCount) {
        case 1: return 2;
        case 4: return 16;
        case 8: return 256;
        default: return 0;
    }
}

// A grain value from -8 to +8 out of one generator draw.
int Grain(int random) { return random / 2047 - 8; }

// The grain of every draw the generator can give (0 to 32767), looked up instead of divided.
const std::array<std::int8_t, 32768>& GrainTable() {
    static const auto table = [] {
        std::array<std::int8_t, 32768> grains{};
        for (int value = 0; value < 32768; ++value)
            grains[static_cast<std::size_t>(value)] = static_cast<std::int8_t>(Grain(value));
        return grains;
    }();
    return table;
}

// Pixels are bytes: a value outside 0..255 wraps, as adding to a stored byte does.
std::uint8_t Byte(int value) { return static_cast<std::uint8_t>(value); }

int Cube(int a) { return a * a * a; }

void Put16(std::uint8_t* at, std::uint16_t value) {
    at[0] = static_cast<std::uint8_t>(value & 0xFF);
    at[1] = static_cast<std::uint8_t>(value >> 8);
}

void Put32(std::uint8_t* at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) at[i] = static_cast<std::uint8_t>((value >> (8 * i)) & 0xFF);
}

}  // namespace

bool PaletteDib::Create(int width, int height, int bitsPerPixel) {
    Free();
    if (width < 0 || height < 0) return false;
    const int bitCount = RoundedBitCount(bitsPerPixel);
    const std::uint64_t stride = (static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(bitCount) + 31) / 32 * 4;
    const std::uint64_t imageSize = stride * static_cast<std::uint64_t>(height);
    const int paletteSize = PaletteEntriesFor(bitCount);
    const std::uint64_t total = kHeaderBytes + static_cast<std::uint64_t>(paletteSize) * 4 + imageSize;
    // The header holds the image size in 32 bits and the stride is used as an int.
    if (stride > static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max()) ||
        total > static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max())) {
        return false;
    }
    try {
        m_block.assign(static_cast<std::size_t>(total), 0);
    } catch (const std::bad_alloc&) {
        m_block.clear();
        return false;
    }
    m_header = DibHeader{};
    m_header.width = width;
    m_header.height = height;
    m_header.bitCount = static_cast<std::uint16_t>(bitCount);
    m_header.sizeImage = static_cast<std::uint32_t>(imageSize);
    m_nRowStride = static_cast<int>(stride);
    m_nPaletteSize = paletteSize;
    WriteHeader();
    return true;
}

void PaletteDib::Free() {
    std::vector<std::uint8_t>().swap(m_block);
    m_header = DibHeader{};
    m_nRowStride = 0;
    m_nPaletteSize = 0;
}

void PaletteDib::WriteHeader() {
    std::uint8_t* at = m_block.data();
    Put32(at + 0, m_header.size);
    Put32(at + 4, static_cast<std::uint32_t>(m_header.width));
    Put32(at + 8, static_cast<std::uint32_t>(m_header.height));
    Put16(at + 12, m_header.planes);
    Put16(at + 14, m_header.bitCount);
    Put32(at + 16, m_header.compression);
    Put32(at + 20, m_header.sizeImage);
    Put32(at + 24, static_cast<std::uint32_t>(m_header.xPelsPerMeter));
    Put32(at + 28, static_cast<std::uint32_t>(m_header.yPelsPerMeter));
    Put32(at + 32, m_header.clrUsed);
    Put32(at + 36, m_header.clrImportant);
}

ColorRef PaletteDib::PaletteEntry(int index) const {
    if (!IsValid() || index < 0 || index >= m_nPaletteSize) return 0;
    const std::uint8_t* entry = PaletteBytes() + index * 4;
    return Rgb(entry[2], entry[1], entry[0]);
}

void PaletteDib::SetPaletteEntry(int index, ColorRef colour) {
    if (!IsValid() || index < 0 || index >= m_nPaletteSize) return;
    std::uint8_t* entry = PaletteBytes() + index * 4;
    entry[0] = static_cast<std::uint8_t>(BlueOf(colour));
    entry[1] = static_cast<std::uint8_t>(GreenOf(colour));
    entry[2] = static_cast<std::uint8_t>(RedOf(colour));
    entry[3] = 0;
}

void PaletteDib::TintPalette(ColorRef colour, int percent) {
    if (!IsValid()) return;
    // Outside 0..100 the mix would leave the byte range.
    percent = std::clamp(percent, 0, 100);
    const int target[3] = {BlueOf(colour), GreenOf(colour), RedOf(colour)};
    std::uint8_t* entry = PaletteBytes();
    for (int i = 0; i < m_nPaletteSize; ++i, entry += 4) {
        for (int channel = 0; channel < 3; ++channel) {
            entry[channel] = static_cast<std::uint8_t>((percent * target[channel] + (100 - percent) * entry[channel]) / 100);
        }
    }
}

void PaletteDib::CopyFrom(const PaletteDib& other) {
    if (&other == this) return;
    if (!other.IsValid()) {
        Free();
        return;
    }
    if (!Create(other.Width(), other.Height(), other.BitsPerPixel())) return;
    m_header = other.m_header;
    std::copy(other.m_block.begin(), other.m_block.end(), m_block.begin());
}

std::uint8_t* PaletteDib::PixelRows() {
    return IsValid() ? m_block.data() + kHeaderBytes + m_nPaletteSize * 4 : nullptr;
}

const std::uint8_t* PaletteDib::PixelRows() const {
    return IsValid() ? m_block.data() + kHeaderBytes + m_nPaletteSize * 4 : nullptr;
}

std::uint8_t PaletteDib::PixelIndex(int x, int row) const {
    if (!IsValid() || BitsPerPixel() != 8 || x < 0 || x >= Width() || row < 0 || row >= Height()) return 0;
    return PixelRows()[static_cast<std::size_t>(row) * static_cast<std::size_t>(m_nRowStride) + static_cast<std::size_t>(x)];
}

bool PaletteDib::IsShadable() const { return IsValid() && BitsPerPixel() == 8; }

void PaletteDib::SetShadingRamp(const ShadeColours& colours) {
    if (!IsShadable()) return;
    const int s[3] = {RedOf(colours.shadow), GreenOf(colours.shadow), BlueOf(colours.shadow)};
    const int f[3] = {RedOf(colours.face), GreenOf(colours.face), BlueOf(colours.face)};
    const int l[3] = {RedOf(colours.highlight), GreenOf(colours.highlight), BlueOf(colours.highlight)};
    for (int i = 0; i <= 128; ++i) {
        int c[3];
        for (int k = 0; k < 3; ++k) c[k] = ((128 - i) * s[k] + i * f[k]) / 128;
        SetPaletteEntry(i, Rgb(c[0], c[1], c[2]));
    }
    // The upper half starts at 128 again, so entry 128 ends up one step above the face.
    for (int j = 1; j <= 128; ++j) {
        int c[3];
        for (int k = 0; k < 3; ++k) c[k] = ((128 - j) * f[k] + j * l[k]) / 128;
        SetPaletteEntry(127 + j, Rgb(c[0], c[1], c[2]));
    }
}

void PaletteDib::FillFocusDots() {
    if (!IsShadable()) return;
    // A focus line is one pixel high or one pixel wide, so x + row counts along it.
    for (int row = 0; row < Height(); ++row) {
        std::uint8_t* p = Row(row);
        for (int x = 0; x < Width(); ++x) p[x] = ((x + row) % 2 == 0) ? 0 : 255;
    }
}

void PaletteDib::FillShadePattern(int style) { FillShadePattern(style, &Random::Next); }

void PaletteDib::FillShadePattern(int style, const RandomSource& random) {
    if (!IsShadable() || !random) return;
    switch (style) {
        case ShadeDiagonal: FillDiagonal(random); break;
        case ShadeHorizontalBands: FillHorizontalBands(random); break;
        case ShadeVerticalBands: FillVerticalBands(random); break;
        case ShadeVerticalBump: FillVerticalBump(random); break;
        case ShadeHorizontalBump: FillHorizontalBump(random); break;
        case ShadeSoftBump: FillSoftBump(random); break;
        case ShadeHardBump: FillHardBump(random); break;
        case ShadeMetal: FillMetal(random); break;
        default: FillNoise(random); break;
    }
}

// Values that depend only on the row are computed once per row; values that depend only
// on the column are computed once per column (and so never when the picture has none,
// which keeps a zero width away from the divisions by W). Every pixel draws its own grain,
// rows bottom first, columns left to right.

void PaletteDib::FillNoise(const RandomSource& random) {
    const int w = Width();
    for (int r = 0; r < Height(); ++r) {
        std::uint8_t* p = Row(r);
        for (int x = 0; x < w; ++x) p[x] = Byte(random() / 2047 + 120);
    }
}

void PaletteDib::FillDiagonal(const RandomSource& random) {
    const int w = Width();
    const int h = Height();
    for (int r = 0; r < h; ++r) {
        std::uint8_t* p = Row(r);
        for (int x = 0; x < w; ++x) p[x] = Byte(r * 119 / h + (w - x) * 119 / w + 8 + Grain(random()));
    }
}

void PaletteDib::FillHorizontalBands(const RandomSource& random) {
    const int w = Width();
    const int h = Height();
    for (int r = 0; r < h; ++r) {
        const int v = r * 239 / h + 8;
        std::uint8_t* p = Row(r);
        for (int x = 0; x < w; ++x) p[x] = Byte(v + Grain(random()));
    }
}

void PaletteDib::FillVerticalBands(const RandomSource& random) {
    const int w = Width();
    std::vector<int> column(static_cast<std::size_t>(w));
    for (int x = 0; x < w; ++x) column[static_cast<std::size_t>(x)] = (w - x) * 239 / w + 8;
    for (int r = 0; r < Height(); ++r) {
        std::uint8_t* p = Row(r);
        for (int x = 0; x < w; ++x) p[x] = Byte(column[static_cast<std::size_t>(x)] + Grain(random()));
    }
}

void PaletteDib::FillVerticalBump(const RandomSource& random) {
    const int w = Width();
    const int h = Height();
    for (int r = 0; r < h; ++r) {
        const int a = r * 255 / h - 127;
        const int c = Cube(a) / 16384;
        const int v = c * 120 / 128 + 128;
        std::uint8_t* p = Row(r);
        for (int x = 0; x < w; ++x) p[x] = Byte(v + Grain(random()));
    }
}

void PaletteDib::FillHorizontalBump(const RandomSource& random) {
    const int w = Width();
    std::vector<int> column(static_cast<std::size_t>(w));
    for (int x = 0; x < w; ++x) {
        const int a = (w - x) * 255 / w - 127;
        const int c = Cube(a) / 16384;
        column[static_cast<std::size_t>(x)] = c * 120 / 128 + 128;
    }
    for (int r = 0; r < Height(); ++r) {
        std::uint8_t* p = Row(r);
        for (int x = 0; x < w; ++x) p[x] = Byte(column[static_cast<std::size_t>(x)] + Grain(random()));
    }
}

void PaletteDib::FillSoftBump(const RandomSource& random) { FillSoftBumpPart(random, 0, Width(), 0, Height()); }

void PaletteDib::RefillSoftBump(const RandomSource& random, int left, int top, int right, int bottom) {
    if (!IsShadable() || !random) return;
    const int h = Height();
    left = std::clamp(left, 0, Width());
    right = std::clamp(right, left, Width());
    top = std::clamp(top, 0, h);
    bottom = std::clamp(bottom, top, h);
    // Top-down rows top .. bottom - 1 are memory rows h - bottom .. h - 1 - top.
    FillSoftBumpPart(random, left, right, h - bottom, h - top);
}

void PaletteDib::FillSoftBumpPart(const RandomSource& random, int xFrom, int xTo, int rowFrom, int rowTo) {
    const int w = Width();
    const int h = Height();
    if (xFrom >= xTo || rowFrom >= rowTo) return;
    std::vector<int> columnCube(static_cast<std::size_t>(xTo - xFrom));
    for (int x = xFrom; x < xTo; ++x) {
        const int b = (w - x) * 255 / w - 127;
        columnCube[static_cast<std::size_t>(x - xFrom)] = Cube(b) / 16384;
    }
    // The process-wide generator gives a row's draws in one go: the same values, in the
    // same order, as one call per pixel.
    const auto* function = random.target<int (*)()>();
    const bool processGenerator = function != nullptr && *function == &Random::Next;
    const std::array<std::int8_t, 32768>& grains = GrainTable();
    const std::size_t width = static_cast<std::size_t>(xTo - xFrom);
    std::vector<int> draws(width);
    for (int r = rowFrom; r < rowTo; ++r) {
        const int a = r * 255 / h - 127;
        const int rowCube = Cube(a) / 16384;
        if (processGenerator) {
            // Its draws are 0 to 32767: the grain comes from the table.
            Random::Fill(draws.data(), width);
            for (std::size_t i = 0; i < width; ++i) draws[i] = grains[static_cast<std::size_t>(draws[i])];
        } else {
            for (int& draw : draws) draw = Grain(random());
        }
        // No call and no division here, so that the compiler can do many pixels at a time.
        std::uint8_t* p = Row(r) + xFrom;
        for (std::size_t i = 0; i < width; ++i) {
            const int v = std::clamp((rowCube + columnCube[i]) * 120 / 128 + 128, 8, 247);
            p[i] = Byte(v + draws[i]);
        }
    }
}

void PaletteDib::FillHardBump(const RandomSource& random) {
    const int w = Width();
    const int h = Height();
    for (int r = 0; r < h; ++r) {
        const int a = r * 255 / h - 127;
        const int v = (Cube(a) / 16384) * 112 / 128 + 128;
        std::uint8_t* p = Row(r);
        for (int x = 0; x < w; ++x) p[x] = Byte(v + Grain(random()));
    }
    if (h < 2) return;
    // The side walls: k pixels wide at the middle row, narrowing to nothing at the top and
    // bottom. With k = 0 (narrower than 6 pixels) neither wall condition can hold, so the
    // divisions by k are never reached.
    const int k = std::min(w / 6, 16);
    const int d = h * h / 4;
    for (int r = 0; r < h; ++r) {
        const std::int64_t y = r - h / 2;
        const std::int64_t t = y * k * y / d + w / 2 - k;
        std::uint8_t* p = Row(r);
        for (int x = 0; x < w; ++x) {
            const std::int64_t j = x - w / 2;
            if (k > 0 && j > t) p[x] = Byte((w - x) * 128 / k + 8);
            if (k > 0 && t + j < 0) p[x] = Byte(247 - x * 128 / k);
            p[x] = Byte(p[x] + Grain(random()));
        }
    }
}

void PaletteDib::FillMetal(const RandomSource& random) {
    const int w = Width();
    const int h = Height();
    if (w < 1 || h < 1) return;
    for (int r = 0; r < h; ++r) std::fill_n(Row(r), w, std::uint8_t{0});
    // Beyond 32767 pixels the step would be 0; one keeps the division defined.
    const int stepX = std::max(32767 / w, 1);
    const int stepY = std::max(32767 / h, 1);
    const int stepLength = std::max(32767 / std::min(w, h), 1);
    auto put = [&](int x, int yFromTop, int c) {
        if (x < 0 || x >= w || yFromTop < 0 || yFromTop >= h) return;  // never outside the picture
        Row(h - 1 - yFromTop)[x] = Byte(c);
    };
    for (int scratch = 0; scratch < 200; ++scratch) {
        const int xs = random() / stepX;
        const int ys = random() / stepY;
        const int length = random() / stepLength / 2;
        const int c = random() / 819;
        for (int i = 0; i < length; ++i) {
            if (xs - i > 0 && ys + i < h) put(xs - i, ys + i, c);
            if (xs + i < w && ys - i > 0) put(w - xs + i, ys - i, c);
        }
    }
    for (int r = 0; r < h; ++r) {
        std::uint8_t* p = Row(r);
        for (int x = 0; x < w; ++x) p[x] = Byte(p[x] + (w - x) * 99 / w + r * 99 / h + random() / 2047);
    }
}

}  // namespace hushline::ui
