// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <vector>

#include "platform/CallingUser.h"
#include "platform/FileSystem.h"
#include "platform/PosixProcessRunner.h"
#include "tests/support/FileBytes.h"
#include "tests/support/PosixAcl.h"
#include "tests/support/TempDir.h"

namespace hushline {
namespace {

// The account every Debian system has for processes that must own nothing.
constexpr unsigned kNobody = 65534;

TEST(CallingUser, IsThePersonNamedByPkexecOrSudoWhileRunningAsRoot) {
    const std::optional<UserIdentity> nobody = CallingUser::Lookup(kNobody);
    ASSERT_TRUE(nobody) << "the test needs the account nobody";
    EXPECT_EQ(nobody->name, "nobody");

    struct Case {
        const char* label;
        unsigned effectiveUid;
        std::vector<std::string> environment;
        bool found;
    };
    const std::string uid = std::to_string(kNobody);
    const Case cases[] = {
        {"pkexec", 0, {"PKEXEC_UID=" + uid}, true},
        {"sudo", 0, {"SUDO_UID=" + uid, "SUDO_GID=" + uid}, true},
        {"pkexec before sudo", 0, {"SUDO_UID=0", "PKEXEC_UID=" + uid}, true},
        {"not running as root", 1000, {"PKEXEC_UID=" + uid}, false},
        {"root started it", 0, {"PKEXEC_UID=0"}, false},
        {"nobody started it", 0, {}, false},
        {"not a number", 0, {"PKEXEC_UID=65534x"}, false},
        {"empty", 0, {"PKEXEC_UID="}, false},
        {"no such account", 0, {"PKEXEC_UID=4000000000"}, false},
    };
    for (const Case& c : cases) {
        const std::optional<UserIdentity> user = CallingUser::Find(c.effectiveUid, c.environment);
        EXPECT_EQ(user.has_value(), c.found) << c.label;
        if (user && c.found) {
            EXPECT_EQ(user->uid, kNobody) << c.label;
        }
    }
}

// Reports the session's runtime folder and bus of one user as present.
class SessionFiles final : public FileSystem {
public:
    explicit SessionFiles(unsigned uid) : m_runtime("/run/user/" + std::to_string(uid)) {}
    FileAttributes Attributes(const std::string& path) override {
        FileAttributes attributes;
        attributes.valid = path == m_runtime || path == m_runtime + "/bus";
        attributes.directory = path == m_runtime;
        return attributes;
    }
    bool SetReadOnly(const std::string&, bool) override { return false; }
    bool Remove(const std::string&) override { return false; }
    std::unique_ptr<ReadableFile> OpenForReading(const std::string&) override { return nullptr; }
    std::unique_ptr<WritableFile> OpenForWriting(const std::string&, WriteMode) override { return nullptr; }
    std::string ResolveLinks(const std::string& path) override { return path; }
    std::string StagingPath(const std::string& target) override { return target + ".new"; }
    bool CopyMetadata(const std::string&, const std::string&, WritableFile&) override { return false; }
    bool Rename(const std::string&, const std::string&, RenamedLook) override { return false; }
    bool SyncDirectory(const std::string&) override { return false; }
    bool OverwriteInPlace(const std::string&, std::string_view) override { return false; }
    bool RemovePlainFile(const std::string&) override { return false; }
    bool ListDirectory(const std::string&, std::vector<std::string>&) override { return false; }
    bool MakeDirectory(const std::string&) override { return false; }
    bool RemoveEmptyDirectory(const std::string&) override { return false; }
    std::unique_ptr<FileLock> LockFile(const std::string&, std::chrono::milliseconds) override {
        return std::make_unique<FileLock>();
    }
    bool RestrictToOwner(const std::string&) override { return false; }

private:
    std::string m_runtime;
};

TEST(CallingUser, EnvironmentIsThePersonsWithTheDisplayKept) {
    UserIdentity user;
    user.uid = 1000;
    user.name = "alice";
    user.home = "/home/alice";
    user.shell = "/bin/bash";
    const std::vector<std::string> elevated = {"DISPLAY=:0",          "XAUTHORITY=/run/user/1000/xauth",
                                               "LANG=de_DE.UTF-8",    "LC_TIME=C",
                                               "HOME=/root",          "USER=root",
                                               "PKEXEC_UID=1000",     "PATH=/usr/sbin:/usr/bin:/sbin:/bin",
                                               "LD_PRELOAD=/tmp/x.so"};
    SessionFiles session(1000);
    const std::vector<std::string> environment = CallingUser::EnvironmentFor(user, elevated, session);
    const std::vector<std::pair<const char*, const char*>> expected = {
        {"DISPLAY", ":0"},
        {"XAUTHORITY", "/run/user/1000/xauth"},
        {"LANG", "de_DE.UTF-8"},
        {"LC_TIME", "C"},
        {"HOME", "/home/alice"},
        {"USER", "alice"},
        {"LOGNAME", "alice"},
        {"SHELL", "/bin/bash"},
        {"PATH", "/usr/local/bin:/usr/bin:/bin"},
        {"XDG_RUNTIME_DIR", "/run/user/1000"},
        {"DBUS_SESSION_BUS_ADDRESS", "unix:path=/run/user/1000/bus"},
        {"PKEXEC_UID", ""},
        {"LD_PRELOAD", ""},
    };
    for (const auto& [name, value] : expected) EXPECT_EQ(EnvironmentValue(environment, name), value) << name;

    SessionFiles otherSession(1001);
    const std::vector<std::string> noSession = CallingUser::EnvironmentFor(user, elevated, otherSession);
    EXPECT_EQ(EnvironmentValue(noSession, "XDG_RUNTIME_DIR"), "");
    EXPECT_EQ(EnvironmentValue(noSession, "DBUS_SESSION_BUS_ADDRESS"), "");
}

TEST(PosixProcessRunner, RunWaitsAndGivesTheStatus) {
    PosixProcessRunner runner;
    const std::vector<std::string> environment = {"PATH=/usr/bin:/bin"};
    EXPECT_EQ(runner.Run({{"sh", "-c", "exit 3"}, environment, std::nullopt, {}}), 3);
    EXPECT_EQ(runner.Run({{"sh", "-c", "kill -TERM $$"}, environment, std::nullopt, {}}), 128 + 15);
    EXPECT_EQ(runner.Run({{"no-such-program-here"}, environment, std::nullopt, {}}), ProcessRunner::kNotStarted);
    EXPECT_FALSE(runner.Start({{"no-such-program-here"}, environment, std::nullopt, {}}));
}

TEST(PosixProcessRunner, GivesTheProgramExactlyItsArgumentsEnvironmentAndFolder) {
    test::TempDir dir;
    PosixProcessRunner runner;
    const std::string out = dir.File("out");
    ASSERT_TRUE(runner.Start({{"sh", "-c", "printf '%s|%s|%s|%s' \"$1\" \"$ONLY\" \"$HOME\" \"$(pwd)\" >\"$0\"", out,
                               "two words; $(no shell)"},
                              {"PATH=/usr/bin:/bin", "ONLY=this"},
                              std::nullopt,
                              dir.Path()}));
    ASSERT_TRUE(hushline::test::WaitForFile(out));
    EXPECT_EQ(test::ReadBytes(out), "two words; $(no shell)|this||" + dir.Path());
}

// What the person could list themselves, asked as them: the modes and access list of the
// folder and of the folders on the way to it.
TEST(CallingUser, MayListWhatThePersonCouldListThemselves) {
    if (::geteuid() != 0) GTEST_SKIP() << "switching to another user needs root; run the tests as root to try it";
    const std::optional<UserIdentity> nobody = CallingUser::Lookup(kNobody);
    ASSERT_TRUE(nobody);
    test::TempDir dir;
    ASSERT_EQ(::chmod(dir.Path().c_str(), 0755), 0);
    const struct {
        const char* label;
        std::string folder;
        mode_t mode;
        unsigned owner;
        bool withAccessList;  // root's folder, nobody may read and enter it
        bool mayList;
    } cases[] = {
        {"root's, readable by all", "open", 0755, 0, false, true},
        {"root's alone", "closed", 0700, 0, false, false},
        {"root's, only to pass through", "passage", 0711, 0, false, false},
        {"the person's own", "own", 0700, kNobody, false, true},
        {"root's, with an access list for the person", "listed", 0700, 0, true, true},
        {"readable by all, inside root's alone", "closed/inner", 0755, 0, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        const std::string folder = dir.File(c.folder);
        ASSERT_EQ(::mkdir(folder.c_str(), 0700), 0);
        ASSERT_EQ(::chown(folder.c_str(), c.owner, c.owner), 0);
        ASSERT_EQ(::chmod(folder.c_str(), c.mode), 0);
        if (c.withAccessList) {
            const std::string acl = test::PosixAcl(kNobody, 5);
            if (::setxattr(folder.c_str(), "system.posix_acl_access", acl.data(), acl.size(), 0) != 0) continue;
        }
        EXPECT_EQ(CallingUser::MayList(*nobody, folder), c.mayList);
    }
    EXPECT_FALSE(CallingUser::MayList(*nobody, dir.File("missing")));
}

// The browser and viewer run as the person at the screen: a real switch of user.
TEST(PosixProcessRunner, StartsAProgramAsTheGivenUser) {
    if (::geteuid() != 0) GTEST_SKIP() << "switching to another user needs root; run the tests as root to try it";
    test::TempDir dir;
    ASSERT_EQ(::chmod(dir.Path().c_str(), 0777), 0);
    const std::optional<UserIdentity> nobody = CallingUser::Lookup(kNobody);
    ASSERT_TRUE(nobody);
    PosixProcessRunner runner;
    const std::string out = dir.File("id");
    ASSERT_TRUE(runner.Start(
        {{"sh", "-c", "echo $(id -u) $(id -g) $(id -G) >\"$0\"", out}, {"PATH=/usr/bin:/bin"}, *nobody, "/"}));
    ASSERT_TRUE(hushline::test::WaitForFile(out));
    std::string groups;
    for (const unsigned group : nobody->groups) groups += " " + std::to_string(group);
    EXPECT_EQ(test::ReadBytes(out), std::to_string(kNobody) + " " + std::to_string(nobody->gid) + groups + "\n");
    struct stat st {};
    ASSERT_EQ(::stat(out.c_str(), &st), 0);
    EXPECT_EQ(st.st_uid, kNobody);
}

}  // namespace
}  // namespace hushline
