// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/Clock.h"

namespace hushline {

// The machine's clock in the time zone the process runs in (TZ, else the system's zone).
// Safe to call from any thread.
class SystemClock final : public Clock {
public:
    std::int64_t Now() const override;
    bool ToLocal(std::int64_t instant, LocalTime& local) const override;
};

}  // namespace hushline
