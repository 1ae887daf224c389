// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Random.h"

#include <atomic>
#include <cstdint>

namespace hushline {

namespace {
// The classic linear congruential generator of the C run-time library, kept in one atomic
// word so that the worker and the user-interface thread can draw at the same time.
std::atomic<std::uint32_t> g_state{1};
}  // namespace

void Random::Seed(unsigned int seed) { g_state.store(seed, std::memory_order_relaxed); }

int Random::Next() {
    std::uint32_t current = g_state.load(std::memory_order_relaxed);
    std::uint32_t next = 0;
    do {
        next = current * 214013u + 2531011u;
    } while (!g_state.compare_exchange_weak(current, next, std::memory_order_relaxed));
    return static_cast<int>((next >> 16) & 0x7FFF);
}

void Random::Fill(int* values, std::size_t count) {
    if (count == 0) return;
    std::uint32_t current = g_state.load(std::memory_order_relaxed);
    for (;;) {
        std::uint32_t state = current;
        for (std::size_t i = 0; i < count; ++i) {
            state = state * 214013u + 2531011u;
            values[i] = static_cast<int>((state >> 16) & 0x7FFF);
        }
        if (g_state.compare_exchange_weak(current, state, std::memory_order_relaxed)) return;
    }
}

}  // namespace hushline
