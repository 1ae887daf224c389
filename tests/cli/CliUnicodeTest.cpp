// SPDX-License-Identifier: GPL-3.0-or-later
// Names, passwords and paths beyond ASCII, given as a user types them. settings.db keeps
// the UTF-8 bytes the window keeps (Qt's text as UTF-8), so a network added here is the
// same network there and a password set here opens the window; on Windows that holds
// whatever the console's code page, since the program takes its wide command line.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "cli/CliTexts.h"
#include "engine/MessageTexts.h"
#include "tests/cli/CliFixture.h"
#include "tests/support/FileBytes.h"

namespace hushline::test {
namespace {

namespace fs = std::filesystem;

// "Café Crème 微博 😀": two, three and four bytes a character.
const std::string kName = "Caf\xc3\xa9 Cr\xc3\xa8me \xe5\xbe\xae\xe5\x8d\x9a \xf0\x9f\x98\x80";
// The same with its ASCII letters in other cases, which names ignore.
const std::string kNameOtherCase = "cAF\xc3\xa9 cR\xc3\xa8ME \xe5\xbe\xae\xe5\x8d\x9a \xf0\x9f\x98\x80";
// "pässwörd ✓" and its blob under the default key, made with the OpenSSL command line
// (the table of tests/store/PasswordCipherTest.cpp), which the window makes of the same text.
const std::string kPassword = "p\xc3\xa4ssw\xc3\xb6rd \xe2\x9c\x93";
const std::string kPasswordBlob = "D41DB9847C72642A3D82F2869BFEC1FC";

// A path given in UTF-8, as the file system library takes it.
fs::path Utf8Path(const std::string& utf8) { return fs::path(std::u8string(utf8.begin(), utf8.end())); }

class CliUnicode : public CliFixture {
protected:
    void SetUp() override { CreateSettings(); }
    std::string BlobHex() const {
        return One(settingsPath,
                   "SELECT CASE WHEN ValueBinary IS NULL THEN 'NULL' ELSE hex(ValueBinary) END FROM Settings "
                   "WHERE Name='bSocialProtection'");
    }
    // A folder of the test's directory named in UTF-8, made with that name.
    std::string Folder(const std::string& utf8Name) const {
        const fs::path folder = fs::path(dir.File("")) / Utf8Path(utf8Name);
        fs::create_directories(folder);
        const std::u8string utf8 = folder.u8string();
        return std::string(utf8.begin(), utf8.end());
    }
};

TEST_F(CliUnicode, ANameIsKeptAsUtf8AndNamesTheSameNetworkAfterwards) {
    const CliRun added = Run({"add", kName, "cafe.example"});
    ASSERT_EQ(added.exitCode, 0) << added.err;
    EXPECT_EQ(CustomSites(), (Rows{{kName, "0", "cafe.example"}}));
    EXPECT_NE(Run({"status"}).out.find(kName + "\tNot Blocked\n"), std::string::npos);

    const CliRun blocked = Run({"block", kNameOtherCase});
    ASSERT_EQ(blocked.exitCode, 0) << blocked.err;
    EXPECT_EQ(CustomSites(), (Rows{{kName, "1", "cafe.example"}}));
    EXPECT_EQ(Hosts(), HostsWithSection(LinesFor({"cafe.example", "www.cafe.example"})));

    // "Ærø ✓"
    const std::string renamed = "\xc3\x86r\xc3\xb8 \xe2\x9c\x93";
    ASSERT_EQ(Run({"update", kName, renamed, "cafe.example,aero.example"}).exitCode, 0);
    EXPECT_EQ(CustomSites(), (Rows{{renamed, "1", "cafe.example,aero.example"}}));
    ASSERT_EQ(Run({"remove", renamed}).exitCode, 0);
    EXPECT_TRUE(CustomSites().empty());

    // An unknown name is told back as it was typed.
    const CliRun unknown = Run({"block", kName});
    EXPECT_EQ(unknown.exitCode, 1);
    EXPECT_EQ(unknown.err, "No Social Network named \"" + kName + "\" is in the list.\n");
}

TEST_F(CliUnicode, APasswordIsStoredAsTheWindowStoresItAndOpensTheGate) {
    const CliRun set = Run({"password"}, kPassword + "\n");
    ASSERT_EQ(set.exitCode, 0) << set.err;
    EXPECT_EQ(BlobHex(), kPasswordBlob);

    struct Attempt {
        const char* what;
        std::string input;
        int exitCode;
    };
    const std::vector<Attempt> attempts = {
        {"the same text", kPassword + "\n", 0},
        {"one letter without its accent", "p\xc3\xa4sswor" "d \xe2\x9c\x93\n", 1},
        {"the same letters in Latin-1", "p\xe4ssw\xf6rd \xe2\x9c\x93\n", 1},
#ifdef _WIN32
        // Notepad and PowerShell begin a UTF-8 file or pipe with a byte order mark.
        {"after a byte order mark", "\xef\xbb\xbf" + kPassword + "\r\n", 0},
#endif
    };
    for (const Attempt& attempt : attempts) {
        const CliRun run = Run({"status"}, attempt.input);
        EXPECT_EQ(run.exitCode, attempt.exitCode) << attempt.what << ": " << run.err;
    }
    const CliRun typed = RunOnTerminal({"status"}, {{"Login password: ", kPassword}});
    EXPECT_EQ(typed.exitCode, 0) << typed.err;
    EXPECT_EQ(typed.terminal.find(kPassword), std::string::npos);
}

TEST_F(CliUnicode, ANewPasswordThatIsNotUtf8IsRefused) {
    // "Café" in a Windows code page: bytes the window could never type.
    const CliRun run = Run({"password"}, "Caf\xe9\n");
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.err, std::string(CliTexts::kPasswordNotUtf8) + "\n");
    EXPECT_EQ(BlobHex(), "NULL");
}

TEST_F(CliUnicode, PathsBeyondAsciiNameTheFilesTheyName) {
    // "État de Café": every character is in the Western code page that Wine and most
    // European Windows systems use.
    const std::string folder = Folder("\xc3\x89tat de Caf\xc3\xa9");
    const std::string report = folder + "/r\xc3\xa9sum\xc3\xa9.csv";
    const CliRun written = Run({"report", report});
    ASSERT_EQ(written.exitCode, 0) << written.err;
    EXPECT_TRUE(fs::exists(Utf8Path(report)));

    const std::string settings = folder + "/settings.db";
    ASSERT_EQ(RunBare({"--hosts", hostsPath, "--settings", settings, "block", "twitter"}).exitCode, 0);
    EXPECT_TRUE(fs::exists(Utf8Path(settings)));
    EXPECT_EQ(One(settings, "SELECT ValueInt FROM Settings WHERE Name='Twitter'"), "1");

    // "微博": outside that code page. The file calls of Windows take paths in it, and its
    // nearest look-alike would name another file, so the command stops before anything.
    const std::string far = Folder("\xe5\xbe\xae\xe5\x8d\x9a") + "/status.csv";
    const CliRun farReport = Run({"report", far});
#ifdef _WIN32
    EXPECT_EQ(farReport.exitCode, 2);
    EXPECT_EQ(farReport.err.rfind("hushline-cli: the path " + far + " has a character that this system's code page "
                                  "cannot hold",
                                  0),
              0u)
        << farReport.err;
    EXPECT_FALSE(fs::exists(Utf8Path(far)));
#else
    EXPECT_EQ(farReport.exitCode, 0) << farReport.err;
    EXPECT_TRUE(fs::exists(Utf8Path(far)));
#endif
}

}  // namespace
}  // namespace hushline::test
