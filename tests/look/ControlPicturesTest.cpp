// SPDX-License-Identifier: GPL-3.0-or-later
// The pictures as the controls take them from the compiled-in set.

#include <gtest/gtest.h>

#include "ui/controls/Pictures.h"

namespace {

using hushline::ui::Pictures;

TEST(ControlPictures, AnIconAtItsOwnSizeIsTheLargestHeld) {
    EXPECT_EQ(Pictures::Icon(128).size(), QSize(256, 256));
    EXPECT_EQ(Pictures::Icon(247).size(), QSize(24, 24));
    EXPECT_EQ(Pictures::Icon(281).size(), QSize(26, 26));
    EXPECT_EQ(Pictures::Icon(247, 20).size(), QSize(20, 20));
    EXPECT_TRUE(Pictures::Icon(999).isNull());
    EXPECT_EQ(Pictures::Bitmap(249).size(), QSize(608, 50));
    EXPECT_TRUE(Pictures::Bitmap(999).isNull());
}

}  // namespace
