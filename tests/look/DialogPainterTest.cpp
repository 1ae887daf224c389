// SPDX-License-Identifier: GPL-3.0-or-later
// The shaded dialog background, painted by a real dialog's paintEvent and checked through
// grabs: its direction, its exact colours with fixed grain, fresh grain at every paint, and
// labels showing it through.

#include <gtest/gtest.h>

#include <QDialog>
#include <QImage>
#include <QLabel>
#include <QPaintEvent>
#include <QScreen>
#include <QTest>

#include <cstring>
#include <memory>

#include "tests/support/PixelStatistics.h"
#include "platform/Random.h"
#include "ui/controls/CStaticHyperLink.h"
#include "ui/controls/DialogPainter.h"
#include "ui/controls/PaletteDib.h"
#include "ui/controls/PaletteDibImage.h"

namespace {

using hushline::test::ConstantRandom;
using hushline::test::kGrainZero;
using hushline::test::MeanOf;
using hushline::ui::DialogPainter;
using hushline::ui::PaletteDib;
using hushline::ui::Rgb;

QPalette TestPalette() {
    QPalette palette;
    palette.setColor(QPalette::Dark, QColor(100, 50, 0));
    palette.setColor(QPalette::Button, QColor(200, 150, 100));
    palette.setColor(QPalette::Light, QColor(255, 255, 255));
    palette.setColor(QPalette::Window, QColor(0, 255, 0));  // never to be seen
    palette.setColor(QPalette::WindowText, QColor(0, 0, 0));
    return palette;
}

// A dialog painting itself the way the program's dialogs do.
class ShadedDialog : public QDialog {
public:
    explicit ShadedDialog(hushline::ui::RandomSource random = {}) : m_random(std::move(random)) {
        setPalette(TestPalette());
        DialogPainter::SuppressErase(*this);
    }
    PaletteDib background;
    int paints = 0;

protected:
    void paintEvent(QPaintEvent* event) override {
        ++paints;
        if (m_random) {
            DialogPainter::Paint(*this, background, event->region(), m_random);
        } else {
            DialogPainter::Paint(*this, background, event->region());
        }
    }

private:
    hushline::ui::RandomSource m_random;
};

QImage Grab(QWidget& widget) { return widget.grab().toImage().convertToFormat(QImage::Format_RGB32); }

std::unique_ptr<ShadedDialog> ShowDialog(hushline::ui::RandomSource random, int width = 200, int height = 100) {
    auto dialog = std::make_unique<ShadedDialog>(std::move(random));
    dialog->setGeometry(120, 120, width, height);
    dialog->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
    return dialog;
}

TEST(DialogPainter, BackgroundIsLighterAtTheTopLeftThanAtTheBottomRight) {
    auto dialog = ShowDialog({}, 300, 200);
    const QImage image = Grab(*dialog);
    const double topLeft = MeanOf(image, QRect(0, 0, 20, 20)).Sum();
    const double middle = MeanOf(image, QRect(140, 90, 20, 20)).Sum();
    const double bottomRight = MeanOf(image, QRect(280, 180, 20, 20)).Sum();
    EXPECT_GT(topLeft, middle);
    EXPECT_GT(middle, bottomRight);
    EXPECT_GT(dialog->paints, 0);
    EXPECT_EQ(hushline::test::CountPixels(image, image.rect(), [](const QColor& c) { return c == QColor(0, 255, 0); }), 0)
        << "nothing of the window colour shows";
}

// 200 x 100 with grain 0, the soft-bump rule:
//   top left, memory row 99: a = 25245/100 - 127 = 125 -> 1953125/16384 = 119; x = 0: b = 128 -> 128;
//     247*120/128 = 231; 359 clamped to 247.
//   bottom right, row 0: a = -127 -> -125; x = 199: b = 255/200 - 127 = -126 -> -122;
//     -247*120/128 = -231; -103 clamped to 8.
//   x = 100: b = 127 - 127 = 0; row 50: a = 12750/100 - 127 = 0; 128 (y = 99 - 50 = 49).
// Palette from shadow (100,50,0), face (200,150,100), highlight (255,255,255), tinted 5 %:
//   247 = j 120: (8F + 120L)/128 = (251,248,245) -> ((40 + 95*251)/100, ...) = (238,241,244)
//   8: (120S + 8F)/128 = (106,56,6) -> (101,58,17)
//   128 = j 1: (127F + L)/128 = (200,150,101) -> (190,148,107)
TEST(DialogPainter, FixedGrainGivesTheExactShading) {
    auto dialog = ShowDialog(ConstantRandom(kGrainZero));
    const QImage image = Grab(*dialog);
    const PaletteDib& background = dialog->background;
    ASSERT_EQ(background.Width(), 200);
    ASSERT_EQ(background.Height(), 100);
    EXPECT_EQ(background.PixelIndex(0, 99), 247);
    EXPECT_EQ(background.PixelIndex(199, 0), 8);
    EXPECT_EQ(background.PixelIndex(100, 50), 128);
    EXPECT_EQ(background.PaletteEntry(247), Rgb(238, 241, 244));
    EXPECT_EQ(background.PaletteEntry(8), Rgb(101, 58, 17));
    EXPECT_EQ(background.PaletteEntry(128), Rgb(190, 148, 107));
    EXPECT_EQ(image.pixelColor(0, 0), QColor(238, 241, 244));
    EXPECT_EQ(image.pixelColor(199, 99), QColor(101, 58, 17));
    EXPECT_EQ(image.pixelColor(100, 49), QColor(190, 148, 107));
}

TEST(DialogPainter, BuildDialogBackgroundIsTheSoftBumpOnTheTintedRamp) {
    const hushline::ui::ShadeColours colours{Rgb(100, 50, 0), Rgb(200, 150, 100), Rgb(255, 255, 255)};
    PaletteDib built;
    DialogPainter::BuildDialogBackground(built, 37, 23, colours, ConstantRandom(3000));
    PaletteDib expected;
    ASSERT_TRUE(expected.Create(37, 23, 8));
    expected.SetShadingRamp(colours);
    expected.TintPalette(Rgb(8, 113, 230), 5);
    expected.FillShadePattern(hushline::ui::ShadeSoftBump, ConstantRandom(3000));
    ASSERT_EQ(built.BlockSize(), expected.BlockSize());
    EXPECT_EQ(std::memcmp(built.Block(), expected.Block(), expected.BlockSize()), 0);
}

// The process-wide generator fills a row at a time; the picture is the one a draw per
// pixel gives from the same seed.
TEST(DialogPainter, TheProcessGeneratorGivesThePictureOfOneDrawPerPixel) {
    const hushline::ui::ShadeColours colours{Rgb(100, 50, 0), Rgb(200, 150, 100), Rgb(255, 255, 255)};
    hushline::Random::Seed(4711);
    PaletteDib byRows;
    DialogPainter::BuildDialogBackground(byRows, 301, 97, colours, &hushline::Random::Next);
    const int after = hushline::Random::Next();
    hushline::Random::Seed(4711);
    PaletteDib byPixels;
    DialogPainter::BuildDialogBackground(byPixels, 301, 97, colours, [] { return hushline::Random::Next(); });
    ASSERT_EQ(byRows.BlockSize(), byPixels.BlockSize());
    EXPECT_EQ(std::memcmp(byRows.Block(), byPixels.Block(), byRows.BlockSize()), 0);
    EXPECT_EQ(hushline::Random::Next(), after) << "as many draws";
}

TEST(DialogPainter, TwoPaintsDifferInGrainButNotInShading) {
    auto fixed = ShowDialog(ConstantRandom(kGrainZero));
    const QImage shading = Grab(*fixed);
    auto dialog = ShowDialog({});
    const QImage first = Grab(*dialog);
    const QImage second = Grab(*dialog);
    EXPECT_GT(hushline::test::DifferingPixels(first, second), 200 * 100 / 2) << "new grain at every paint";
    for (const QImage* grainy : {&first, &second}) {
        // Per pixel the grain moves the colour by at most 8 palette steps ...
        for (int y = 0; y < 100; y += 7) {
            for (int x = 0; x < 200; x += 7) {
                const QColor a = grainy->pixelColor(x, y);
                const QColor b = shading.pixelColor(x, y);
                EXPECT_LE(std::abs(a.red() - b.red()), 10) << x << "," << y;
                EXPECT_LE(std::abs(a.green() - b.green()), 10) << x << "," << y;
                EXPECT_LE(std::abs(a.blue() - b.blue()), 10) << x << "," << y;
            }
        }
        // ... and over a block it averages out to the same shading. (The grain's mean is half
        // a step below 0 and a 20 x 20 block's mean wanders by about a quarter step, while the
        // shading changes by tens of steps from block to block near the edges.)
        for (int y = 0; y < 100; y += 20) {
            for (int x = 0; x < 200; x += 20) {
                const QRect block(x, y, 20, 20);
                EXPECT_NEAR(MeanOf(*grainy, block).Sum(), MeanOf(shading, block).Sum(), 8.0) << x << "," << y;
            }
        }
    }
}

// A control over the dialog that changes asks for a paint of its own area only: there the
// grain is new, everywhere else the picture stays what the dialog shows, and the shading
// is the same.
TEST(DialogPainter, APaintOfOnePartRenewsTheGrainThereOnly) {
    auto fixed = ShowDialog(ConstantRandom(kGrainZero));
    const QImage shading = Grab(*fixed);
    auto dialog = ShowDialog({});
    const QImage before =
        hushline::ui::PaletteDibImage::ToImage(dialog->background).convertToFormat(QImage::Format_RGB32);
    const QRect part(30, 20, 60, 40);
    dialog->repaint(part);
    const QImage after =
        hushline::ui::PaletteDibImage::ToImage(dialog->background).convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(after.size(), QSize(200, 100));
    int changedInside = 0;
    int changedOutside = 0;
    for (int y = 0; y < 100; ++y) {
        for (int x = 0; x < 200; ++x) {
            const bool changed = before.pixel(x, y) != after.pixel(x, y);
            (part.contains(x, y) ? changedInside : changedOutside) += changed ? 1 : 0;
        }
    }
    EXPECT_GT(changedInside, part.width() * part.height() / 2) << "new grain where the paint was asked for";
    EXPECT_EQ(changedOutside, 0) << "the rest of the picture is what the dialog still shows";
    for (int y = part.top(); y <= part.bottom(); y += 20) {
        const QRect block(part.left(), y, 20, 20);
        EXPECT_NEAR(MeanOf(after, block).Sum(), MeanOf(shading, block).Sum(), 8.0) << "the same shading at " << y;
    }
    // What the dialog shows (its window as the screen has it, without another paint) is
    // the picture, the new part and the old alike.
    const QImage shown = dialog->screen()->grabWindow(dialog->winId()).toImage().convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(shown.size(), QSize(200, 100));
    EXPECT_EQ(hushline::test::DifferingPixels(shown, after), 0);
}

TEST(DialogPainter, LabelsShowTheBackgroundThrough) {
    auto bare = ShowDialog(ConstantRandom(kGrainZero));
    const QImage without = Grab(*bare);
    auto dialog = ShowDialog(ConstantRandom(kGrainZero));
    auto* label = new QLabel("Enter Login Password", dialog.get());
    label->setGeometry(10, 10, 180, 20);
    label->show();
    auto* link = new hushline::ui::CStaticHyperLink("See Examples Here", dialog.get());
    link->setGeometry(10, 50, 180, 20);
    link->show();
    const QImage with = Grab(*dialog);
    for (const QWidget* child : {static_cast<QWidget*>(label), static_cast<QWidget*>(link)}) {
        const QRect area = child->geometry();
        int same = 0;
        for (int y = area.top(); y <= area.bottom(); ++y) {
            for (int x = area.left(); x <= area.right(); ++x) {
                if (with.pixel(x, y) == without.pixel(x, y)) ++same;
            }
        }
        // Everything but the glyphs is the dialog's own background.
        EXPECT_GT(same, area.width() * area.height() * 6 / 10) << child->metaObject()->className();
    }
}

TEST(DialogPainter, ANewSystemColourShowsAtTheNextPaint) {
    auto dialog = ShowDialog(ConstantRandom(kGrainZero));
    EXPECT_EQ(Grab(*dialog).pixelColor(100, 49), QColor(190, 148, 107));
    QPalette palette = dialog->palette();
    palette.setColor(QPalette::Button, QColor(100, 100, 100));
    dialog->setPalette(palette);
    // Entry 128 = (127*F + L)/128 = (101,101,101) -> ((40 + 9595)/100, (565 + 9595)/100, (1150 + 9595)/100)
    EXPECT_EQ(Grab(*dialog).pixelColor(100, 49), QColor(96, 101, 107));
}

TEST(DialogPainter, AnEmptyClientAreaDrawsNothing) {
    QWidget empty;
    empty.resize(0, 40);
    PaletteDib background;
    EXPECT_FALSE(DialogPainter::Paint(empty, background, ConstantRandom(kGrainZero)));
    EXPECT_TRUE(background.IsValid());
    EXPECT_EQ(background.Width(), 0);
    EXPECT_EQ(background.Header().sizeImage, 0u);
}

TEST(DialogPainter, DrawTransparentLeavesALabelNoBackgroundOfItsOwn) {
    auto bare = ShowDialog(ConstantRandom(kGrainZero));
    const QImage without = Grab(*bare);
    auto dialog = ShowDialog(ConstantRandom(kGrainZero));
    auto* label = new QLabel("Set Login Password:", dialog.get());
    // Even a label told to fill its background draws none once it is drawn transparent.
    label->setAutoFillBackground(true);
    DialogPainter::DrawTransparent(*label);
    label->setGeometry(10, 10, 180, 20);
    label->show();
    EXPECT_FALSE(label->autoFillBackground());
    EXPECT_EQ(label->palette().brush(QPalette::Window).style(), Qt::NoBrush);
    label->setAutoFillBackground(true);
    const QImage with = Grab(*dialog);
    int same = 0;
    for (int y = 10; y < 30; ++y)
        for (int x = 10; x < 190; ++x)
            if (with.pixel(x, y) == without.pixel(x, y)) ++same;
    EXPECT_GT(same, 180 * 20 * 6 / 10) << "the hollow brush fills nothing";
}

TEST(DialogPainter, SuppressEraseLeavesTheBackgroundToThePaint) {
    QWidget dialog;
    EXPECT_FALSE(dialog.testAttribute(Qt::WA_OpaquePaintEvent));
    DialogPainter::SuppressErase(dialog);
    EXPECT_TRUE(dialog.testAttribute(Qt::WA_OpaquePaintEvent));
}

}  // namespace
