// SPDX-License-Identifier: GPL-3.0-or-later
// Lookups run a few at a time on threads of their own, each answer at its item's place,
// and a lookup that hangs past the bound leaves only its own item unanswered.
// CTest label: threads
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/BoundedLookups.h"

namespace hushline {
namespace {

using namespace std::chrono_literals;

// What the lookups of one run share with the test; they may outlive the run.
struct Shared {
    std::atomic<int> running{0};
    std::atomic<int> mostAtOnce{0};
    std::vector<std::atomic<int>> asked = std::vector<std::atomic<int>>(64);
    std::mutex mutex;
    std::condition_variable released;
    bool release = false;
};

SystemResolver::Answer AnswerFor(std::size_t index) {
    return {true, {IpAddress::V4({192, 0, 2, static_cast<std::uint8_t>(index)})}};
}

TEST(BoundedLookups, EveryItemIsAskedOnceWithAtMostTheThreadsGivenAndAnsweredInItsPlace) {
    for (const std::size_t threads : {std::size_t{0}, std::size_t{1}, std::size_t{8}, std::size_t{100}}) {
        auto shared = std::make_shared<Shared>();
        const std::vector<SystemResolver::Answer> answers = BoundedLookups::Run(
            50, threads,
            [shared](std::size_t index) {
                const int now = ++shared->running;
                int most = shared->mostAtOnce;
                while (now > most && !shared->mostAtOnce.compare_exchange_weak(most, now)) {
                }
                ++shared->asked[index];
                std::this_thread::sleep_for(1ms);
                --shared->running;
                return AnswerFor(index);
            },
            10s);
        ASSERT_EQ(answers.size(), 50u);
        for (std::size_t index = 0; index < answers.size(); ++index) {
            EXPECT_TRUE(answers[index].answered) << index;
            EXPECT_EQ(answers[index].addresses, AnswerFor(index).addresses) << index;
            EXPECT_EQ(shared->asked[index], 1) << index;
        }
        EXPECT_LE(shared->mostAtOnce, static_cast<int>(std::max<std::size_t>(threads, 1))) << threads;
    }
    EXPECT_TRUE(BoundedLookups::Run(0, 8, AnswerFor, 1s).empty());
}

TEST(BoundedLookups, ALookupThatHangsLeavesOnlyItsItemUnansweredWhenTheBoundRunsOut) {
    auto shared = std::make_shared<Shared>();
    const auto start = std::chrono::steady_clock::now();
    const std::vector<SystemResolver::Answer> answers = BoundedLookups::Run(
        6, 3,
        [shared](std::size_t index) {
            if (index == 2) {
                std::unique_lock<std::mutex> lock(shared->mutex);
                shared->released.wait(lock, [&] { return shared->release; });
            }
            return AnswerFor(index);
        },
        300ms);
    const auto took = std::chrono::steady_clock::now() - start;
    ASSERT_EQ(answers.size(), 6u);
    for (std::size_t index = 0; index < answers.size(); ++index)
        EXPECT_EQ(answers[index].answered, index != 2) << index;
    EXPECT_TRUE(answers[2].addresses.empty());
    // It waited for its bound, not for the lookup (the margin is for a loaded machine).
    EXPECT_GE(took, 300ms);
    EXPECT_LT(took, 5s);
    // The hung lookup ends later by itself, on what it shares.
    {
        const std::lock_guard<std::mutex> lock(shared->mutex);
        shared->release = true;
    }
    shared->released.notify_all();
}

}  // namespace
}  // namespace hushline
