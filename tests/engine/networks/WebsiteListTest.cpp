// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "engine/networks/WebsiteList.h"

namespace hushline {
namespace {

// Checks how a typed website list is turned into its normal form or refused, and how blanks are
// trimmed from a text. A table of inputs, each with its verdict and expected output, runs through
// one parameterised test; separate tests cover a shared input and output string and the length
// limits. A refusal also empties the output, so callers can't go on with an old value.
struct ParseCase {
    std::string input;
    bool valid;
    std::string output;
};

class ParseWebsiteListCases : public ::testing::TestWithParam<ParseCase> {};

TEST_P(ParseWebsiteListCases, NormalisesOrRefuses) {
    // Starting from a text that no case expects shows that the parser writes the output in both
    // outcomes, and empties it on refusal.
    std::string output = "stale";
    EXPECT_EQ(ParseWebsiteList(GetParam().input, output), GetParam().valid) << GetParam().input;
    EXPECT_EQ(output, GetParam().output) << GetParam().input;
}

// Test names come from the position in the table (case0, case1 and so on), so a case put in the
// middle renames those after it.
INSTANTIATE_TEST_SUITE_P(
    Table, ParseWebsiteListCases,
    ::testing::Values(ParseCase{"a.b", true, "a.b"}, ParseCase{"A.B , c-d.e", true, "a.b,c-d.e"},
                      ParseCase{"HTTP://A.B,https://c.d", true, "a.b,c.d"},
                      ParseCase{",,a.b,,c.d,", true, "a.b,c.d"},
                      ParseCase{"a.b, ,c.d", true, "a.b"},  // a blank token ends the list
                      ParseCase{"a.b,c.d,", true, "a.b,c.d"}, ParseCase{"2", true, "2"},
                      ParseCase{"2,a.b", true, "2,a.b"}, ParseCase{"a.b,2", false, ""},
                      ParseCase{"ab", false, ""}, ParseCase{"a_b.c", false, ""}, ParseCase{"a.b/c", false, ""},
                      ParseCase{"a.b:80", false, ""}, ParseCase{"http://ab", false, ""}, ParseCase{".", true, "."},
                      ParseCase{",", false, ""}, ParseCase{" \t\r\n\v\f", false, ""}, ParseCase{"", false, ""},
                      ParseCase{"caf\xC3\xA9.fr", false, ""},               // non-ASCII refused
                      ParseCase{"-a..b-.", true, "-a..b-."},                 // labels are not examined
                      ParseCase{"\ta.b\n,\fC.D\r", true, "a.b,c.d"},         // every blank is trimmed
                      ParseCase{"http://https://a.b", true, "a.b"},          // both prefixes, in that order
                      ParseCase{"https://http://a.b", false, ""},            // ':' left after one prefix
                      ParseCase{"2,2", false, ""},                           // "2" only as the first entry
                      ParseCase{"a.b,a.b", true, "a.b,a.b"}),                // repetitions stay
    [](const auto& info) { return "case" + std::to_string(info.index); });

TEST(ParseWebsiteList, InputAndOutputMayBeTheSameString) {
    // With one string for both, the parser must not clear or overwrite the output while it still
    // has input to read.
    std::string text = " Www.Example.COM , cdn.example.com ";
    EXPECT_TRUE(ParseWebsiteList(text, text));
    EXPECT_EQ(text, "www.example.com,cdn.example.com");
}

TEST(ParseWebsiteList, ANormalisedListLongerThan999BytesIsRefused) {
    // Each round adds 11 bytes, so 91 rounds give 1001, cut to 999: 90 whole entries and
    // "abcdefg.h", whose last letter becomes 'x'. The list ends in a name and not in a comma, so
    // normalising takes nothing off and its length stays at the limit.
    std::string fits;
    while (fits.size() < 1000) fits += "abcdefg.hi,";
    fits = fits.substr(0, 999);
    fits.back() = 'x';
    std::string output;
    EXPECT_TRUE(ParseWebsiteList(fits, output));
    EXPECT_EQ(output.size(), 999u);
    // One more letter makes 1000 bytes. The output still holds the 999 bytes of the call before,
    // so the empty result shows that it was cleared.
    EXPECT_FALSE(ParseWebsiteList(fits + "y", output));
    EXPECT_EQ(output, "");
}

TEST(TrimBlanks, RemovesBlanksAtBothEndsOnly) {
    const std::pair<std::string, std::string> cases[] = {
        {"  Facebook\t", "Facebook"}, {" QQ & QZone ", "QQ & QZone"}, {" \r\n\v\f\t ", ""}, {"", ""},
        {"a b", "a b"},           {"\nx\n", "x"},
    };
    for (const auto& [input, expected] : cases) {
        // TrimBlanks works in place, so it gets a copy and the input stays whole for the failure
        // message.
        std::string text = input;
        TrimBlanks(text);
        EXPECT_EQ(text, expected) << '"' << input << '"';
    }
}

TEST(TrimBlanks, LeavesTextsOver10000BytesUnchanged) {
    // One blank and 10000 letters make 10001 bytes, one over the limit. The length counts before
    // trimming: below, a blank and 9999 letters make exactly 10000 and are trimmed.
    std::string text = " " + std::string(10000, 'x');
    const std::string before = text;
    TrimBlanks(text);
    EXPECT_EQ(text, before);
    text = " " + std::string(9999, 'x');
    TrimBlanks(text);
    EXPECT_EQ(text, std::string(9999, 'x'));
}

}  // namespace
}  // namespace hushline
