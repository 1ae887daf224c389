// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "ui/controls/ColorRef.h"

// No toolkit header here: the picture, its palette and its pattern rules are plain C++ so
// they can be checked pixel by pixel without a display.
namespace hushline::ui {

// A source of grain: uniform values from 0 to 32767. Production pictures draw from the
// process-wide generator; tests pass a constant one so that every pixel is determined.
using RandomSource = std::function<int()>;

// The patterns BuildShading can fill a picture with. Any other value draws ShadeNoise.
enum ShadeStyle : int {
    ShadeNoise = 0,
    ShadeDiagonal = 1,
    ShadeHorizontalBands = 2,
    ShadeVerticalBands = 3,
    ShadeVerticalBump = 4,
    ShadeHorizontalBump = 5,
    ShadeSoftBump = 6,
    ShadeHardBump = 7,
    ShadeMetal = 8,
};

// The three system colours a shading is made of.
struct ShadeColours {
    ColorRef shadow = 0;
    ColorRef face = 0;
    ColorRef highlight = 0;
};

// The 40-byte bitmap information header, field by field.
struct DibHeader {
    std::uint32_t size = 40;
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::uint16_t planes = 1;
    std::uint16_t bitCount = 0;
    std::uint32_t compression = 0;
    std::uint32_t sizeImage = 0;
    std::int32_t xPelsPerMeter = 0;
    std::int32_t yPelsPerMeter = 0;
    std::uint32_t clrUsed = 0;
    std::uint32_t clrImportant = 0;
};

// One bottom-up device-independent bitmap in a single memory block: the header, the
// palette (blue, green, red, 0 per entry), then the pixel rows, bottom row first.
class PaletteDib {
public:
    static constexpr int kHeaderBytes = 40;
    static constexpr int kShadingEntries = 256;

    // Frees the old block and makes a new one. The bit count is rounded to 1, 4, 8 or 24.
    // The palette and the pixels start zeroed. False (and no block) for a negative size
    // or one too large for the header's 32-bit fields.
    bool Create(int width, int height, int bitsPerPixel);
    void Free();
    bool IsValid() const { return !m_block.empty(); }

    int Width() const { return m_header.width; }
    int Height() const { return m_header.height; }
    int BitsPerPixel() const { return m_header.bitCount; }
    int RowStride() const { return m_nRowStride; }
    int PaletteSize() const { return m_nPaletteSize; }
    const DibHeader& Header() const { return m_header; }

    // The whole block as it would be handed to a drawing call.
    const std::uint8_t* Block() const { return m_block.empty() ? nullptr : m_block.data(); }
    std::size_t BlockSize() const { return m_block.size(); }

    ColorRef PaletteEntry(int index) const;
    void SetPaletteEntry(int index, ColorRef colour);
    // Moves every palette channel `percent` percent of the way toward `colour`.
    void TintPalette(ColorRef colour, int percent);
    // Becomes a copy of `other`: same size and bit count, same header, palette and pixels.
    void CopyFrom(const PaletteDib& other);

    // The first pixel row in memory, which is the bottom row of the picture.
    std::uint8_t* PixelRows();
    const std::uint8_t* PixelRows() const;
    // Byte `x` of memory row `row` (0 = bottom) of an 8-bit picture.
    std::uint8_t PixelIndex(int x, int row) const;

    // The shadow-face-highlight ramp: index 0 the shadow, about 128 the face, 255 the
    // highlight. Only for 8-bit pictures.
    void SetShadingRamp(const ShadeColours& colours);
    // Alternating shadow and highlight dots along a one-pixel line, starting with the
    // shadow at the left end (horizontal) or the bottom end (vertical).
    void FillFocusDots();
    // Fills an 8-bit picture with the pattern of `style`, drawing grain from `random`.
    void FillShadePattern(int style, const RandomSource& random);
    // The same with the process-wide generator.
    void FillShadePattern(int style);
    // New grain on the soft-bump shading (ShadeSoftBump) in one part of an 8-bit picture:
    // the columns left to right - 1 and the rows top to bottom - 1 counted from the top,
    // clipped to the picture. Every pixel there becomes what FillShadePattern(ShadeSoftBump)
    // gives it with a fresh draw; the rest of the picture stays as it is.
    void RefillSoftBump(const RandomSource& random, int left, int top, int right, int bottom);

private:
    std::uint8_t* Row(int row) { return PixelRows() + static_cast<std::size_t>(row) * static_cast<std::size_t>(m_nRowStride); }
    std::uint8_t* PaletteBytes() { return m_block.data() + kHeaderBytes; }
    const std::uint8_t* PaletteBytes() const { return m_block.data() + kHeaderBytes; }
    void WriteHeader();
    bool IsShadable() const;

    void FillNoise(const RandomSource& random);
    void FillDiagonal(const RandomSource& random);
    void FillHorizontalBands(const RandomSource& random);
    void FillVerticalBands(const RandomSource& random);
    void FillVerticalBump(const RandomSource& random);
    void FillHorizontalBump(const RandomSource& random);
    void FillSoftBump(const RandomSource& random);
    // The soft bump in memory rows rowFrom to rowTo - 1 and columns xFrom to xTo - 1.
    void FillSoftBumpPart(const RandomSource& random, int xFrom, int xTo, int rowFrom, int rowTo);
    void FillHardBump(const RandomSource& random);
    void FillMetal(const RandomSource& random);

    std::vector<std::uint8_t> m_block;
    DibHeader m_header;
    int m_nRowStride = 0;
    int m_nPaletteSize = 0;
};

}  // namespace hushline::ui
