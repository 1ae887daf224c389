// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <climits>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/CallingUser.h"
#include "platform/TrustedPath.h"
#include "tests/support/FileBytes.h"
#include "tests/support/PosixAcl.h"
#include "tests/support/TempDir.h"

namespace hushline {
namespace {

constexpr unsigned kNobody = 65534;
constexpr unsigned kNogroup = 65534;

// One thing to make under the case's folder: a folder, a file or a link, with its mode
// (not a link's) and owner.
struct Entry {
    enum class Kind { Folder, File, Link, FolderWithAccessList };
    Kind kind;
    std::string path;
    mode_t mode = 0755;
    unsigned uid = 0;
    unsigned gid = 0;
    std::string target;  // a link's, as it is written into the link
};

using Kind = Entry::Kind;

Entry Folder(std::string path, mode_t mode = 0755, unsigned uid = 0, unsigned gid = 0) {
    return {Kind::Folder, std::move(path), mode, uid, gid, ""};
}
Entry File(std::string path, mode_t mode = 0600, unsigned uid = 0, unsigned gid = 0) {
    return {Kind::File, std::move(path), mode, uid, gid, ""};
}
Entry Link(std::string path, std::string target, unsigned uid = 0, unsigned gid = 0) {
    return {Kind::Link, std::move(path), 0, uid, gid, std::move(target)};
}
// A folder of root's, 0755, whose access list lets nobody write too.
Entry FolderWithAccessList(std::string path) { return {Kind::FolderWithAccessList, std::move(path), 0755, 0, 0, ""}; }

// Made in a folder of root's, 0700, under the system's sticky temporary folder: the way
// down to it is root's.
void Make(const std::string& base, const Entry& entry) {
    const std::string path = base + "/" + entry.path;
    switch (entry.kind) {
        case Kind::Folder:
        case Kind::FolderWithAccessList: ASSERT_EQ(::mkdir(path.c_str(), 0700), 0) << path; break;
        case Kind::File: test::WriteBytes(path, "settings"); break;
        case Kind::Link:
            ASSERT_EQ(::symlink(entry.target.c_str(), path.c_str()), 0) << path;
            ASSERT_EQ(::lchown(path.c_str(), entry.uid, entry.gid), 0) << path;
            return;
    }
    ASSERT_EQ(::chown(path.c_str(), entry.uid, entry.gid), 0) << path;
    ASSERT_EQ(::chmod(path.c_str(), entry.mode), 0) << path;
    if (entry.kind == Kind::FolderWithAccessList) {
        const std::string acl = test::PosixAcl(kNobody, 7);
        if (::setxattr(path.c_str(), "system.posix_acl_access", acl.data(), acl.size(), 0) != 0)
            GTEST_SKIP() << "this file system keeps no access lists";
    }
}

TEST(TrustedPath, FindsWhereOthersThanRootAndTheTrustedUserCouldChangeAFile) {
    if (::geteuid() != 0) GTEST_SKIP() << "owners and groups of others need root; run the tests as root to try it";
    const std::optional<UserIdentity> nobody = CallingUser::Lookup(kNobody);
    ASSERT_TRUE(nobody) << "the test needs the account nobody";

    struct Case {
        const char* label;
        std::vector<Entry> entries;
        std::string file;  // under the case's folder
        bool nobodyTrusted;
        // Where others could change it, under the case's folder; empty: nowhere; "*":
        // somewhere, as long as it is refused.
        std::string expected;
    };
    const Case cases[] = {
        {"root's folder", {Folder("a")}, "a/settings.db", false, ""},
        {"a folder everyone may write", {Folder("a", 0777)}, "a/settings.db", false, "a"},
        {"a sticky folder everyone may write, as the file's own", {Folder("a", 01777)}, "a/settings.db", false, "a"},
        {"a sticky folder above a folder of root's", {Folder("t", 01777), Folder("t/a")}, "t/a/settings.db", false, ""},
        {"a sticky folder above a folder of another user's",
         {Folder("t", 01777), Folder("t/a", 0755, kNobody, kNogroup)},
         "t/a/settings.db",
         false,
         "t/a"},
        {"a sticky folder above the calling user's folder",
         {Folder("t", 01777), Folder("t/a", 0755, kNobody, kNogroup)},
         "t/a/settings.db",
         true,
         ""},
        {"a sticky folder with another user's link in it, to root's folder",
         {Folder("t", 01777), Folder("a"), Link("t/l", "../a", kNobody, kNogroup)},
         "t/l/settings.db",
         false,
         "t/l"},
        {"a folder everyone may write above a folder of root's",
         {Folder("o", 0777), Folder("o/a")},
         "o/a/settings.db",
         false,
         "o"},
        {"another user's folder", {Folder("a", 0755, kNobody, kNogroup)}, "a/settings.db", false, "a"},
        {"the calling user's folder", {Folder("a", 0755, kNobody, kNogroup)}, "a/settings.db", true, ""},
        {"a folder its group may write, the group of another user",
         {Folder("a", 0775, 0, kNogroup)},
         "a/settings.db",
         false,
         "a"},
        {"a folder its group may write, root's own group", {Folder("a", 0775, 0, 0)}, "a/settings.db", false, ""},
        {"an access list that lets another user write", {FolderWithAccessList("a")}, "a/settings.db", false, "a"},
        {"the file written by everyone",
         {Folder("a"), File("a/settings.db", 0666)},
         "a/settings.db",
         false,
         "a/settings.db"},
        {"the file of another user",
         {Folder("a"), File("a/settings.db", 0600, kNobody, kNogroup)},
         "a/settings.db",
         false,
         "a/settings.db"},
        {"the file of the calling user",
         {Folder("a"), File("a/settings.db", 0600, kNobody, kNogroup)},
         "a/settings.db",
         true,
         ""},
        {"a link in a folder everyone may write, to root's folder",
         {Folder("o", 0777), Folder("a"), Link("o/l", "../a")},
         "o/l/settings.db",
         false,
         "o"},
        {"a link in root's folder to a folder everyone may write",
         {Folder("o", 0777), Folder("a"), Link("a/l", "../o")},
         "a/l/settings.db",
         false,
         "o"},
        {"a link in root's folder to root's folder",
         {Folder("a"), Folder("b"), Link("a/l", "../b")},
         "a/l/settings.db",
         false,
         ""},
        {"the file a link into a folder everyone may write",
         {Folder("a"), Folder("o", 0777), File("o/settings.db", 0600), Link("a/settings.db", "../o/settings.db")},
         "a/settings.db",
         false,
         "o"},
        {"a missing folder in one everyone may write", {Folder("o", 0777)}, "o/missing/settings.db", false, "o"},
        {"a missing folder in root's", {Folder("a")}, "a/missing/settings.db", false, ""},
        {"up and into a folder everyone may write", {Folder("a"), Folder("o", 0777)}, "a/../o/settings.db", false, "o"},
        {"links that lead to each other", {Link("l1", "l2"), Link("l2", "l1")}, "l1/settings.db", false, "*"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        test::TempDir dir;
        // The places found are where the way really goes, links resolved.
        const std::string base = std::filesystem::canonical(dir.Path()).string();
        for (const Entry& entry : c.entries) Make(base, entry);
        if (::testing::Test::IsSkipped()) return;
        const std::string place =
            TrustedPath::OpenToOthers(base + "/" + c.file, c.nobodyTrusted ? nobody : std::optional<UserIdentity>());
        if (c.expected == "*")
            EXPECT_NE(place, "");
        else
            EXPECT_EQ(place, c.expected.empty() ? "" : base + "/" + c.expected);
    }
}

// A path without a folder is the working folder's.
TEST(TrustedPath, ARelativePathIsTakenFromTheWorkingFolder) {
    if (::geteuid() != 0) GTEST_SKIP() << "run the tests as root to try it";
    test::TempDir dir;
    const std::string base = std::filesystem::canonical(dir.Path()).string();
    ASSERT_EQ(::chmod(base.c_str(), 0777), 0);
    char before[PATH_MAX];
    ASSERT_NE(::getcwd(before, sizeof before), nullptr);
    ASSERT_EQ(::chdir(base.c_str()), 0);
    const std::string place = TrustedPath::OpenToOthers("settings.db", std::nullopt);
    ASSERT_EQ(::chdir(before), 0);
    EXPECT_EQ(place, base);
}

}  // namespace
}  // namespace hushline
