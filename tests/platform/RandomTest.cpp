// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <vector>

#include "platform/Random.h"

namespace hushline {
namespace {

// A run of values drawn at once is the run that as many single draws give, and the
// sequence goes on after it as it would after them.
TEST(Random, FillGivesTheValuesOfAsManyDrawsAndTheSequenceGoesOn) {
    Random::Seed(20261215);
    std::vector<int> single(1000);
    for (int& value : single) value = Random::Next();
    const int nextAfterSingle = Random::Next();

    Random::Seed(20261215);
    std::vector<int> filled(1000, -1);
    Random::Fill(filled.data(), filled.size());
    EXPECT_EQ(filled, single);
    EXPECT_EQ(Random::Next(), nextAfterSingle);

    Random::Fill(filled.data(), 0);  // nothing drawn
    for (const int value : filled) {
        EXPECT_GE(value, 0);
        EXPECT_LE(value, 32767);
    }
}

}  // namespace
}  // namespace hushline
