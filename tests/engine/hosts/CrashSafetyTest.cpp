// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>
#include <algorithm>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/hosts/HostsRewrite.h"
#include "engine/hosts/HostsSectionRemoval.h"
#include "engine/networks/MemoryNetworkRows.h"
#include "engine/networks/NetworkModel.h"
#include "engine/networks/StatusRefresh.h"
#include "platform/FileSystem.h"
#include "tests/support/FakeNetworkStore.h"
#include "tests/support/FaultyFileSystem.h"
#include "tests/support/FileBytes.h"
#include "tests/support/TempDir.h"

namespace hushline {
namespace {

// A hosts file of the size people keep when they also use ad-block lists.
std::string RealisticHosts() {
    std::string text = "127.0.0.1 localhost\n::1 localhost ip6-localhost ip6-loopback\n\n";
    for (int i = 0; i < 5000; ++i)
        text += "0.0.0.0 ads" + std::to_string(i) + ".tracker-network-" + std::to_string(i % 97) + ".example\n";
    return text;
}

// Runs one rewrite that blocks every network; used in the child and for the expected result.
bool RewriteEverything(const SystemPaths& paths, FileSystem& files = FileSystem::Default()) {
    auto model = std::make_unique<NetworkModel>();
    model->InitCatalogue();
    for (int j = 0; j < 20; ++j)
        model->AddCustom(("Custom" + std::to_string(j)).c_str(), ("site" + std::to_string(j) + ".example").c_str(), 0);
    MemoryNetworkRows list;
    RefreshStatusList(list, *model);
    std::vector<NetworkRow> rows = NetworkRow::TakeAll(list);
    for (NetworkRow& row : rows) row.pending = kStatusBlocked;
    test::FakeNetworkStore store;
    HostsRewrite rewrite(files, store, paths, LineEnding::Lf);
    return rewrite.ApplyBlocking(rows, *model, StatusSaving::Store) == RewriteOutcome::Written;
}

// Whatever killed runs left beside the hosts file or in the temporary folder, the next
// rewrite takes away.
void ExpectTheNextRewriteCleansUp(const test::TempDir& dir, const std::string& after) {
    const SystemPaths paths = dir.Paths();
    ASSERT_TRUE(RewriteEverything(paths));
    EXPECT_EQ(test::ReadBytes(paths.hostsFile), after);
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir.Path())) names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"hosts", "tmp"}));
    EXPECT_TRUE(std::filesystem::is_empty(paths.tempDir));
}

// A change killed at each step of the replacement: up to the rename the hosts file is the
// old one, from the rename on the new one, and never anything in between. `change` runs
// in a child on the file system that kills it.
void ExpectAKillAtEachStepLeavesTheOldOrTheNewFile(const test::TempDir& dir, const std::string& before,
                                                    const std::string& after, const std::string& rewritten,
                                                    const std::function<bool(FileSystem&)>& change) {
    using Step = test::FaultyFileSystem::Step;
    const struct {
        const char* what;
        Step step;
        bool replaced;
    } cases[] = {
        {"after the staging write", Step::StagingWritten, false},
        {"after the staging copy's sync", Step::StagingSynced, false},
        {"right before the rename", Step::Renaming, false},
        {"right after the rename", Step::Renamed, true},
        {"after the folder's sync", Step::DirectorySynced, true},
    };
    const SystemPaths paths = dir.Paths();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        test::WriteBytes(paths.hostsFile, before);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            test::FaultyFileSystem files;
            files.OnStep([&c](Step step) {
                if (step == c.step) kill(getpid(), SIGKILL);
            });
            _exit(change(files) ? 0 : 1);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the change never reached the step";
        const std::string now = test::ReadBytes(paths.hostsFile);
        EXPECT_EQ(now == after, c.replaced) << now.size() << " bytes";
        EXPECT_TRUE(now == before || now == after) << now.size() << " bytes";
        ExpectTheNextRewriteCleansUp(dir, rewritten);
    }
}

// The rewrite and the section removal replace the hosts file the same way: killed at any
// step, the file has its whole old content or its whole new one.
TEST(CrashSafety, ARewriteKilledAtEachStepLeavesTheOldOrTheNewFileWhole) {
    test::TempDir dir;
    const SystemPaths paths = dir.Paths();
    const std::string without = RealisticHosts();
    test::WriteBytes(paths.hostsFile, without);
    ASSERT_TRUE(RewriteEverything(paths));
    const std::string with = test::ReadBytes(paths.hostsFile);
    ASSERT_NE(with, without);
    {
        SCOPED_TRACE("the rewrite");
        ExpectAKillAtEachStepLeavesTheOldOrTheNewFile(dir, without, with, with, [&](FileSystem& files) {
            return RewriteEverything(paths, files);
        });
    }
    {
        SCOPED_TRACE("the section removal");
        ExpectAKillAtEachStepLeavesTheOldOrTheNewFile(dir, with, without, with, [&](FileSystem& files) {
            test::FakeNetworkStore store;
            return HostsSectionRemoval::Remove(paths, files, store, nullptr).result ==
                   HostsSectionRemoval::Result::Removed;
        });
    }
}

// A rewrite killed at a random moment leaves the hosts file either as it was or as the
// rewrite makes it, never empty or cut. Where the kills land depends on the machine's
// load; the steps above make sure of each side.
TEST(CrashSafety, AKilledRewriteLeavesTheOldOrTheNewFileWhole) {
    test::TempDir dir;
    const SystemPaths paths = dir.Paths();
    const std::string before = RealisticHosts();
    test::WriteBytes(paths.hostsFile, before);
    // One undisturbed run gives the new content and how long a rewrite takes here, so
    // that the kills spread over the whole of it (and a little past its end).
    const auto start = std::chrono::steady_clock::now();
    ASSERT_TRUE(RewriteEverything(paths));
    const auto took = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start);
    const std::string after = test::ReadBytes(paths.hostsFile);
    ASSERT_NE(after, before);

    std::mt19937 random(20261215);
    std::uniform_int_distribution<long> delayMicros(0, took.count() * 3 / 2 + 1000);
    int sawOld = 0;
    int sawNew = 0;
    for (int trial = 0; trial < 200; ++trial) {
        test::WriteBytes(paths.hostsFile, before);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) _exit(RewriteEverything(paths) ? 0 : 1);
        usleep(static_cast<useconds_t>(delayMicros(random)));
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        const std::string now = test::ReadBytes(paths.hostsFile);
        ASSERT_TRUE(now == before || now == after) << "trial " << trial << ": " << now.size() << " bytes";
        (now == before ? sawOld : sawNew) += 1;
    }
    RecordProperty("killed_before_rename", sawOld);
    RecordProperty("killed_after_rename", sawNew);
    ExpectTheNextRewriteCleansUp(dir, after);
}

}  // namespace
}  // namespace hushline
