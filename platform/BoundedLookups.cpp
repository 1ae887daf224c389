// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/BoundedLookups.h"

#include <algorithm>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>

namespace hushline {

namespace {

// Shared with the threads, which may outlive the call when a lookup hangs.
struct Work {
    Work(std::size_t items, BoundedLookups::Ask lookup) : count(items), ask(std::move(lookup)), answers(items) {}
    const std::size_t count;
    const BoundedLookups::Ask ask;
    std::mutex mutex;
    std::condition_variable finished;
    std::size_t next = 0;
    std::size_t done = 0;
    std::vector<SystemResolver::Answer> answers;
};

void Serve(const std::shared_ptr<Work>& work) {
    while (true) {
        std::size_t index = 0;
        {
            const std::lock_guard<std::mutex> lock(work->mutex);
            if (work->next >= work->count) return;
            index = work->next++;
        }
        SystemResolver::Answer answer = work->ask(index);
        const std::lock_guard<std::mutex> lock(work->mutex);
        work->answers[index] = std::move(answer);
        if (++work->done == work->count) work->finished.notify_all();
    }
}

}  // namespace

std::vector<SystemResolver::Answer> BoundedLookups::Run(std::size_t count, std::size_t threads, Ask ask,
                                                        std::chrono::milliseconds bound) {
    if (count == 0) return {};
    auto work = std::make_shared<Work>(count, std::move(ask));
    std::vector<std::thread> started;
    for (std::size_t i = 0; i < std::min(std::max<std::size_t>(threads, 1), count); ++i) {
        try {
            started.emplace_back(Serve, work);
        } catch (const std::system_error&) {
            break;
        }
    }
    if (started.empty()) Serve(work);
    std::unique_lock<std::mutex> lock(work->mutex);
    const bool all = work->finished.wait_for(lock, bound, [&] { return work->done == work->count; });
    std::vector<SystemResolver::Answer> answers = work->answers;
    lock.unlock();
    // Threads still in a hung lookup are left to end by themselves; they hold what they use.
    for (std::thread& thread : started) {
        if (all) {
            thread.join();
        } else {
            thread.detach();
        }
    }
    return answers;
}

}  // namespace hushline
