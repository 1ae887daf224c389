// SPDX-License-Identifier: GPL-3.0-or-later
// The picture class itself: its block layout, the palette arithmetic and copying.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

#include "ui/controls/PaletteDib.h"

namespace {

using hushline::ui::ColorRef;
using hushline::ui::PaletteDib;
using hushline::ui::Rgb;
using hushline::ui::ShadeColours;

// Puts the value together byte by byte, lowest first, so the result depends on neither the host's
// byte order nor the alignment of the address. The casts come before the shifts because a byte of
// 128 or more shifted by 24 would not fit a signed int.
std::uint32_t Read32(const std::uint8_t* at) {
    return static_cast<std::uint32_t>(at[0]) | (static_cast<std::uint32_t>(at[1]) << 8) |
           (static_cast<std::uint32_t>(at[2]) << 16) | (static_cast<std::uint32_t>(at[3]) << 24);
}
// The bytes are promoted to int and their sum is at most 65535, so the narrowing cast loses
// nothing.
std::uint16_t Read16(const std::uint8_t* at) { return static_cast<std::uint16_t>(at[0] | (at[1] << 8)); }

// A count is rounded up to the next of 1, 4, 8 and 24. Anything below 1 becomes 1 and anything
// above 8 becomes 24. The palette has two to the power of the rounded count entries, except at 24
// bits, where the pixels carry their own colours and there is none.
struct BitCountCase {
    int asked;
    int rounded;
    int paletteSize;
};

TEST(PaletteDib, CreateRoundsTheBitCount) {
    const BitCountCase cases[] = {
        {-3, 1, 2}, {0, 1, 2}, {1, 1, 2}, {2, 4, 16}, {4, 4, 16}, {5, 8, 256},
        {8, 8, 256}, {9, 24, 0}, {16, 24, 0}, {32, 24, 0},
    };
    for (const BitCountCase& c : cases) {
        PaletteDib picture;
        ASSERT_TRUE(picture.Create(3, 2, c.asked)) << c.asked;
        EXPECT_EQ(picture.BitsPerPixel(), c.rounded) << c.asked;
        EXPECT_EQ(picture.PaletteSize(), c.paletteSize) << c.asked;
    }
}

struct StrideCase {
    int width;
    int bits;
    int stride;  // (width * bits + 31) / 32 * 4
};

// The widths sit on both sides of a word boundary: 32 one-bit pixels fill one word exactly, and
// the 33rd needs another.
TEST(PaletteDib, RowsAreWholeFourByteWords) {
    const StrideCase cases[] = {
        {1, 1, 4},    // (1 + 31)/32*4
        {32, 1, 4},   // (32 + 31)/32 = 1
        {33, 1, 8},   // (33 + 31)/32 = 2
        {7, 4, 4},    // (28 + 31)/32 = 1
        {9, 4, 8},    // (36 + 31)/32 = 2
        {1, 8, 4},    // (8 + 31)/32 = 1
        {4, 8, 4},    // (32 + 31)/32 = 1
        {5, 8, 8},    // (40 + 31)/32 = 2
        {10, 8, 12},  // (80 + 31)/32 = 3
        {1, 24, 4},   // (24 + 31)/32 = 1
        {2, 24, 8},   // (48 + 31)/32 = 2
        {5, 24, 16},  // (120 + 31)/32 = 4
        {0, 8, 0},    // (0 + 31)/32 = 0
    };
    for (const StrideCase& c : cases) {
        PaletteDib picture;
        ASSERT_TRUE(picture.Create(c.width, 3, c.bits));
        EXPECT_EQ(picture.RowStride(), c.stride) << c.width << " x " << c.bits;
        EXPECT_EQ(picture.Header().sizeImage, static_cast<std::uint32_t>(c.stride * 3));
        // Header, palette and pixels are one block without gaps. For 9 pixels at 4 bits that is 40
        // + 16 * 4 + 8 * 3 = 128 bytes, and for 5 pixels at 24 bits 40 + 0 + 16 * 3 = 88.
        EXPECT_EQ(picture.BlockSize(),
                  static_cast<std::size_t>(40 + picture.PaletteSize() * 4 + c.stride * 3));
    }
}

// The fields are read from raw bytes at fixed offsets, so a reordered or padded header structure
// fails here even if the accessors still agree with each other.
TEST(PaletteDib, BlockStartsWithTheHeader) {
    PaletteDib picture;
    ASSERT_TRUE(picture.Create(10, 7, 8));
    const std::uint8_t* block = picture.Block();
    // The reads below go through this pointer, so the test has to stop here if it is null.
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(Read32(block + 0), 40u);       // header size
    EXPECT_EQ(Read32(block + 4), 10u);       // width
    EXPECT_EQ(Read32(block + 8), 7u);        // height: positive, rows bottom-up
    EXPECT_EQ(Read16(block + 12), 1u);       // planes
    EXPECT_EQ(Read16(block + 14), 8u);       // bits per pixel
    EXPECT_EQ(Read32(block + 16), 0u);       // no compression
    // Ten 8-bit pixels are padded to a stride of 12, so the size is 84 and not the 70 that the
    // width alone would give.
    EXPECT_EQ(Read32(block + 20), 12u * 7);  // image size = stride * height
    for (int offset = 24; offset < 40; offset += 4) EXPECT_EQ(Read32(block + offset), 0u) << offset;
    // Palette then pixels, straight after the header.
    EXPECT_EQ(picture.PixelRows(), block + 40 + 256 * 4);
}

TEST(PaletteDib, PaletteEntriesAreBlueGreenRedZero) {
    PaletteDib picture;
    ASSERT_TRUE(picture.Create(1, 1, 8));
    picture.SetPaletteEntry(3, Rgb(10, 20, 30));
    // Entries are 4 bytes each after the 40-byte header, so entry 3 starts at byte 52.
    const std::uint8_t* entry = picture.Block() + 40 + 3 * 4;
    EXPECT_EQ(entry[0], 30);
    EXPECT_EQ(entry[1], 20);
    EXPECT_EQ(entry[2], 10);
    EXPECT_EQ(entry[3], 0);
    EXPECT_EQ(picture.PaletteEntry(3), Rgb(10, 20, 30));
    // Out of range: ignored and read as black.
    picture.SetPaletteEntry(256, Rgb(1, 2, 3));
    // An 8-bit picture has entries 0 to 255, so 256 is the first index out of range.
    EXPECT_EQ(picture.PaletteEntry(256), 0u);
}

TEST(PaletteDib, RefusesNegativeSizesAndFreesTheOldBlock) {
    PaletteDib picture;
    ASSERT_TRUE(picture.Create(4, 4, 8));
    // A refused Create does not keep the earlier 4 x 4 picture: the object is left without a
    // block, and its pixel pointer is null.
    EXPECT_FALSE(picture.Create(-1, 4, 8));
    EXPECT_FALSE(picture.IsValid());
    EXPECT_EQ(picture.PixelRows(), nullptr);
    EXPECT_FALSE(picture.Create(4, -1, 8));
    EXPECT_FALSE(picture.IsValid());
}

TEST(PaletteDib, ZeroSizeHasABlockButNoPixels) {
    PaletteDib picture;
    ASSERT_TRUE(picture.Create(0, 0, 8));
    EXPECT_TRUE(picture.IsValid());
    EXPECT_EQ(picture.Header().sizeImage, 0u);
    // The 256 palette entries of 4 bytes are there even without pixels, which is why the picture
    // still counts as valid.
    EXPECT_EQ(picture.BlockSize(), 40u + 1024u);
}

// The percentage is the share of the colour moved toward, and the entry keeps the rest: (percent *
// toward + (100 - percent) * entry) / 100 for each channel.
struct TintCase {
    ColorRef entry;
    ColorRef toward;
    int percent;
    ColorRef expected;
};

TEST(PaletteDib, TintMovesEveryChannelWithIntegerDivision) {
    const TintCase cases[] = {
        // (50*200 + 50*0)/100 = 100; (50*100 + 50*0)/100 = 50; (50*0 + 50*255)/100 = 127 (127.5)
        {Rgb(200, 100, 0), Rgb(0, 0, 255), 50, Rgb(100, 50, 127)},
        {Rgb(200, 100, 0), Rgb(0, 0, 255), 0, Rgb(200, 100, 0)},
        {Rgb(200, 100, 0), Rgb(0, 0, 255), 100, Rgb(0, 0, 255)},
        // (5*8 + 95*100)/100 = 95 (95.4); (5*113 + 95*50)/100 = 53 (53.15); (5*230 + 0)/100 = 11 (11.5)
        {Rgb(100, 50, 0), Rgb(8, 113, 230), 5, Rgb(95, 53, 11)},
        // out of range percentages are held to 0..100
        {Rgb(200, 100, 0), Rgb(0, 0, 255), 150, Rgb(0, 0, 255)},
        {Rgb(200, 100, 0), Rgb(0, 0, 255), -20, Rgb(200, 100, 0)},
    };
    for (const TintCase& c : cases) {
        PaletteDib picture;
        // Four bits give 16 palette entries, so the loops below set and check the whole palette,
        // first and last entry included.
        ASSERT_TRUE(picture.Create(1, 1, 4));
        for (int i = 0; i < 16; ++i) picture.SetPaletteEntry(i, c.entry);
        picture.TintPalette(c.toward, c.percent);
        for (int i = 0; i < 16; ++i) EXPECT_EQ(picture.PaletteEntry(i), c.expected) << c.percent << " entry " << i;
    }
}

TEST(PaletteDib, CopyFromTakesHeaderPaletteAndPixels) {
    PaletteDib original;
    ASSERT_TRUE(original.Create(5, 3, 8));
    original.SetPaletteEntry(7, Rgb(1, 2, 3));
    original.PixelRows()[0] = 7;
    // Five pixels are padded to a stride of 8, so this is byte 20: column 4 of memory row 2, the
    // top row. It is read back below as PixelIndex(4, 2), whose row counts from the bottom.
    original.PixelRows()[original.RowStride() * 2 + 4] = 9;

    PaletteDib copy;
    // The target already holds a picture of another size and bit count, so the copy has to replace
    // its block and not just fill it.
    ASSERT_TRUE(copy.Create(1, 1, 1));
    copy.CopyFrom(original);
    // The comparison below reads this many bytes from both blocks, so the sizes must match first.
    ASSERT_EQ(copy.BlockSize(), original.BlockSize());
    EXPECT_EQ(std::memcmp(copy.Block(), original.Block(), original.BlockSize()), 0);
    EXPECT_EQ(copy.Width(), 5);
    EXPECT_EQ(copy.Height(), 3);
    EXPECT_EQ(copy.BitsPerPixel(), 8);
    EXPECT_EQ(copy.PixelIndex(4, 2), 9);

    // The copy is its own block.
    copy.TintPalette(Rgb(255, 255, 255), 100);
    // With a shared block, the original would now show white in entry 7 and index 1 in its first
    // pixel.
    copy.PixelRows()[0] = 1;
    EXPECT_EQ(original.PaletteEntry(7), Rgb(1, 2, 3));
    EXPECT_EQ(original.PixelIndex(0, 0), 7);

    PaletteDib empty;
    // Copying from a picture without a block also drops what the target held before.
    copy.CopyFrom(empty);
    EXPECT_FALSE(copy.IsValid());
}

// The ramp from shadow S = (100, 50, 0) over face F = (200, 150, 100) to highlight
// L = (255, 255, 255): entry i <= 128 is ((128 - i)S + iF)/128, then entry 127 + j is
// ((128 - j)F + jL)/128, which overwrites entry 128.
TEST(PaletteDib, ShadingRampRunsFromShadowOverFaceToHighlight) {
    PaletteDib picture;
    // The ramp lives in the palette alone, so one pixel is enough, but it takes 8 bits to have
    // entries up to 255.
    ASSERT_TRUE(picture.Create(1, 1, 8));
    picture.SetShadingRamp(ShadeColours{Rgb(100, 50, 0), Rgb(200, 150, 100), Rgb(255, 255, 255)});
    struct Entry {
        int index;
        ColorRef expected;
    } const entries[] = {
        {0, Rgb(100, 50, 0)},      // S
        {1, Rgb(100, 50, 0)},      // (12700 + 200)/128 = 100; (6350 + 150)/128 = 50; 100/128 = 0
        {64, Rgb(150, 100, 50)},   // (6400 + 12800)/128; (3200 + 9600)/128; 6400/128
        {127, Rgb(199, 149, 99)},  // (100 + 25400)/128 = 199; (50 + 19050)/128 = 149; 12700/128 = 99
        {128, Rgb(200, 150, 101)}, // j = 1: (25400 + 255)/128 = 200; (19050 + 255)/128 = 150; (12700 + 255)/128 = 101
        {191, Rgb(227, 202, 177)}, // j = 64: (12800 + 16320)/128 = 227; (9600 + 16320)/128 = 202; (6400 + 16320)/128 = 177
        {255, Rgb(255, 255, 255)}, // L
    };
    // Entry 128 shows the order of the two halves: the first would leave blue at 100, the second
    // overwrites it with 101.
    for (const Entry& e : entries) EXPECT_EQ(picture.PaletteEntry(e.index), e.expected) << e.index;
}

// No ramp is set here, so the test looks at palette indexes and not at colours: 0 and 255 are the
// entries where the ramp has its shadow and its highlight.
TEST(PaletteDib, FocusDotsAlternateShadowAndHighlight) {
    PaletteDib horizontal;
    ASSERT_TRUE(horizontal.Create(5, 1, 8));
    horizontal.FillFocusDots();
    PaletteDib vertical;
    // Each one-pixel row is padded to 4 bytes, so the dots of a vertical line lie a whole stride
    // apart, while those of a horizontal line are neighbouring bytes.
    ASSERT_TRUE(vertical.Create(1, 5, 8));
    vertical.FillFocusDots();
    const int expected[] = {0, 255, 0, 255, 0};
    for (int k = 0; k < 5; ++k) {
        EXPECT_EQ(horizontal.PixelIndex(k, 0), expected[k]) << "from the left, " << k;
        EXPECT_EQ(vertical.PixelIndex(0, k), expected[k]) << "from the bottom, " << k;
    }
}

}  // namespace
