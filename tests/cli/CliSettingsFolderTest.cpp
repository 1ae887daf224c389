// SPDX-License-Identifier: GPL-3.0-or-later
// Run as root, hushline-cli uses no settings.db that others could change: every command
// says where they could and writes nothing, not the hosts file, not settings.db, not the
// lock. A folder of the calling user's own is theirs to keep.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/MessageTexts.h"
#include "tests/cli/CliFixture.h"
#include "tests/support/FileBytes.h"

namespace hushline::test {
namespace {

namespace fs = std::filesystem;

class CliSettingsFolder : public CliFixture {
protected:
    void SetUp() override {
        if (::geteuid() != 0) GTEST_SKIP() << "the folder is only looked at when the program runs as root";
        folder = fs::canonical(dir.Path()).string() + "/settings";
        ASSERT_EQ(::mkdir(folder.c_str(), 0755), 0);
        settingsPath = folder + "/settings.db";
    }
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename());
        std::sort(names.begin(), names.end());
        return names;
    }
    void WithCallingUser(const std::string& uid) {
        process.SetEnvironment({"TMPDIR=" + dir.File("tmp"), "PATH=/usr/bin:/bin", "LC_ALL=C", "SUDO_UID=" + uid});
    }

    std::string folder;
};

TEST_F(CliSettingsFolder, AFolderEveryoneMayWriteIsRefusedByEveryCommandWithNothingWritten) {
    CreateSettings();
    ASSERT_EQ(Run({"block", "twitter"}).exitCode, 0);
    ASSERT_EQ(::chmod(folder.c_str(), 0777), 0);
    const std::string hosts = Hosts();
    const std::vector<std::string> names = Names();
    const std::string settings = ReadBytes(settingsPath);

    const std::vector<std::vector<std::string>> commands = {
        {"block", "facebook"},
        {"unblock", "--all"},
        {"status"},
        {"add", "Forum", "forum.example"},
        {"password"},
        {"remove-section"},
        {"schedule", "run"},
        {"guard", "run"},
        {"apply"},
        {"block", "reddit", "--for", "1h"},
    };
    for (const std::vector<std::string>& command : commands) {
        SCOPED_TRACE(command[0] + (command.size() > 1 ? " " + command[1] : ""));
        const CliRun run = Run(command, "secret\n");
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err, StoreOpenToOthersText(folder) + "\n");
        EXPECT_EQ(Hosts(), hosts);
        EXPECT_EQ(Names(), names) << "not even the lock is made";
        EXPECT_EQ(ReadBytes(settingsPath), settings);
        EXPECT_TRUE(TempDirIsEmpty());
    }
}

TEST_F(CliSettingsFolder, TheCallingUsersOwnFolderIsUsedForThemAndRefusedForAnyoneElse) {
    ASSERT_EQ(::chown(folder.c_str(), 65534, 65534), 0);
    const CliRun refused = Run({"block", "facebook"});
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_EQ(refused.err, StoreOpenToOthersText(folder) + "\n");
    EXPECT_TRUE(Names().empty());

    WithCallingUser("65534");
    const CliRun run = Run({"block", "facebook"});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(BlockedBuiltins(), std::vector<std::string>{"Facebook"});
    for (const std::string& file : {settingsPath, settingsPath + ".lock"}) {
        struct stat st {};
        ASSERT_EQ(::stat(file.c_str(), &st), 0) << file;
        EXPECT_EQ(st.st_mode & 07777, 0600u) << file;
    }
}

}  // namespace
}  // namespace hushline::test
