/*
 * Defines the one flag shared by both threads, initially 0.
 */
#include "ui/main/BlockingBusy.h"

namespace hushline::ui {

std::atomic<int> g_bBlockingBusy{0};

}  // namespace hushline::ui
