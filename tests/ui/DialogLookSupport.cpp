// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/ui/DialogLookSupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QWidget>

#include <algorithm>
#include <cmath>

#include "platform/Random.h"
#include "ui/controls/CxShadeButton.h"
#include "ui/controls/DialogPainter.h"
#include "ui/controls/PaletteDibImage.h"

namespace hushline::ui::test {

// Checks how a dialog is painted by working on grabbed 32-bit images rather than on stored
// reference pictures. UncoveredRegion yields the pixels that no child hides, and the counting and
// averaging functions work inside such a region. The background carries random grain, which is
// handled in three ways: ShowThroughPixels reseeds the generator so that two paints match,
// ShadedPixels accepts a band of palette entries, and CompareGrabs averages over blocks. The two
// Expect functions turn these measurements into test failures.
QImage Grab(QWidget& widget) { return widget.grab().toImage().convertToFormat(QImage::Format_RGB32); }

QImage PictureImage(const PaletteDib& picture) {
    return PaletteDibImage::ToImage(picture).convertToFormat(QImage::Format_RGB32);
}

QRegion UncoveredRegion(const QWidget& dialog, const std::vector<const QWidget*>& seeThrough) {
    QRegion region(dialog.rect());
    for (const QObject* object : dialog.children()) {
        const auto* child = qobject_cast<const QWidget*>(object);
        // A child that is a window of its own does not cover the dialog's surface, and a hidden
        // one paints nothing, so neither takes anything away.
        if (child == nullptr || child->isWindow() || !child->isVisible()) continue;
        if (std::find(seeThrough.begin(), seeThrough.end(), child) != seeThrough.end()) continue;
        // A child's geometry is in its parent's coordinates, the same as the region's, so no
        // mapping is needed. Overlapping children do no harm, since subtracting an area twice
        // changes nothing.
        region -= child->geometry();
    }
    return region;
}

GrainAndShading CompareGrabs(const QImage& first, const QImage& second, const QRegion& region) {
    GrainAndShading result;
    // The first image alone bounds the loop, so the second must be at least as large.
    for (const QRect& part : region & first.rect()) {
        for (int y = part.top(); y <= part.bottom(); ++y) {
            for (int x = part.left(); x <= part.right(); ++x) {
                ++result.comparedPixels;
                if (first.pixel(x, y) != second.pixel(x, y)) ++result.differingPixels;
            }
        }
    }
    constexpr int kBlock = 20;
    // Whole blocks alone are compared: at a width of 410 the last block starts at 380, and the
    // final 10 columns count in the pixel comparison above but in no block.
    for (int y = 0; y + kBlock <= first.height(); y += kBlock) {
        for (int x = 0; x + kBlock <= first.width(); x += kBlock) {
            const QRect block(x, y, kBlock, kBlock);
            const QRegion inside = region & block;
            int pixels = 0;
            for (const QRect& part : inside) pixels += part.width() * part.height();
            // A mean over few pixels would still carry the grain, so a block needs a quarter of
            // its 400 pixels uncovered.
            if (pixels < 100) continue;
            ++result.comparedBlocks;
            const double difference = std::abs(MeanSum(first, block, region) - MeanSum(second, block, region));
            result.largestBlockDifference = std::max(result.largestBlockDifference, difference);
        }
    }
    return result;
}

int ShowThroughPixels(QWidget& dialog, QWidget& label) {
    // The same seed before both paints gives both backgrounds the same grain.
    constexpr unsigned kSeed = 4711;
    Random::Seed(kSeed);
    const QImage with = Grab(dialog);
    label.hide();
    Random::Seed(kSeed);
    const QImage without = Grab(dialog);
    label.show();
    // The label may reach beyond the dialog, so the area is clipped. ExpectTransparentLabels
    // computes its threshold from the same intersection; the two must stay alike.
    const QRect area = label.geometry() & dialog.rect();
    return EqualPixels(with, without, area);
}

int ShadedPixels(const QWidget& dialog, const QImage& shown, const QRegion& region) {
    // The shading alone: the draw that is no grain at all.
    PaletteDib picture;
    DialogPainter::BuildDialogBackground(picture, dialog.width(), dialog.height(), dialog.palette(),
                                         hushline::test::ConstantRandom(hushline::test::kGrainZero));
    // The picture stays in its indexed format here, because the search below needs palette
    // positions, which a conversion to RGB would lose.
    const QImage shading = PaletteDibImage::ToImage(picture);
    // Without a palette there is nothing to match against; 0 makes the equality check in
    // ExpectShadedBackground fail.
    if (shading.format() != QImage::Format_Indexed8) return 0;
    const QList<QRgb> colours = shading.colorTable();
    constexpr int kGrain = 8;
    int matching = 0;
    for (const QRect& part : region & shown.rect() & shading.rect()) {
        for (int y = part.top(); y <= part.bottom(); ++y) {
            for (int x = part.left(); x <= part.right(); ++x) {
                const int index = shading.pixelIndex(x, y);
                // The top byte is forced to opaque on both sides, so that the comparison rests on
                // red, green and blue alone.
                const QRgb pixel = shown.pixel(x, y) | 0xFF000000u;
                // The band is cut off at the ends of the palette: index 3 tries entries 0 to 11,
                // index 250 tries 242 to 255.
                for (int entry = std::max(0, index - kGrain); entry <= std::min(255, index + kGrain); ++entry) {
                    if (entry < colours.size() && (colours[entry] | 0xFF000000u) == pixel) {
                        ++matching;
                        // Neighbouring entries may hold the same colour; stopping at the first hit
                        // counts a pixel once, so the total can equal the region's pixel count.
                        break;
                    }
                }
            }
        }
    }
    return matching;
}

void ExpectShadedBackground(const QWidget& dialog, const QImage& shown) {
    // The region is in widget coordinates, so the grab must have one pixel per unit. A grab from a
    // scaled display is larger and stops here.
    ASSERT_EQ(shown.size(), dialog.size());
    const QRegion uncovered = UncoveredRegion(dialog);
    int pixels = 0;
    for (const QRect& part : uncovered) pixels += part.width() * part.height();
    // Guards against an empty success: with hardly any background uncovered, the equality below
    // would prove little. A dialog of 400 x 300 needs more than 12000 uncovered pixels.
    ASSERT_GT(pixels, dialog.width() * dialog.height() / 10);
    EXPECT_EQ(ShadedPixels(dialog, shown, uncovered), pixels)
        << "wherever no control sits, the dialog shows the shaded background";

    const int w = dialog.width();
    const int h = dialog.height();
    const double topLeft = MeanSum(shown, QRect(0, 0, w / 2, h / 2), uncovered);
    // Subtracting the half gives odd sizes their last column and row: a width of 401 splits into
    // 200 and 201.
    const double bottomRight = MeanSum(shown, QRect(w / 2, h / 2, w - w / 2, h - h / 2), uncovered);
    ASSERT_GE(topLeft, 0);
    ASSERT_GE(bottomRight, 0);
    EXPECT_GT(topLeft, bottomRight + 60) << "light at the top left, dark at the bottom right";
}

// An ASSERT in here leaves just this function, and the calling test carries on with its next
// button. The trace adds the button's id to each failure.
void ExpectShadedButton(const CxShadeButton* button, const ExpectedButton& e) {
    SCOPED_TRACE(e.id);
    ASSERT_NE(button, nullptr) << "a shaded button";
    EXPECT_EQ(button->TipText().toStdString(), e.tip);
    EXPECT_TRUE(button->CheckedTipText().isEmpty());
    EXPECT_EQ(button->TextColour(), Rgb(0, 0, 0));
    EXPECT_EQ(button->HoverTextColour(), Rgb(255, 0, 0));
    if (e.face == nullptr) {
        EXPECT_FALSE(button->CaptionFont().has_value()) << "the default font";
    } else {
        // This has to be an ASSERT, since the lines below dereference the optional.
        ASSERT_TRUE(button->CaptionFont().has_value());
        EXPECT_EQ(button->CaptionFont()->families().value(0).toStdString(), e.face);
        EXPECT_EQ(button->CaptionFont()->weight(), e.weight);
        EXPECT_FALSE(button->CaptionFont()->italic());
        EXPECT_FALSE(button->CaptionFont()->underline());
    }

    // The pictures are built for the button's size, in its style: the diagonal one is
    // lighter at the left than at the right, the vertical bump the same across and light
    // at the top.
    const PaletteDib& picture = button->NormalPicture();
    ASSERT_EQ(picture.Width(), button->width());
    ASSERT_EQ(picture.Height(), button->height());
    // Palette indices are averaged, not colours; a higher index is lighter. Eight columns at
    // either edge over the full height smooth out the grain: 24 rows give 192 samples a side.
    double left = 0;
    double right = 0;
    for (int row = 0; row < picture.Height(); ++row) {
        for (int x = 0; x < 8; ++x) {
            left += picture.PixelIndex(x, row);
            right += picture.PixelIndex(picture.Width() - 1 - x, row);
        }
    }
    left /= 8.0 * picture.Height();
    right /= 8.0 * picture.Height();
    if (e.style == ShadeDiagonal) {
        EXPECT_GT(left, right + 60);
    } else {
        ASSERT_EQ(e.style, ShadeVerticalBump);
        EXPECT_NEAR(left, right, 4.0);
        // Rows are counted from the bottom, so Height() - 2 is the second line from the top and
        // row 1 the second from the bottom.
        EXPECT_GT(picture.PixelIndex(picture.Width() / 2, picture.Height() - 2),
                  picture.PixelIndex(picture.Width() / 2, 1) + 100);
    }
    EXPECT_TRUE(button->HoverPicture().IsValid());
    EXPECT_TRUE(button->DisabledPicture().IsValid());

    // For a button without an icon the other icon fields and the offset are not looked at.
    if (e.icon == 0) {
        EXPECT_FALSE(button->HasIcon());
        return;
    }
    ASSERT_TRUE(button->HasIcon());
    EXPECT_EQ(button->MainIcon().size(), QSize(e.icon, e.icon));
    EXPECT_EQ(button->DisabledIcon().size(), QSize(e.disabledIcon, e.disabledIcon));
    EXPECT_EQ(button->HoverIcon().size(), QSize(e.hoverIcon, e.hoverIcon));
    EXPECT_EQ(button->IconRect().left(), button->Margin() + e.offset);
    EXPECT_EQ(button->IconRect().size(), QSize(e.icon, e.icon));
    EXPECT_GE(button->IconRect().top(), 0);
}

bool SaveScreenshot(const QImage& image, const QString& name) {
    const QString folder = QStringLiteral(HUSHLINE_SCREENSHOT_DIR);
    // mkpath also succeeds when the folder already exists, so repeated runs work and overwrite the
    // earlier picture.
    if (!QDir().mkpath(folder)) return false;
    return image.save(folder + QLatin1Char('/') + name + QStringLiteral(".png"));
}

}  // namespace hushline::ui::test
