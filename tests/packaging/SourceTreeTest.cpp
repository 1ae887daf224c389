// SPDX-License-Identifier: GPL-3.0-or-later
// What the source tree states about itself: the licence's text and SPDX line in every
// source file, and the package's changelog made from CHANGELOG.md.
#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "BuildSettings.h"
#include "tests/packaging/PackagingSupport.h"
#include "tests/support/FileBytes.h"

namespace hushline::test {
namespace {

TEST(SourceTree, EveryTrackedSourceFileCarriesTheSpdxLine) {
    ToolRun run;
    const CliRun check = run("/bin/bash", {SourceFile("scripts/spdx-headers"), "--check"});
    if (check.exitCode == 77) GTEST_SKIP() << "not a git checkout: " << check.err;
    EXPECT_EQ(check.exitCode, 0) << check.err;
}

TEST(SourceTree, LicenseHoldsTheGplVersion3) {
    EXPECT_EQ(ReadBytes(SourceFile("LICENSE")), ReadBytes("/usr/share/common-licenses/GPL-3"));
}

TEST(SourceTree, TheChangelogIsADebianChangelogWithThisVersionFirst) {
    const std::vector<std::string> lines = Lines(ReadBytes(PackagingFile("changelog")));
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines[0], std::string("hushline (") + HUSHLINE_VERSION + ") stable; urgency=medium");
    const std::regex heading(R"(hushline \([0-9.]+\) stable; urgency=medium)");
    const std::regex item(R"(  \* \S.*|    \S.*)");
    const std::regex trailer(R"( -- [^<>]+ <[^<>@]+@[^<>@]+>  (Mon|Tue|Wed|Thu|Fri|Sat|Sun), [0-9]{1,2} )"
                             R"((Jan|Feb|Mar|Apr|May|Jun|Jul|Aug|Sep|Oct|Nov|Dec) [0-9]{4} 00:00:00 \+0000)");
    int entries = 0;
    int trailers = 0;
    for (const std::string& line : lines) {
        EXPECT_LE(line.size(), 80u) << line;
        if (std::regex_match(line, heading)) {
            ++entries;
        } else if (std::regex_match(line, trailer)) {
            ++trailers;
        } else {
            EXPECT_TRUE(line.empty() || std::regex_match(line, item)) << line;
        }
    }
    EXPECT_GE(entries, 1);
    EXPECT_EQ(entries, trailers);
}

}  // namespace
}  // namespace hushline::test
