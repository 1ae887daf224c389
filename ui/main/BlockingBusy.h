#pragma once

#include <atomic>

namespace hushline::ui {

// 1 while a background worker applies a block change, else 0. Written only by the worker,
// read by the user-interface thread, hence atomic.
extern std::atomic<int> g_bBlockingBusy;

}  // namespace hushline::ui
