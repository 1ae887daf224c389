// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QFont>
#include <QFontMetrics>

#include "ui/controls/FontHeight.h"

namespace hushline::ui {
namespace {

int CellHeight(const QFont& font) { return QFontMetrics(font).height(); }

// A positive height is the character cell: the font takes the largest pixel size whose
// cell fits, whatever face and weight stand behind the name.
TEST(FontHeight, ACellHeightTakesTheLargestSizeWhoseCellFits) {
    for (const char* face : {"MS Shell Dlg", "Tahoma"}) {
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

TEST(FontHeight, ACharacterHeightIsThePixelSizeAndZeroKeepsTheSize) {
    QFont font(QStringLiteral("Tahoma"));
    FontHeight::Apply(font, -14);
    EXPECT_EQ(font.pixelSize(), 14);
    FontHeight::Apply(font, 0);
    EXPECT_EQ(font.pixelSize(), 14);
}

}  // namespace
}  // namespace hushline::ui
