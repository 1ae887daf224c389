// SPDX-License-Identifier: GPL-3.0-or-later
// The pictures of a shaded button, built without a widget: their palettes, their pixels
// and the sizes of the focus lines.

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "tests/support/PixelStatistics.h"
#include "ui/controls/PaletteDib.h"
#include "ui/controls/ShadeButtonLook.h"

namespace {

using hushline::test::ConstantRandom;
using hushline::test::kGrainZero;
using hushline::ui::PaletteDib;
using hushline::ui::Rgb;
using hushline::ui::ShadeButtonLook;
using hushline::ui::ShadeColours;

// Shadow, face and highlight as a button's palette gives them in the widget's tests.
const ShadeColours kColours{Rgb(100, 50, 0), Rgb(200, 150, 100), Rgb(255, 255, 255)};
constexpr int kMargin = 4;

ShadeButtonLook Look(int width, int height, const hushline::ui::RandomSource& random) {
    return ShadeButtonLook(width, height, kMargin, hushline::ui::ShadeVerticalBump, kColours, random);
}

std::vector<std::uint8_t> Pixels(const PaletteDib& picture) {
    const std::uint8_t* rows = picture.PixelRows();
    return rows == nullptr ? std::vector<std::uint8_t>() : std::vector<std::uint8_t>(rows, rows + picture.Header().sizeImage);
}

TEST(ShadeButtonLook, WithoutBuildingThereIsNoPicture) {
    const ShadeButtonLook look;
    for (const PaletteDib* picture : {&look.Normal(), &look.Hover(), &look.Pressed(), &look.Disabled(),
                                      &look.HorizontalFocusLine(), &look.VerticalFocusLine()})
        EXPECT_FALSE(picture->IsValid());
}

// The colours give the ramp worked out in PaletteDibTest: entry 0 = (100,50,0),
// 64 = (150,100,50), 128 = (200,150,101), 255 = (255,255,255).
TEST(ShadeButtonLook, PicturesDifferOnlyByTheirPalettes) {
    const ShadeButtonLook look = Look(120, 30, ConstantRandom(kGrainZero));
    const PaletteDib& normal = look.Normal();
    ASSERT_EQ(normal.Width(), 120);
    ASSERT_EQ(normal.Height(), 30);
    ASSERT_EQ(normal.BitsPerPixel(), 8);

    // 5 % toward (8,113,230): (5*8 + 95*100)/100 = 95, (5*113 + 95*50)/100 = 53, (1150 + 0)/100 = 11
    EXPECT_EQ(normal.PaletteEntry(0), Rgb(95, 53, 11));
    // (40 + 95*200)/100 = 190, (565 + 95*150)/100 = 148, (1150 + 95*101)/100 = 107
    EXPECT_EQ(normal.PaletteEntry(128), Rgb(190, 148, 107));
    // (40 + 24225)/100 = 242, (565 + 24225)/100 = 247, (1150 + 24225)/100 = 253
    EXPECT_EQ(normal.PaletteEntry(255), Rgb(242, 247, 253));

    // Hover: then 20 % toward the highlight (255,255,255): (5100 + 80 e)/100 per channel.
    const PaletteDib& hover = look.Hover();
    EXPECT_EQ(hover.PaletteEntry(0), Rgb(127, 93, 59));      // (5100 + 7600), (5100 + 4240), (5100 + 880)
    EXPECT_EQ(hover.PaletteEntry(255), Rgb(244, 248, 253));  // (5100 + 19360), (5100 + 19760), (5100 + 20240)

    // Pressed is the hover picture, disabled the normal one.
    const PaletteDib& pressed = look.Pressed();
    const PaletteDib& disabled = look.Disabled();
    for (int i = 0; i < 256; ++i) {
        EXPECT_EQ(pressed.PaletteEntry(i), hover.PaletteEntry(i)) << i;
        EXPECT_EQ(disabled.PaletteEntry(i), normal.PaletteEntry(i)) << i;
    }
    for (const PaletteDib* picture : {&hover, &pressed, &disabled}) {
        ASSERT_EQ(picture->BlockSize(), normal.BlockSize());
        EXPECT_EQ(std::memcmp(picture->PixelRows(), normal.PixelRows(), normal.Header().sizeImage), 0);
    }

    // The pixels are the pattern of the style asked for.
    PaletteDib expected;
    ASSERT_TRUE(expected.Create(120, 30, 8));
    expected.FillShadePattern(hushline::ui::ShadeVerticalBump, ConstantRandom(kGrainZero));
    EXPECT_EQ(Pixels(normal), Pixels(expected));

    // The focus lines keep the untinted ramp.
    EXPECT_EQ(look.HorizontalFocusLine().PaletteEntry(0), Rgb(100, 50, 0));
    EXPECT_EQ(look.HorizontalFocusLine().PaletteEntry(64), Rgb(150, 100, 50));
    EXPECT_EQ(look.VerticalFocusLine().PaletteEntry(255), Rgb(255, 255, 255));
}

TEST(ShadeButtonLook, EachStyleFillsTheNormalPicture) {
    for (const hushline::ui::ShadeStyle style : {hushline::ui::ShadeNoise, hushline::ui::ShadeDiagonal,
                                                 hushline::ui::ShadeSoftBump, hushline::ui::ShadeMetal}) {
        const ShadeButtonLook look(50, 20, kMargin, style, kColours, ConstantRandom(kGrainZero));
        PaletteDib expected;
        ASSERT_TRUE(expected.Create(50, 20, 8));
        expected.FillShadePattern(style, ConstantRandom(kGrainZero));
        EXPECT_EQ(Pixels(look.Normal()), Pixels(expected)) << style;
    }
}

struct FocusCase {
    int width;
    int height;
    int margin;
    int horizontalLength;  // max(W - 2m - 1, 1)
    int verticalLength;    // max(H - 2m, 1)
};

TEST(ShadeButtonLook, FocusLinesSpanTheInnerFrameAndAreNeverShorterThanOneDot) {
    const FocusCase cases[] = {
        {120, 30, 4, 111, 22},
        {9, 8, 4, 1, 1},     // narrower than 2m + 2 on both sides
        {1, 1, 4, 1, 1},
        {8, 30, 4, 1, 22},
        {120, 5, 4, 111, 1},
        {10, 10, 4, 1, 2},
        {40, 20, 0, 39, 20},  // no margin: the frame is the button's own edge
        {40, 20, 6, 27, 8},
    };
    for (const FocusCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height << ", m = " << c.margin);
        const ShadeButtonLook look(c.width, c.height, c.margin, hushline::ui::ShadeVerticalBump, kColours,
                                   ConstantRandom(kGrainZero));
        const PaletteDib& horizontal = look.HorizontalFocusLine();
        const PaletteDib& vertical = look.VerticalFocusLine();
        EXPECT_EQ(horizontal.Width(), c.horizontalLength);
        EXPECT_EQ(horizontal.Height(), 1);
        EXPECT_EQ(vertical.Width(), 1);
        EXPECT_EQ(vertical.Height(), c.verticalLength);
        EXPECT_EQ(horizontal.BitsPerPixel(), 8);
        EXPECT_EQ(vertical.BitsPerPixel(), 8);
        // Shadow and highlight in turn, the shadow first: from the left, from the bottom.
        for (int k = 0; k < c.horizontalLength; ++k) EXPECT_EQ(horizontal.PixelIndex(k, 0), k % 2 == 0 ? 0 : 255) << k;
        for (int k = 0; k < c.verticalLength; ++k) EXPECT_EQ(vertical.PixelIndex(0, k), k % 2 == 0 ? 0 : 255) << k;
        EXPECT_EQ(look.Normal().Width(), c.width);
        EXPECT_EQ(look.Normal().Height(), c.height);
    }
}

TEST(ShadeButtonLook, NewGrainKeepsTheShading) {
    const ShadeButtonLook flat = Look(120, 30, ConstantRandom(kGrainZero));
    EXPECT_EQ(Pixels(Look(120, 30, ConstantRandom(kGrainZero)).Normal()), Pixels(flat.Normal()))
        << "the same draws give the same pictures";

    // Draws that run through every grain value, as the process-wide generator gives them.
    int next = 0;
    const ShadeButtonLook grainy = Look(120, 30, [&next] { return next = (next + 7919) % 32768; });
    const PaletteDib& picture = grainy.Normal();
    int differing = 0;
    for (int row = 0; row < 30; ++row) {
        for (int x = 0; x < 120; ++x) {
            const int delta = picture.PixelIndex(x, row) - flat.Normal().PixelIndex(x, row);
            EXPECT_LE(std::abs(delta), 8) << x << "," << row;
            if (delta != 0) ++differing;
        }
    }
    EXPECT_GT(differing, 120 * 30 / 2);
    EXPECT_EQ(Pixels(grainy.Hover()), Pixels(picture)) << "every look has the new grain";
}

}  // namespace
