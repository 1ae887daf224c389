// SPDX-License-Identifier: GPL-3.0-or-later
// The watcher of files that other windows and commands change, on its own: one look per
// burst of events once it has settled, a replaced file still watched afterwards, and a
// change seen while its owner was busy looked at once the owner is ready.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEventLoop>

#include <chrono>
#include <cstdio>
#include <functional>
#include <string>

#include "tests/support/FileBytes.h"
#include "tests/support/TempDir.h"
#include "ui/main/StoredStateWatcher.h"

namespace hushline::ui {
namespace {

using hushline::test::TempDir;
using hushline::test::WriteBytes;

// Serves the event loop for a while, or until `done` holds.
void Serve(std::chrono::milliseconds time, const std::function<bool()>& done = [] { return false; }) {
    const auto deadline = std::chrono::steady_clock::now() + time;
    while (!done() && std::chrono::steady_clock::now() < deadline)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

constexpr auto kSettled = std::chrono::milliseconds(StoredStateWatcher::kSettleMilliseconds * 4);

class Watcher : public ::testing::Test {
protected:
    void SetUp() override {
        WriteBytes(dir.File("settings.db"), "a");
        WriteBytes(dir.File("hosts"), "127.0.0.1 localhost\n");
        watcher = std::make_unique<StoredStateWatcher>(
            std::vector<std::string>{dir.File("settings.db"), dir.File("hosts")}, [this] { return ready; },
            [this] { ++looks; });
    }

    TempDir dir;
    bool ready = true;
    int looks = 0;
    std::unique_ptr<StoredStateWatcher> watcher;
};

TEST_F(Watcher, ABurstOfChangesGivesOneLookOnceItHasSettled) {
    for (int i = 0; i < 5; ++i) WriteBytes(dir.File("settings.db"), "change " + std::to_string(i));
    Serve(std::chrono::milliseconds(StoredStateWatcher::kSettleMilliseconds / 2));
    EXPECT_EQ(looks, 0) << "not before the burst has settled";
    Serve(kSettled, [&] { return looks > 0; });
    Serve(kSettled);
    EXPECT_EQ(looks, 1);
}

TEST_F(Watcher, AFileReplacedByARenameIsStillWatchedAfterwards) {
    for (int round = 1; round <= 2; ++round) {
        WriteBytes(dir.File("hosts.new"), "127.0.0.1 localhost\n# round " + std::to_string(round) + "\n");
        ASSERT_EQ(std::rename(dir.File("hosts.new").c_str(), dir.File("hosts").c_str()), 0);
        Serve(kSettled * 2, [&] { return looks >= round; });
        EXPECT_EQ(looks, round);
    }
    // A change of the replaced file's content in place is seen too.
    WriteBytes(dir.File("hosts"), "127.0.0.1 localhost\n# in place\n");
    Serve(kSettled * 2, [&] { return looks >= 3; });
    EXPECT_EQ(looks, 3);
}

TEST_F(Watcher, AChangeSeenWhileTheOwnerIsBusyWaitsForIt) {
    watcher->LookIfPending();
    Serve(kSettled);
    EXPECT_EQ(looks, 0) << "nothing changed: nothing to look at";

    ready = false;
    WriteBytes(dir.File("settings.db"), "changed elsewhere");
    Serve(kSettled);
    EXPECT_EQ(looks, 0);

    ready = true;
    watcher->LookIfPending();
    Serve(kSettled, [&] { return looks > 0; });
    EXPECT_EQ(looks, 1);
    watcher->LookIfPending();
    Serve(kSettled);
    EXPECT_EQ(looks, 1) << "looked at once only";
}

}  // namespace
}  // namespace hushline::ui
