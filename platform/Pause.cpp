// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Pause.h"

#include <atomic>
#include <chrono>
#include <thread>

namespace hushline {

namespace {
// Negative means no override; atomic, so one thread may set it while another pauses.
std::atomic<int> g_overrideMs{-1};
}  // namespace

void Pause::Milliseconds(int ms) {
    const int override = g_overrideMs.load();
    // An override of 0 counts too and skips the sleep.
    const int wait = override >= 0 ? override : ms;
    if (wait > 0) std::this_thread::sleep_for(std::chrono::milliseconds(wait));
}

void Pause::OverrideDuration(int ms) { g_overrideMs.store(ms); }

}  // namespace hushline
