// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QFont>
#include <QFontMetrics>

#include "ui/controls/FontHeight.h"

namespace hushline::ui {
namespace {

int CellHeight(const QFont& font) { return QFontMetrics(font).height(); }

// A positive height is the character cell: the font takes the largest pixel size whose
// cell fits, whatever face and weight stand behind the name, each checked on fonts set up
// at that size and the one above (faces of other proportions in turn, so that searches
// start away from the answer too).
TEST(FontHeight, ACellHeightTakesTheLargestSizeWhoseCellFits) {
    for (const char* face : {"MS Shell Dlg", "Tahoma", "Serif", "Monospace"}) {
        for (const int weight : {400, 600, 700}) {
            for (const int height : {1, 8, 12, 14, 17, 24, 40}) {
                SCOPED_TRACE(std::string(face) + " " + std::to_string(weight) + " " + std::to_string(height));
                QFont font(QString::fromUtf8(face));
                font.setWeight(static_cast<QFont::Weight>(weight));
                FontHeight::Apply(font, height);
                EXPECT_GE(font.pixelSize(), 1);
                if (font.pixelSize() == 1) continue;
                EXPECT_LE(CellHeight(font), height);
                QFont larger = font;
                larger.setPixelSize(font.pixelSize() + 1);
                EXPECT_GT(CellHeight(larger), height) << "one pixel more would not fit";
                EXPECT_LT(font.pixelSize(), height) << "the cell holds more than the characters";
            }
        }
    }
}

// The answer for a face, weight and style is found once and given again: it never depends
// on the size the font had before, and another weight, style or face is another answer.
TEST(FontHeight, TheSameFontAskedAgainGetsTheSameSizeWhateverItsSizeWas) {
    const auto sized = [](const char* face, int weight, bool italic, int startPixels, int height) {
        QFont font(QString::fromUtf8(face));
        font.setWeight(static_cast<QFont::Weight>(weight));
        font.setItalic(italic);
        if (startPixels > 0) font.setPixelSize(startPixels);
        FontHeight::Apply(font, height);
        return font;
    };
    for (const int height : {12, 14, 30}) {
        SCOPED_TRACE(height);
        const QFont first = sized("Tahoma", 600, false, 0, height);
        for (const int start : {1, 9, 50}) EXPECT_EQ(sized("Tahoma", 600, false, start, height).pixelSize(), first.pixelSize());
        for (const QFont& other : {sized("Tahoma", 900, false, 0, height), sized("Tahoma", 600, true, 0, height),
                                   sized("Serif", 600, false, 0, height), sized("Monospace", 400, false, 0, height)}) {
            SCOPED_TRACE(other.key().toStdString());
            EXPECT_LE(CellHeight(other), height);
            QFont larger = other;
            larger.setPixelSize(other.pixelSize() + 1);
            EXPECT_GT(CellHeight(larger), height) << "one pixel more would not fit";
        }
    }
}

TEST(FontHeight, ACharacterHeightIsThePixelSizeAndZeroKeepsTheSize) {
    QFont font(QStringLiteral("Tahoma"));
    FontHeight::Apply(font, -14);
    EXPECT_EQ(font.pixelSize(), 14);
    FontHeight::Apply(font, 0);
    EXPECT_EQ(font.pixelSize(), 14);
}

}  // namespace
}  // namespace hushline::ui
