// SPDX-License-Identifier: GPL-3.0-or-later
// The nine shading patterns, pixel by pixel. Every expected value below was worked out by
// hand from the pattern rules with a constant generator, so the grain n is known:
// draw 0 -> n = 0/2047 - 8 = -8, draw 16376 -> 16376/2047 - 8 = 0, draw 32767 -> 16 - 8 = +8.
// Divisions truncate toward zero; `row` counts memory rows, 0 being the bottom of the picture.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "tests/support/PixelStatistics.h"
#include "ui/controls/PaletteDib.h"

namespace {

using hushline::test::ConstantRandom;
using hushline::test::kGrainMinus8;
using hushline::test::kGrainPlus8;
using hushline::test::kGrainZero;
using hushline::ui::PaletteDib;

struct PatternCase {
    int style;
    int width;
    int height;
    int x;
    int row;
    int draw;  // what the constant generator returns
    int expected;
};

std::string Describe(const PatternCase& c) {
    return "style " + std::to_string(c.style) + ", " + std::to_string(c.width) + "x" + std::to_string(c.height) +
           ", x " + std::to_string(c.x) + ", row " + std::to_string(c.row) + ", draw " + std::to_string(c.draw);
}

void ExpectPattern(const PatternCase& c) {
    PaletteDib picture;
    ASSERT_TRUE(picture.Create(c.width, c.height, 8));
    picture.FillShadePattern(c.style, ConstantRandom(c.draw));
    EXPECT_EQ(picture.PixelIndex(c.x, c.row), c.expected) << Describe(c);
}

const PatternCase kNoise[] = {
    {0, 4, 3, 0, 0, 0, 120},       // 0/2047 + 120
    {0, 4, 3, 3, 2, 2046, 120},    // 2046/2047 = 0, + 120
    {0, 4, 3, 1, 1, 2047, 121},    // 2047/2047 = 1, + 121
    {0, 4, 3, 2, 0, 16376, 128},   // 8 + 120
    {0, 4, 3, 2, 2, 32767, 136},   // 16 + 120
    {99, 4, 3, 1, 1, 4094, 122},   // unlisted style draws noise: 2 + 120
    {-1, 4, 3, 0, 2, 32767, 136},  // so does a negative one: 16 + 120
};

const PatternCase kDiagonal[] = {
    {1, 10, 10, 0, 9, kGrainZero, 234},    // 9*119/10 = 107; 10*119/10 = 119; 107 + 119 + 8 = 234
    {1, 10, 10, 9, 0, kGrainZero, 19},     // 0; 1*119/10 = 11; 0 + 11 + 8 = 19
    {1, 10, 10, 5, 5, kGrainZero, 126},    // 595/10 = 59; 5*119/10 = 59; 59 + 59 + 8 = 126
    {1, 10, 10, 9, 0, kGrainMinus8, 11},   // 19 - 8
    {1, 10, 10, 0, 9, kGrainPlus8, 242},   // 234 + 8
    {1, 3, 7, 1, 6, kGrainZero, 189},      // 714/7 = 102; 2*119/3 = 238/3 = 79; 102 + 79 + 8 = 189
    {1, 200, 1, 199, 0, kGrainMinus8, 0},  // 0; 1*119/200 = 0; 0 + 0 + 8 - 8 = 0
};

const PatternCase kHorizontalBands[] = {
    {2, 5, 10, 0, 0, kGrainZero, 8},     // 0*239/10 + 8 = 8
    {2, 5, 10, 3, 0, kGrainMinus8, 0},   // 8 - 8
    {2, 5, 10, 0, 9, kGrainZero, 223},   // 2151/10 = 215, + 8 = 223
    {2, 5, 10, 4, 9, kGrainPlus8, 231},  // 223 + 8, same for every column
    {2, 5, 10, 2, 4, kGrainZero, 103},   // 956/10 = 95, + 8 = 103
    {2, 5, 3, 1, 2, kGrainZero, 167},    // 478/3 = 159, + 8 = 167
};

const PatternCase kVerticalBands[] = {
    {3, 10, 2, 0, 0, kGrainZero, 247},   // 10*239/10 = 239, + 8 = 247
    {3, 10, 2, 0, 1, kGrainPlus8, 255},  // 247 + 8, same for every row
    {3, 10, 2, 9, 0, kGrainZero, 31},    // 1*239/10 = 23, + 8 = 31
    {3, 10, 2, 5, 1, kGrainZero, 127},   // 5*239/10 = 1195/10 = 119, + 8 = 127
    {3, 10, 2, 5, 1, kGrainMinus8, 119}, // 127 - 8
    {3, 7, 2, 3, 0, kGrainZero, 144},    // 4*239/7 = 956/7 = 136, + 8 = 144
};

const PatternCase kVerticalBump[] = {
    {4, 3, 10, 0, 0, kGrainZero, 11},    // a = 0 - 127; -2048383/16384 = -125; -15000/128 = -117; + 128 = 11
    {4, 3, 10, 1, 9, kGrainZero, 188},   // 2295/10 = 229, a = 102; 1061208/16384 = 64; 7680/128 = 60; 188
    {4, 3, 10, 2, 5, kGrainZero, 128},   // 1275/10 = 127, a = 0; 128
    {4, 3, 10, 0, 3, kGrainZero, 121},   // 765/10 = 76, a = -51; -132651/16384 = -8; -960/128 = -7 (not -8); 121
    {4, 3, 10, 0, 3, kGrainMinus8, 113}, // 121 - 8
    {4, 3, 10, 1, 6, kGrainZero, 128},   // 1530/10 = 153, a = 26; 17576/16384 = 1; 120/128 = 0; 128
    {4, 3, 10, 2, 7, kGrainZero, 135},   // 1785/10 = 178, a = 51; 8; 960/128 = 7; 135
    {4, 3, 10, 0, 8, kGrainPlus8, 161},  // 2040/10 = 204, a = 77; 456533/16384 = 27; 3240/128 = 25; 153 + 8
};

const PatternCase kHorizontalBump[] = {
    {5, 10, 3, 0, 0, kGrainZero, 248},   // 10*255/10 = 255, a = 128; 2097152/16384 = 128; 15360/128 = 120; 248
    {5, 10, 3, 0, 2, kGrainMinus8, 240}, // 248 - 8
    {5, 10, 3, 0, 1, kGrainPlus8, 0},    // 248 + 8 = 256, kept as a byte: 0
    {5, 10, 3, 9, 0, kGrainZero, 68},    // 255/10 = 25, a = -102; -64; -7680/128 = -60; 68
    {5, 10, 3, 5, 2, kGrainZero, 128},   // 1275/10 = 127, a = 0; 128
    {5, 10, 3, 7, 1, kGrainZero, 121},   // 765/10 = 76, a = -51; -8; -960/128 = -7; 121
};

const PatternCase kSoftBump[] = {
    {6, 10, 10, 0, 9, kGrainZero, 247},   // a = 102 -> 64; b = 128 -> 128; 192*120/128 = 180; 308 clamped to 247
    {6, 10, 10, 0, 9, kGrainPlus8, 255},  // 247 + 8
    {6, 10, 10, 9, 0, kGrainZero, 8},     // a = -127 -> -125; b = -102 -> -64; -189*120/128 = -177; -49 clamped to 8
    {6, 10, 10, 9, 0, kGrainMinus8, 0},   // 8 - 8
    {6, 10, 10, 5, 5, kGrainZero, 128},   // a = 0, b = 0; 128
    {6, 10, 10, 7, 3, kGrainZero, 113},   // a = -51 -> -8; b = 3*255/10 - 127 = -51 -> -8; -16*120/128 = -15; 113
    {6, 10, 10, 2, 7, kGrainZero, 160},   // a = 51 -> 8; b = 2040/10 - 127 = 77 -> 27; 35*120/128 = 4200/128 = 32; 160
    {6, 10, 10, 9, 9, kGrainZero, 128},   // a = 102 -> 64; b = -102 -> -64; 0; 128
};

// 12 x 10: k = min(12/6, 16) = 2, D = 100/4 = 25, W/2 = 6. Pass one: v = (a^3/16384)*112/128 + 128.
// The walls replace pass one's value (and its grain); other pixels get a second grain.
const PatternCase kHardBump[] = {
    // Middle row r = 5: y = 0, t = 0 + 6 - 2 = 4. Dark wall where x - 6 > 4, light where 4 + x - 6 < 0.
    {7, 12, 10, 11, 5, kGrainZero, 72},    // dark wall: (12-11)*128/2 + 8 = 72
    {7, 12, 10, 0, 5, kGrainZero, 247},    // light wall: 247 - 0
    {7, 12, 10, 1, 5, kGrainZero, 183},    // light wall: 247 - 128/2 = 183
    {7, 12, 10, 2, 5, kGrainZero, 128},    // t + j = 0, no wall: a = 127 - 127 = 0, v = 128
    {7, 12, 10, 10, 5, kGrainZero, 128},   // j = 4, not > 4: 128
    {7, 12, 10, 6, 5, kGrainPlus8, 144},   // no wall: 128 + 8 + 8 (two grains)
    // Row 9: y = 4, t = 4*2*4/25 + 4 = 32/25 + 4 = 5. Light wall only at x = 0.
    {7, 12, 10, 0, 9, kGrainZero, 247},    // light wall
    {7, 12, 10, 11, 9, kGrainZero, 184},   // a = 229 - 127 = 102 -> 64; 7168/128 = 56; 184
    {7, 12, 10, 5, 9, kGrainZero, 184},    // same row value
    // Row 0: y = -5, t = 50/25 + 4 = 6; no wall.
    {7, 12, 10, 0, 0, kGrainZero, 19},     // a = -127 -> -125; -14000/128 = -109; 19
    // Row 2: y = -3, t = 18/25 + 4 = 4; walls as in the middle row.
    {7, 12, 10, 5, 2, kGrainZero, 106},    // a = 51 - 127 = -76; -438976/16384 = -26; -2912/128 = -22; 106
    {7, 12, 10, 5, 2, kGrainPlus8, 122},   // 106 + 16
    {7, 12, 10, 5, 2, kGrainMinus8, 90},   // 106 - 16
    {7, 12, 10, 11, 2, kGrainPlus8, 80},   // dark wall 72, one grain: 80
    {7, 12, 10, 0, 2, kGrainPlus8, 255},   // light wall 247, one grain: 255
    {7, 12, 10, 0, 2, kGrainMinus8, 239},  // 247 - 8
    // One pixel high: only pass one, one grain.
    {7, 12, 1, 0, 0, kGrainPlus8, 27},     // a = -127 -> v = 19; + 8
    // Five wide: k = 0, no walls, two grains everywhere.
    {7, 5, 4, 0, 0, kGrainPlus8, 35},      // 19 + 16
    {7, 5, 4, 4, 3, kGrainPlus8, 158},     // 765/4 = 191, a = 64; 262144/16384 = 16; 1792/128 = 14; 142 + 16
};

// 10 x 8 with one constant draw d: every one of the 200 scratches is the same.
// xs = d/(32767/10) = d/3276, ys = d/(32767/8) = d/4095, length = d/4095/2, c = d/819.
// Then every pixel += (10 - x)*99/10 + row*99/8 + d/2047.
const PatternCase kMetal[] = {
    // d = 16376: xs = 4, ys = 3, length = 1, c = 19. Scratch pixels (4, 3 from top) and
    // (10 - 4, 3 from top), both in memory row 8 - 1 - 3 = 4. Grain d/2047 = 8.
    {8, 10, 8, 4, 4, 16376, 135},  // 19 + 6*99/10 (59) + 4*99/8 (49) + 8
    {8, 10, 8, 6, 4, 16376, 115},  // 19 + 4*99/10 (39) + 49 + 8
    {8, 10, 8, 5, 4, 16376, 106},  // no scratch: 0 + 49 + 49 + 8
    {8, 10, 8, 0, 7, 16376, 193},  // 0 + 99 + 693/8 (86) + 8
    {8, 10, 8, 9, 0, 16376, 17},   // 0 + 99/10 (9) + 0 + 8
    // d = 32767: xs = 10, ys = 8, length = 4, c = 40: ys + i is never < 8 and xs + i never < 10,
    // so no scratch; grain 16.
    {8, 10, 8, 0, 7, 32767, 201},  // 99 + 86 + 16
    {8, 10, 8, 9, 0, 32767, 25},   // 9 + 0 + 16
    // d = 0: no scratch (length 0), no grain.
    {8, 10, 8, 3, 2, 0, 93},       // 7*99/10 (69) + 2*99/8 (24)
};

TEST(ShadePattern, NoiseIsFlatGrainAroundTheFace) {
    for (const PatternCase& c : kNoise) ExpectPattern(c);
}

TEST(ShadePattern, DiagonalIsLightTopLeftDarkBottomRight) {
    for (const PatternCase& c : kDiagonal) ExpectPattern(c);
}

TEST(ShadePattern, HorizontalBandsFollowTheRow) {
    for (const PatternCase& c : kHorizontalBands) ExpectPattern(c);
}

TEST(ShadePattern, VerticalBandsFollowTheColumn) {
    for (const PatternCase& c : kVerticalBands) ExpectPattern(c);
}

TEST(ShadePattern, VerticalBumpTruncatesTowardZero) {
    for (const PatternCase& c : kVerticalBump) ExpectPattern(c);
}

TEST(ShadePattern, HorizontalBumpWrapsAsAByte) {
    for (const PatternCase& c : kHorizontalBump) ExpectPattern(c);
}

TEST(ShadePattern, SoftBumpIsClampedBeforeTheGrain) {
    for (const PatternCase& c : kSoftBump) ExpectPattern(c);
}

TEST(ShadePattern, HardBumpHasTwoPassesAndSideWalls) {
    for (const PatternCase& c : kHardBump) ExpectPattern(c);
}

TEST(ShadePattern, MetalScratchesOverADiagonalRamp) {
    for (const PatternCase& c : kMetal) ExpectPattern(c);
}

// Generator draws are taken pixel by pixel, bottom row first, left to right.
TEST(ShadePattern, GrainIsDrawnBottomRowFirstLeftToRight) {
    PaletteDib picture;
    ASSERT_TRUE(picture.Create(2, 2, 8));
    picture.FillShadePattern(hushline::ui::ShadeNoise, hushline::test::ScriptedRandom({0, 2047, 4094, 32767}, 0));
    EXPECT_EQ(picture.PixelIndex(0, 0), 120);  // 0/2047 + 120
    EXPECT_EQ(picture.PixelIndex(1, 0), 121);  // 2047/2047 + 120
    EXPECT_EQ(picture.PixelIndex(0, 1), 122);  // 4094/2047 + 120
    EXPECT_EQ(picture.PixelIndex(1, 1), 136);  // 32767/2047 + 120
}

// One scripted scratch: xs = 22932/3276 = 7, ys = 8190/4095 = 2, length = 24570/4095/2 = 3,
// c = 24570/819 = 30; then nothing but zeros (no more scratches, no grain).
// i = 0: (7, 2) and (10 - 7 + 0, 2) = (3, 2); i = 1: (6, 3) and (4, 1); i = 2: (5, 4), and
// the second arm stops because ys - 2 = 0 is not > 0. y counts from the top: row = 7 - y.
TEST(ShadePattern, MetalScratchRunsBothWaysFromItsStart) {
    PaletteDib picture;
    ASSERT_TRUE(picture.Create(10, 8, 8));
    picture.FillShadePattern(hushline::ui::ShadeMetal, hushline::test::ScriptedRandom({22932, 8190, 24570, 24570}, 0));
    EXPECT_EQ(picture.PixelIndex(7, 5), 120);  // 30 + 3*99/10 (29) + 5*99/8 (61)
    EXPECT_EQ(picture.PixelIndex(3, 5), 160);  // 30 + 7*99/10 (69) + 61
    EXPECT_EQ(picture.PixelIndex(6, 4), 118);  // 30 + 39 + 4*99/8 (49)
    EXPECT_EQ(picture.PixelIndex(4, 6), 163);  // 30 + 59 + 6*99/8 (74)
    EXPECT_EQ(picture.PixelIndex(5, 3), 116);  // 30 + 49 + 3*99/8 (37)
    EXPECT_EQ(picture.PixelIndex(5, 4), 98);   // untouched: 49 + 49
    EXPECT_EQ(picture.PixelIndex(2, 7), 165);  // top row, no scratch: 8*99/10 (79) + 7*99/8 (86)
}

// Scratch ends that fall outside the picture are never written, not even into the
// padding at the end of a row.
TEST(ShadePattern, MetalNeverWritesOutsideThePicture) {
    // 10 x 7, draw 32760: xs = 32760/3276 = 10 (one past the last column), ys = 32760/4681 = 6,
    // length = 6/2 = 3, c = 40. The first arm would start at (10, 6): outside.
    PaletteDib wide;
    ASSERT_TRUE(wide.Create(10, 7, 8));
    ASSERT_EQ(wide.RowStride(), 12);
    wide.FillShadePattern(hushline::ui::ShadeMetal, ConstantRandom(32760));
    EXPECT_EQ(wide.PixelRows()[10], 0) << "padding of memory row 0 (y = 6 from the top)";
    EXPECT_EQ(wide.PixelIndex(0, 0), 115);  // no scratch: 99 + 0 + 32760/2047 (16)
    EXPECT_EQ(wide.PixelIndex(9, 6), 109);  // 9 + 6*99/7 (84) + 16

    // 10 x 8, scripted: xs = 0, ys = 20475/4095 = 5, length = 24570/4095/2 = 3, c = 40. The
    // second arm would go to (10 - 0 + i, 5 - i) = (10, 5), (11, 4), (12, 3): all outside.
    PaletteDib left;
    ASSERT_TRUE(left.Create(10, 8, 8));
    left.FillShadePattern(hushline::ui::ShadeMetal, hushline::test::ScriptedRandom({0, 20475, 24570, 32760}, 0));
    const std::uint8_t* rows = left.PixelRows();
    const int stride = left.RowStride();
    EXPECT_EQ(rows[2 * stride + 10], 0);  // (10, 5 from the top) = memory row 2
    EXPECT_EQ(rows[3 * stride + 11], 0);  // (11, 4 from the top) = memory row 3
    EXPECT_EQ(left.PixelIndex(0, 2), 123);  // no scratch: 99 + 2*99/8 (24)
}

TEST(ShadePattern, EmptyPicturesAreLeftAlone) {
    for (int style = 0; style <= 8; ++style) {
        PaletteDib noWidth;
        ASSERT_TRUE(noWidth.Create(0, 5, 8));
        noWidth.FillShadePattern(style, ConstantRandom(kGrainZero));
        PaletteDib noHeight;
        ASSERT_TRUE(noHeight.Create(5, 0, 8));
        noHeight.FillShadePattern(style, ConstantRandom(kGrainZero));
        EXPECT_EQ(noHeight.Header().sizeImage, 0u) << style;
    }
}

// With the grain fixed, two fills are the same picture; with the real generator they are
// not, but the shading underneath stays within the grain's reach.
TEST(ShadePattern, RealGrainStaysWithinEightOfTheShading) {
    for (int style : {1, 2, 3, 4, 5, 6}) {
        PaletteDib fixed;
        ASSERT_TRUE(fixed.Create(40, 30, 8));
        fixed.FillShadePattern(style, ConstantRandom(kGrainZero));
        PaletteDib grainy;
        ASSERT_TRUE(grainy.Create(40, 30, 8));
        grainy.FillShadePattern(style);
        int differing = 0;
        for (int row = 0; row < 30; ++row) {
            for (int x = 0; x < 40; ++x) {
                // Pixels are bytes, so the distance is taken around 256 (248 + 8 is 0).
                const int delta = (grainy.PixelIndex(x, row) - fixed.PixelIndex(x, row) + 384) % 256 - 128;
                EXPECT_LE(std::abs(delta), 8) << style << " at " << x << "," << row;
                if (delta != 0) ++differing;
            }
        }
        EXPECT_GT(differing, 40 * 30 / 2) << style;
    }
}

}  // namespace
