// SPDX-License-Identifier: GPL-3.0-or-later
// The desktop entry, the metainfo and the polkit action as the build made them, held by
// the validators a distribution runs, and the metainfo's pictures and release by the tree.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "BuildSettings.h"
#include "tests/packaging/PackagingSupport.h"
#include "tests/support/FileBytes.h"

namespace hushline::test {
namespace {

const std::string kDesktop = std::string(HUSHLINE_APP_ID) + ".desktop";
const std::string kMetainfo = std::string(HUSHLINE_APP_ID) + ".metainfo.xml";
const std::string kPolicy = std::string(HUSHLINE_APP_ID) + ".policy";

// The value of an XPath expression in a file, through xmllint.
std::string XPath(const ToolRun& run, const std::string& file, const std::string& expression) {
    const CliRun result = run("/usr/bin/xmllint", {"--nonet", "--xpath", expression, file});
    EXPECT_EQ(result.exitCode, 0) << expression << ": " << result.err;
    std::string value = result.out;
    if (!value.empty() && value.back() == '\n') value.pop_back();
    return value;
}

TEST(DesktopFiles, TheDesktopEntryValidatesWithoutAHint) {
    ToolRun run;
    const CliRun result = run("/usr/bin/desktop-file-validate", {PackagingFile(kDesktop)});
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_EQ(result.out + result.err, "");
}

TEST(DesktopFiles, TheMetainfoValidatesPedantically) {
    ToolRun run;
    const CliRun result =
        run("/usr/bin/appstreamcli", {"validate", "--pedantic", "--no-net", "--no-color", PackagingFile(kMetainfo)});
    EXPECT_EQ(result.exitCode, 0) << result.out << result.err;
    // Not even a pedantic note, but one: the default application id is made from the
    // maker's placeholder domain under the reserved name "example", which is no
    // top-level domain the validator knows. A maker's own -DHushlineAppId has none.
    for (const std::string& line : Lines(result.out)) {
        if (line.size() < 3 || line[1] != ':' || line[2] != ' ') continue;
        const bool placeholderId = line.find("cid-maybe-not-rdns") != std::string::npos &&
                                   std::string(HUSHLINE_APP_ID).rfind("example.", 0) == 0;
        EXPECT_TRUE(placeholderId) << line;
    }
}

TEST(DesktopFiles, TheMetainfoStatesTheLicenceThisReleaseAndTheRating) {
    ToolRun run;
    const std::string file = PackagingFile(kMetainfo);
    EXPECT_EQ(XPath(run, file, "string(/component/project_license)"), "GPL-3.0-or-later");
    EXPECT_EQ(XPath(run, file, "string(/component/releases/release[1]/@version)"), HUSHLINE_VERSION);
    EXPECT_EQ(XPath(run, file, "string(/component/content_rating/@type)"), "oars-1.1");
    EXPECT_NE(XPath(run, file, "count(/component/releases/release[1]/description//li)"), "0");
}

TEST(DesktopFiles, TheScreenshotsAreTheRepositorysPicturesAtTheirSize) {
    ToolRun run;
    const std::string file = PackagingFile(kMetainfo);
    const std::string count = XPath(run, file, "count(//screenshot/image)");
    ASSERT_EQ(count, "2");
    for (int i = 1; i <= 2; ++i) {
        const std::string image = "(//screenshot/image)[" + std::to_string(i) + "]";
        const std::string address = XPath(run, file, "string(" + image + ")");
        // The address ends in the picture's path in the repository.
        const std::size_t docs = address.rfind("/docs/screenshots/");
        ASSERT_NE(docs, std::string::npos) << address;
        const std::string picture = SourceFile(address.substr(docs + 1));
        ASSERT_TRUE(std::filesystem::exists(picture)) << picture;
        // A PNG's width and height are the big-endian words at bytes 16 and 20.
        const std::string bytes = ReadBytes(picture);
        ASSERT_GE(bytes.size(), 24u);
        const auto word = [&](std::size_t at) {
            return (static_cast<unsigned char>(bytes[at]) << 24) | (static_cast<unsigned char>(bytes[at + 1]) << 16) |
                   (static_cast<unsigned char>(bytes[at + 2]) << 8) | static_cast<unsigned char>(bytes[at + 3]);
        };
        EXPECT_EQ(XPath(run, file, "string(" + image + "/@width)"), std::to_string(word(16))) << picture;
        EXPECT_EQ(XPath(run, file, "string(" + image + "/@height)"), std::to_string(word(20))) << picture;
    }
}

TEST(DesktopFiles, ThePolkitActionStartsTheInstalledWindowWithItsDisplay) {
    ToolRun run;
    const std::string file = PackagingFile(kPolicy);
    const CliRun wellFormed = run("/usr/bin/xmllint", {"--noout", "--nonet", file});
    EXPECT_EQ(wellFormed.exitCode, 0) << wellFormed.err;
    EXPECT_EQ(XPath(run, file, "string(//action/annotate[@key='org.freedesktop.policykit.exec.path'])"),
              HUSHLINE_INSTALLED_EXECUTABLE);
    EXPECT_EQ(XPath(run, file, "string(//action/annotate[@key='org.freedesktop.policykit.exec.allow_gui'])"), "true");
    EXPECT_EQ(XPath(run, file, "string(//action/defaults/allow_active)"), "auth_admin_keep");
}

}  // namespace
}  // namespace hushline::test
