// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Random.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <cstring>

namespace hushline {

namespace {
// The classic linear congruential generator of the C run-time library, kept in one atomic
// word so that the worker and the user-interface thread can draw at the same time.
std::atomic<std::uint32_t> g_state{1};

constexpr std::uint32_t kMultiplier = 214013u;
constexpr std::uint32_t kIncrement = 2531011u;

std::uint32_t Step(std::uint32_t state) { return state * kMultiplier + kIncrement; }

template <class Value>
Value Output(std::uint32_t state) {
    return static_cast<Value>((state >> 16) & 0x7FFF);
}

// A long run is drawn in kLanes interleaved sequences, each kLanes steps at a time, so that
// the compiler can compute them side by side; the values come out in the sequence's order.
constexpr std::size_t kLanes = 8;

// kLanes steps in one: state * multiplier + increment.
struct LaneStep {
    std::uint32_t multiplier = 1;
    std::uint32_t increment = 0;
};
constexpr LaneStep MakeLaneStep() {
    LaneStep step;
    for (std::size_t i = 0; i < kLanes; ++i) {
        step.multiplier *= kMultiplier;
        step.increment = step.increment * kMultiplier + kIncrement;
    }
    return step;
}
constexpr LaneStep kLaneStep = MakeLaneStep();

#if defined(__GNUC__)
// The lanes as one vector of the compiler's, so that it steps them in the widest registers
// the target has, whatever the target.
using LaneVector = std::uint32_t __attribute__((vector_size(kLanes * sizeof(std::uint32_t))));

template <class Value>
void Store(const LaneVector& lanes, Value* out) {
    const LaneVector values = (lanes >> 16) & 0x7FFFu;
    if constexpr (sizeof(Value) == sizeof(std::uint16_t)) {
        using Narrow = std::uint16_t __attribute__((vector_size(kLanes * sizeof(std::uint16_t))));
        const Narrow narrow = __builtin_convertvector(values, Narrow);
        std::memcpy(out, &narrow, sizeof narrow);
    } else {
        std::memcpy(out, &values, sizeof values);
    }
}

void StepLanes(LaneVector& lanes) { lanes = lanes * kLaneStep.multiplier + kLaneStep.increment; }
#else
using LaneVector = std::array<std::uint32_t, kLanes>;

template <class Value>
void Store(const LaneVector& lanes, Value* out) {
    for (std::size_t j = 0; j < kLanes; ++j) out[j] = Output<Value>(lanes[j]);
}

void StepLanes(LaneVector& lanes) {
    for (std::uint32_t& lane : lanes) lane = lane * kLaneStep.multiplier + kLaneStep.increment;
}
#endif

// Writes the `count` values that follow `state` and returns the state after the last.
template <class Value>
std::uint32_t Draw(std::uint32_t state, Value* values, std::size_t count) {
    std::size_t done = 0;
    if (count >= 2 * kLanes) {
        LaneVector lanes{};
        for (std::size_t j = 0; j < kLanes; ++j) lanes[j] = state = Step(state);
        const std::size_t blocks = count / kLanes;
        for (std::size_t block = 0; block + 1 < blocks; ++block) {
            Store(lanes, values + block * kLanes);
            StepLanes(lanes);
        }
        Store(lanes, values + (blocks - 1) * kLanes);
        state = lanes[kLanes - 1];
        done = blocks * kLanes;
    }
    for (; done < count; ++done) {
        state = Step(state);
        values[done] = Output<Value>(state);
    }
    return state;
}

template <class Value>
void FillWith(Value* values, std::size_t count) {
    if (count == 0) return;
    std::uint32_t current = g_state.load(std::memory_order_relaxed);
    for (;;) {
        const std::uint32_t next = Draw(current, values, count);
        if (g_state.compare_exchange_weak(current, next, std::memory_order_relaxed)) return;
    }
}
}  // namespace

void Random::Seed(unsigned int seed) { g_state.store(seed, std::memory_order_relaxed); }

int Random::Next() {
    std::uint32_t current = g_state.load(std::memory_order_relaxed);
    std::uint32_t next = 0;
    do {
        next = Step(current);
    } while (!g_state.compare_exchange_weak(current, next, std::memory_order_relaxed));
    return Output<int>(next);
}

void Random::Fill(int* values, std::size_t count) { FillWith(values, count); }

void Random::Fill(std::uint16_t* values, std::size_t count) { FillWith(values, count); }

}  // namespace hushline
