// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "engine/schedule/BlockLocks.h"
#include "engine/hosts/HostsSection.h"
#include "engine/hosts/HostsSectionRemoval.h"
#include "engine/networks/NetworkModel.h"
#include "platform/FileSystem.h"
#include "tests/support/FakeNetworkStore.h"
#include "tests/support/FaultyFileSystem.h"
#include "tests/support/FileBytes.h"
#include "tests/support/TempDir.h"
#include "tests/support/ZoneClock.h"

namespace hushline {
namespace {

using test::ReadBytes;
using test::WriteBytes;

// A section as the rewrite writes it at the end of the file: a line break of its own
// first, then the markers around the host lines.
std::string Section() {
    return std::string("\n") + HostsSection::kStartMarker + "\n\n0.0.0.0 facebook.com\n0.0.0.0 www.facebook.com\n\n" +
           HostsSection::kEndMarker;
}

ino_t InodeOf(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 ? st.st_ino : 0;
}

class SectionRemoval : public ::testing::Test {
protected:
    HostsSectionRemoval::Result Remove() {
        return HostsSectionRemoval::Remove(dir.Paths(), FileSystem::Default(), store, nullptr).result;
    }
    std::string Hosts() const { return ReadBytes(dir.File("hosts")); }
    bool TempDirEmpty() const { return std::filesystem::is_empty(std::filesystem::path(dir.File("tmp"))); }

    test::TempDir dir;
    test::FakeNetworkStore store;
};

// Purging after the rewrite gives back the file exactly as it was before the first block.
TEST_F(SectionRemoval, GivesBackTheFileAsItWasBeforeTheRewrite) {
    const struct {
        const char* label;
        std::string before;
    } cases[] = {
        {"ends with a line break", "127.0.0.1 localhost\n# mine\n"},
        {"no final line break", "127.0.0.1 localhost\n10.0.0.1 printer"},
        {"empty", ""},
        {"CR LF lines", "127.0.0.1 localhost\r\n# mine\r\n"},
        {"blank lines of the user's own", "127.0.0.1 localhost\n\n\n"},
    };
    for (const auto& c : cases) {
        WriteBytes(dir.File("hosts"), c.before + Section());
        EXPECT_EQ(Remove(), HostsSectionRemoval::Result::Removed) << c.label;
        EXPECT_EQ(Hosts(), c.before) << c.label;
        EXPECT_TRUE(TempDirEmpty()) << c.label;
    }
}

TEST_F(SectionRemoval, KeepsWhatFollowsASectionAndRemovesEverySection) {
    WriteBytes(dir.File("hosts"), "a\n" + Section() + "\nb\n" + Section());
    EXPECT_EQ(Remove(), HostsSectionRemoval::Result::Removed);
    // The line break the rewrite wrote before each section goes with it, and lines that
    // others put after a section keep their place.
    EXPECT_EQ(Hosts(), "a\nb\n");

    WriteBytes(dir.File("hosts"), "a\n" + Section() + "\n# added later\n");
    EXPECT_EQ(Remove(), HostsSectionRemoval::Result::Removed);
    EXPECT_EQ(Hosts(), "a\n# added later\n");
}

TEST_F(SectionRemoval, AFileWithoutASectionIsNotWrittenAtAll) {
    for (const std::string& content : {std::string("127.0.0.1 localhost\n"), std::string("x"), std::string()}) {
        WriteBytes(dir.File("hosts"), content);
        const ino_t before = InodeOf(dir.File("hosts"));
        EXPECT_EQ(Remove(), HostsSectionRemoval::Result::NothingToRemove);
        EXPECT_EQ(Hosts(), content);
        EXPECT_EQ(InodeOf(dir.File("hosts")), before) << "not even replaced by the same bytes";
        EXPECT_TRUE(TempDirEmpty());
    }
}

TEST_F(SectionRemoval, AMissingHostsFileHasNothingToRemove) {
    EXPECT_EQ(Remove(), HostsSectionRemoval::Result::NothingToRemove);
    EXPECT_FALSE(std::filesystem::exists(dir.File("hosts")));
}

// The removal stages its copy beside the hosts file, as every rewrite does: the temporary
// folder plays no part, and nothing is left beside the file either.
TEST_F(SectionRemoval, NeedsNoTemporaryFolderAndLeavesNothingBesideTheFile) {
    WriteBytes(dir.File("hosts"), "a\n" + Section());
    SystemPaths paths = dir.Paths();
    paths.tempDir = dir.File("missing/");
    EXPECT_EQ(HostsSectionRemoval::Remove(paths, FileSystem::Default(), store, nullptr).result,
              HostsSectionRemoval::Result::Removed);
    EXPECT_EQ(Hosts(), "a\n");
    for (const auto& entry : std::filesystem::directory_iterator(dir.Path())) {
        const std::string name = entry.path().filename().string();
        EXPECT_TRUE(name == "hosts" || name == "tmp") << name;
    }
}

// A read-only hosts file loses its section as it would to a rewrite, and stays read-only.
TEST_F(SectionRemoval, AReadOnlyHostsFileLosesItsSectionAndStaysReadOnly) {
    WriteBytes(dir.File("hosts"), "a\n" + Section());
    ASSERT_EQ(::chmod(dir.File("hosts").c_str(), 0444), 0);
    EXPECT_EQ(Remove(), HostsSectionRemoval::Result::Removed);
    EXPECT_EQ(Hosts(), "a\n");
    struct stat st {};
    ASSERT_EQ(::stat(dir.File("hosts").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0444u);
}

// What the removal says when the file cannot be read or replaced, and that the file is
// then as it was.
TEST_F(SectionRemoval, AFileThatCannotBeReadOrReplacedStaysAsItWas) {
    const std::string content = "a\n" + Section();
    struct Case {
        const char* what;
        void (*arrange)(test::FaultyFileSystem& files, const std::string& hosts);
        RewriteOutcome failure;
    };
    const Case cases[] = {
        {"unreadable",
         [](test::FaultyFileSystem& files, const std::string& hosts) {
             files.FailOpen([hosts](const std::string& path) { return path == hosts; });
         },
         RewriteOutcome::CopyFailed},
        {"neither renamed over nor written in place",
         [](test::FaultyFileSystem& files, const std::string&) {
             files.FailRename();
             files.FailOverwriteInPlace();
         },
         RewriteOutcome::ReplaceFailed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WriteBytes(dir.File("hosts"), content);
        test::FaultyFileSystem files;
        c.arrange(files, dir.File("hosts"));
        const HostsSectionRemoval::Outcome outcome = HostsSectionRemoval::Remove(dir.Paths(), files, store, nullptr);
        EXPECT_EQ(outcome.result, HostsSectionRemoval::Result::Failed);
        EXPECT_EQ(outcome.failure, ChangeFailure::Rewrite(c.failure));
        EXPECT_EQ(Hosts(), content);
    }
}

// The purge is a change like any other: while another window or command holds the change
// lock it touches nothing, or it could undo half of that change.
TEST_F(SectionRemoval, WhileAnotherChangeHoldsTheLockNothingIsTouched) {
    const std::string content = "a\n" + Section();
    WriteBytes(dir.File("hosts"), content);
    const ino_t before = InodeOf(dir.File("hosts"));
    store.locked = true;
    const HostsSectionRemoval::Outcome outcome =
        HostsSectionRemoval::Remove(dir.Paths(), FileSystem::Default(), store, nullptr);
    EXPECT_EQ(outcome.result, HostsSectionRemoval::Result::Failed);
    EXPECT_EQ(outcome.failure, ChangeFailure::Busy());
    EXPECT_EQ(Hosts(), content);
    EXPECT_EQ(InodeOf(dir.File("hosts")), before);
    EXPECT_TRUE(TempDirEmpty());

    store.locked = false;
    EXPECT_EQ(Remove(), HostsSectionRemoval::Result::Removed);
    EXPECT_EQ(Hosts(), "a\n");
}

// Taking the section out lifts every block in it: a network stored as blocked that a
// locked block holds now refuses it, as it refuses an unblock, and nothing is touched.
// The package's purge and the uninstall override the locks.
TEST_F(SectionRemoval, ALockedBlockRefusesItUnlessTheLocksAreOverridden) {
    const std::int64_t now = test::ZoneClock::Utc(2026, 12, 15, 16, 30);
    const test::ZoneClock clock(test::ZoneClock::kUtc, now);
    BlockLocks locks(store.Schedule(), clock);
    struct Case {
        const char* what;
        bool locked;
        std::int64_t until;
        bool facebookBlocked;  // as stored
        bool heeded;
        HostsSectionRemoval::Result result;
    };
    const Case cases[] = {
        {"LockedAndBlocked", true, now + 3600, true, true, HostsSectionRemoval::Result::Locked},
        {"LocksOverridden", true, now + 3600, true, false, HostsSectionRemoval::Result::Removed},
        {"TheLockHasEnded", true, now, true, true, HostsSectionRemoval::Result::Removed},
        {"NotLocked", false, now + 3600, true, true, HostsSectionRemoval::Result::Removed},
        {"LockedButNotBlockedYet", true, now + 3600, false, true, HostsSectionRemoval::Result::Removed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto stored = std::make_unique<NetworkModel>();
        stored->InitCatalogue();
        stored->builtinStatus[stored->FindBuiltin("Facebook")] = c.facebookBlocked ? 1 : 0;
        store.stored = stored.get();
        ScheduleEntry timed;
        timed.networks = {"Twitter", "Facebook"};
        timed.until = c.until;
        timed.locked = c.locked;
        timed.created = now - 3600;
        store.schedule.entries.clear();
        ASSERT_EQ(store.schedule.AddScheduleEntry(timed), StoreOutcome::Saved);
        const std::string content = "a\n" + Section();
        WriteBytes(dir.File("hosts"), content);
        const ino_t before = InodeOf(dir.File("hosts"));

        const HostsSectionRemoval::Outcome outcome =
            HostsSectionRemoval::Remove(dir.Paths(), FileSystem::Default(), store, c.heeded ? &locks : nullptr);
        EXPECT_EQ(outcome.result, c.result);
        EXPECT_TRUE(TempDirEmpty());
        if (c.result == HostsSectionRemoval::Result::Locked) {
            ASSERT_TRUE(outcome.lock);
            EXPECT_EQ(outcome.lock->network, "Facebook");
            EXPECT_EQ(outcome.lock->untilText, "Tue 2026-12-15 17:30");
            EXPECT_EQ(Hosts(), content);
            EXPECT_EQ(InodeOf(dir.File("hosts")), before);
        } else {
            EXPECT_FALSE(outcome.lock);
            EXPECT_EQ(Hosts(), "a\n");
        }
        store.stored = nullptr;
    }
    // Without a section there is nothing to lift, and nothing to refuse.
    WriteBytes(dir.File("hosts"), "a\n");
    auto stored = std::make_unique<NetworkModel>();
    stored->InitCatalogue();
    stored->builtinStatus[stored->FindBuiltin("Facebook")] = 1;
    store.stored = stored.get();
    EXPECT_EQ(HostsSectionRemoval::Remove(dir.Paths(), FileSystem::Default(), store, &locks).result,
              HostsSectionRemoval::Result::NothingToRemove);
    store.stored = nullptr;
}

}  // namespace
}  // namespace hushline
