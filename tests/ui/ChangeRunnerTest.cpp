// SPDX-License-Identifier: GPL-3.0-or-later
// CTest label: threads (the worker and the user-interface thread meet here; run under ThreadSanitizer)
// The main window's change runner on its own: work off the user-interface thread, its
// result handed back on it exactly once, even when a result's message box runs an event
// loop of its own or starts the next change.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>
#include <vector>

#include "ui/main/ChangeRunner.h"

namespace hushline::ui {
namespace {

// Serves the event loop until `done` holds, or a generous time has passed.
bool ServeUntil(const std::function<bool()>& done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!done() && std::chrono::steady_clock::now() < deadline)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    return done();
}

TEST(ChangeRunner, WorkRunsOnAWorkerAndItsResultComesBackOnThisThread) {
    ChangeRunner runner;
    EXPECT_FALSE(runner.IsBusy());
    runner.Begin();
    EXPECT_TRUE(runner.IsBusy());

    const std::thread::id ui = std::this_thread::get_id();
    std::thread::id workedOn;
    std::thread::id finishedOn;
    int result = 0;  // written by the work, read by the hand-back: no lock of the test's own
    int handedBack = 0;
    ASSERT_TRUE(runner.Run(
        [&] {
            workedOn = std::this_thread::get_id();
            result = 42;
        },
        [&] {
            finishedOn = std::this_thread::get_id();
            EXPECT_EQ(result, 42);
            ++handedBack;
            runner.End();
        }));
    EXPECT_EQ(handedBack, 0) << "never before the event loop hands it back";
    ASSERT_TRUE(ServeUntil([&] { return handedBack > 0; }));
    EXPECT_NE(workedOn, ui);
    EXPECT_EQ(finishedOn, ui);
    EXPECT_FALSE(runner.IsBusy());
    QCoreApplication::processEvents();
    EXPECT_EQ(handedBack, 1);
}

TEST(ChangeRunner, AResultThatRunsItsOwnEventLoopIsHandedBackOnceAndMayStartTheNext) {
    ChangeRunner runner;
    std::vector<int> handedBack;
    std::function<void()> second = [&] { handedBack.push_back(2); };
    ASSERT_TRUE(runner.Run([] {}, [&] {
        handedBack.push_back(1);
        // What a message box does: an event loop of its own, long enough for the poll to
        // come back here many times; meanwhile the next change starts.
        ASSERT_TRUE(runner.Run([] { std::this_thread::sleep_for(std::chrono::milliseconds(20)); }, second));
        QEventLoop box;
        QTimer::singleShot(100, &box, &QEventLoop::quit);
        box.exec();
    }));
    ASSERT_TRUE(ServeUntil([&] { return handedBack.size() >= 2; }));
    QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    EXPECT_EQ(handedBack, (std::vector<int>{1, 2}));
}

TEST(ChangeRunner, WaitingForAllJoinsTheWorkersAndHandsBackWhatIsLeft) {
    std::atomic<int> worked{0};
    int handedBack = 0;
    {
        ChangeRunner runner;
        for (int i = 0; i < 3; ++i) {
            ASSERT_TRUE(runner.Run(
                [&] {
                    std::this_thread::sleep_for(std::chrono::milliseconds(30));
                    ++worked;
                },
                [&] { ++handedBack; }));
        }
        runner.WaitForAll();
        EXPECT_EQ(worked.load(), 3);
        EXPECT_EQ(handedBack, 3);
        // Nothing is left for the runner's own end to hand back again.
        ASSERT_TRUE(runner.Run([&] { ++worked; }, [&] { ++handedBack; }));
    }
    EXPECT_EQ(worked.load(), 4) << "the runner's end waits for its worker";
    EXPECT_EQ(handedBack, 4) << "and hands its result back";
}

}  // namespace
}  // namespace hushline::ui
