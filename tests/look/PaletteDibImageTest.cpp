// SPDX-License-Identifier: GPL-3.0-or-later
// The bridge from the plain picture to Qt: rows turn over (bottom-up in memory, top-down in
// a QImage) and palette indexes stay indexes.

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include "ui/controls/PaletteDib.h"
#include "ui/controls/PaletteDibImage.h"

namespace {

using hushline::ui::PaletteDib;
using hushline::ui::PaletteDibImage;
using hushline::ui::Rgb;

// The two marked pixels sit in opposite corners, so an image that was not turned over, or was
// mirrored left to right, would fail the index checks.
TEST(PaletteDibImage, EightBitPicturesKeepTheirPaletteAndTurnOver) {
    PaletteDib picture;
    ASSERT_TRUE(picture.Create(3, 2, 8));
    picture.SetPaletteEntry(1, Rgb(255, 0, 0));
    picture.SetPaletteEntry(2, Rgb(0, 0, 255));
    std::uint8_t* rows = picture.PixelRows();
    rows[0] = 1;                      // bottom row, left
    // Three 8-bit pixels are padded to a stride of 4, so this is byte 6. Stepping by the width
    // would hit byte 5, which is the middle pixel of that row.
    rows[picture.RowStride() + 2] = 2;  // top row, right

    const QImage image = PaletteDibImage::ToImage(picture);
    // The format must hold before going on, because the colour count and pixelIndex only make
    // sense for an indexed image.
    ASSERT_EQ(image.format(), QImage::Format_Indexed8);
    ASSERT_EQ(image.size(), QSize(3, 2));
    EXPECT_EQ(image.colorCount(), 256);
    EXPECT_EQ(image.pixelIndex(0, 1), 1);
    EXPECT_EQ(image.pixelIndex(2, 0), 2);
    EXPECT_EQ(image.pixelColor(0, 1), QColor(255, 0, 0));
    EXPECT_EQ(image.pixelColor(2, 0), QColor(0, 0, 255));
    // This pixel was not written above, so the check relies on Create handing out zeroed pixel
    // rows.
    EXPECT_EQ(image.pixelIndex(1, 0), 0);
}

TEST(PaletteDibImage, OtherBitCountsConvertToo) {
    PaletteDib mono;
    // Nine one-bit pixels spill into a second byte, so the conversion has to cross a byte boundary
    // within a row.
    ASSERT_TRUE(mono.Create(9, 2, 1));
    mono.SetPaletteEntry(0, Rgb(0, 0, 0));
    mono.SetPaletteEntry(1, Rgb(255, 255, 255));
    // The highest bit of a byte is its leftmost pixel, so 0x80 sets x = 0 here and x = 8 in the
    // next byte.
    mono.PixelRows()[0] = 0x80;  // bottom row, leftmost pixel
    mono.PixelRows()[1] = 0x80;  // bottom row, ninth pixel
    const QImage monoImage = PaletteDibImage::ToImage(mono);
    // Only colours are compared for these bit counts, which leaves the format of the resulting
    // image open.
    EXPECT_EQ(monoImage.pixelColor(0, 1), QColor(255, 255, 255));
    EXPECT_EQ(monoImage.pixelColor(8, 1), QColor(255, 255, 255));
    EXPECT_EQ(monoImage.pixelColor(1, 1), QColor(0, 0, 0));
    EXPECT_EQ(monoImage.pixelColor(0, 0), QColor(0, 0, 0));

    PaletteDib nibbles;
    ASSERT_TRUE(nibbles.Create(3, 1, 4));
    nibbles.SetPaletteEntry(5, Rgb(1, 2, 3));
    nibbles.SetPaletteEntry(10, Rgb(4, 5, 6));
    nibbles.PixelRows()[0] = 0x5A;  // pixel 0 = 5, pixel 1 = 10
    const QImage nibbleImage = PaletteDibImage::ToImage(nibbles);
    EXPECT_EQ(nibbleImage.pixelColor(0, 0), QColor(1, 2, 3));
    EXPECT_EQ(nibbleImage.pixelColor(1, 0), QColor(4, 5, 6));

    PaletteDib trueColour;
    ASSERT_TRUE(trueColour.Create(2, 2, 24));
    // Two 24-bit pixels take 6 bytes, padded to 8, so the top row starts at byte 8 and its second
    // pixel at offset 3 within it.
    std::uint8_t* top = trueColour.PixelRows() + trueColour.RowStride();
    top[3] = 30;  // blue
    top[4] = 20;  // green
    top[5] = 10;  // red
    const QImage trueImage = PaletteDibImage::ToImage(trueColour);
    EXPECT_EQ(trueImage.pixelColor(1, 0), QColor(10, 20, 30));
    EXPECT_EQ(trueImage.pixelColor(1, 1), QColor(0, 0, 0));
}

TEST(PaletteDibImage, DrawAtCopiesTheWholePictureAtThePlace) {
    PaletteDib picture;
    ASSERT_TRUE(picture.Create(2, 2, 8));
    // The pixels are still zero, so colouring entry 0 alone paints the whole picture green.
    picture.SetPaletteEntry(0, Rgb(0, 128, 0));
    QImage target(5, 5, QImage::Format_RGB32);
    target.fill(Qt::white);
    {
        // The painter lives in its own scope so that painting has ended before the target is read.
        QPainter painter(&target);
        EXPECT_TRUE(PaletteDibImage::DrawAt(picture, &painter, 2, 3));
    }
    // The 2 x 2 picture covers (2, 3) to (3, 4). Its first and last pixels are checked, then the
    // neighbours to the left and above, which must stay white.
    EXPECT_EQ(target.pixelColor(2, 3), QColor(0, 128, 0));
    EXPECT_EQ(target.pixelColor(3, 4), QColor(0, 128, 0));
    EXPECT_EQ(target.pixelColor(1, 3), QColor(Qt::white));
    EXPECT_EQ(target.pixelColor(2, 2), QColor(Qt::white));
}

TEST(PaletteDibImage, NothingToDrawIsReported) {
    QImage target(4, 4, QImage::Format_RGB32);
    QPainter painter(&target);
    PaletteDib none;
    EXPECT_FALSE(PaletteDibImage::DrawAt(none, &painter, 0, 0));
    PaletteDib empty;
    // Create succeeds for a zero width, so a successful Create does not mean there is something to
    // draw.
    ASSERT_TRUE(empty.Create(0, 3, 8));
    EXPECT_TRUE(PaletteDibImage::ToImage(empty).isNull());
    EXPECT_FALSE(PaletteDibImage::DrawAt(empty, &painter, 0, 0));
    PaletteDib some;
    ASSERT_TRUE(some.Create(1, 1, 8));
    EXPECT_FALSE(PaletteDibImage::DrawAt(some, nullptr, 0, 0));
}

TEST(PaletteDibImage, SystemColoursComeFromThePaletteRoles) {
    QPalette palette;
    palette.setColor(QPalette::Dark, QColor(1, 2, 3));
    palette.setColor(QPalette::Button, QColor(4, 5, 6));
    palette.setColor(QPalette::Light, QColor(7, 8, 9));
    const hushline::ui::ShadeColours colours = PaletteDibImage::SystemShadeColours(palette);
    EXPECT_EQ(colours.shadow, Rgb(1, 2, 3));
    EXPECT_EQ(colours.face, Rgb(4, 5, 6));
    EXPECT_EQ(colours.highlight, Rgb(7, 8, 9));
    EXPECT_EQ(PaletteDibImage::ToQColor(Rgb(8, 113, 230)), QColor(8, 113, 230));
    // Red is the lowest byte of the packed colour: 8 = 0x08, 113 = 0x71 and 230 = 0xE6 give
    // 0x00E67108.
    EXPECT_EQ(PaletteDibImage::FromQColor(QColor(8, 113, 230)), 0x00E67108u);
}

}  // namespace
