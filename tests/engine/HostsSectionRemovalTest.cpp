// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "engine/HostsSection.h"
#include "engine/HostsSectionRemoval.h"
#include "platform/FileSystem.h"
#include "tests/support/FakeNetworkStore.h"
#include "tests/support/FileBytes.h"
#include "tests/support/TempDir.h"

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
    HostsSectionRemoval::Outcome Remove() {
        return HostsSectionRemoval::Remove(dir.Paths(), FileSystem::Default(), store);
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
        EXPECT_EQ(Remove(), HostsSectionRemoval::Outcome::Removed) << c.label;
        EXPECT_EQ(Hosts(), c.before) << c.label;
        EXPECT_TRUE(TempDirEmpty()) << c.label;
    }
}

TEST_F(SectionRemoval, KeepsWhatFollowsASectionAndRemovesEverySection) {
    WriteBytes(dir.File("hosts"), "a\n" + Section() + "\nb\n" + Section());
    EXPECT_EQ(Remove(), HostsSectionRemoval::Outcome::Removed);
    // The line break the rewrite wrote before each section goes with it, and lines that
    // others put after a section keep their place.
    EXPECT_EQ(Hosts(), "a\nb\n");

    WriteBytes(dir.File("hosts"), "a\n" + Section() + "\n# added later\n");
    EXPECT_EQ(Remove(), HostsSectionRemoval::Outcome::Removed);
    EXPECT_EQ(Hosts(), "a\n# added later\n");
}

TEST_F(SectionRemoval, AFileWithoutASectionIsNotWrittenAtAll) {
    for (const std::string& content : {std::string("127.0.0.1 localhost\n"), std::string("x"), std::string()}) {
        WriteBytes(dir.File("hosts"), content);
        const ino_t before = InodeOf(dir.File("hosts"));
        EXPECT_EQ(Remove(), HostsSectionRemoval::Outcome::NothingToRemove);
        EXPECT_EQ(Hosts(), content);
        EXPECT_EQ(InodeOf(dir.File("hosts")), before) << "not even replaced by the same bytes";
        EXPECT_TRUE(TempDirEmpty());
    }
}

TEST_F(SectionRemoval, AMissingHostsFileHasNothingToRemove) {
    EXPECT_EQ(Remove(), HostsSectionRemoval::Outcome::NothingToRemove);
    EXPECT_FALSE(std::filesystem::exists(dir.File("hosts")));
}

TEST_F(SectionRemoval, WithoutATemporaryFolderTheFileStaysAsItWas) {
    const std::string content = "a\n" + Section();
    WriteBytes(dir.File("hosts"), content);
    SystemPaths paths = dir.Paths();
    paths.tempDir = dir.File("missing/");
    EXPECT_EQ(HostsSectionRemoval::Remove(paths, FileSystem::Default(), store),
              HostsSectionRemoval::Outcome::CopyFailed);
    EXPECT_EQ(Hosts(), content);
}

// The purge is a change like any other: while another window or command holds the change
// lock it touches nothing, or it could undo half of that change.
TEST_F(SectionRemoval, WhileAnotherChangeHoldsTheLockNothingIsTouched) {
    const std::string content = "a\n" + Section();
    WriteBytes(dir.File("hosts"), content);
    const ino_t before = InodeOf(dir.File("hosts"));
    store.locked = true;
    EXPECT_EQ(Remove(), HostsSectionRemoval::Outcome::Busy);
    EXPECT_EQ(Hosts(), content);
    EXPECT_EQ(InodeOf(dir.File("hosts")), before);
    EXPECT_TRUE(TempDirEmpty());

    store.locked = false;
    EXPECT_EQ(Remove(), HostsSectionRemoval::Outcome::Removed);
    EXPECT_EQ(Hosts(), "a\n");
}

}  // namespace
}  // namespace hushline
