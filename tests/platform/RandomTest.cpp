// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/Random.h"

namespace hushline {
namespace {

// A run of values drawn at once is the run that as many single draws give, and the
// sequence goes on after it as it would after them: for every length, short runs drawn one
// by one and long ones in interleaved lanes with a tail, into ints and into 16-bit values.
TEST(Random, FillGivesTheValuesOfAsManyDrawsAndTheSequenceGoesOn) {
    for (const std::size_t count : {std::size_t{1}, std::size_t{7}, std::size_t{8}, std::size_t{15}, std::size_t{16},
                                    std::size_t{17}, std::size_t{23}, std::size_t{24}, std::size_t{1000},
                                    std::size_t{1003}}) {
        SCOPED_TRACE(count);
        Random::Seed(20261215);
        std::vector<int> single(count);
        for (int& value : single) value = Random::Next();
        const int nextAfterSingle = Random::Next();

        Random::Seed(20261215);
        std::vector<int> filled(count, -1);
        Random::Fill(filled.data(), filled.size());
        EXPECT_EQ(filled, single);
        EXPECT_EQ(Random::Next(), nextAfterSingle);

        Random::Seed(20261215);
        std::vector<std::uint16_t> narrow(count, 0xFFFF);
        Random::Fill(narrow.data(), narrow.size());
        EXPECT_EQ(std::vector<int>(narrow.begin(), narrow.end()), single);
        EXPECT_EQ(Random::Next(), nextAfterSingle);

        Random::Fill(filled.data(), 0);  // nothing drawn
        for (const int value : filled) {
            EXPECT_GE(value, 0);
            EXPECT_LE(value, 32767);
        }
    }
}

}  // namespace
}  // namespace hushline
