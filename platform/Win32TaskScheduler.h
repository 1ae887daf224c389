// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <mutex>
#include <string>

#include "platform/TaskScheduler.h"

namespace hushline {

// Windows' Task Scheduler through its COM interface (taskschd, Windows only). Each call
// connects on its own and lets go before it returns, so an object may live long; safe to
// call from any thread (the window's and its worker share one). Registering a task that
// runs as SYSTEM takes administrator rights, which the scheduler checks.
class Win32TaskScheduler final : public TaskScheduler {
public:
    bool Available() override;
    bool Register(const std::string& name, const std::string& definition) override;
    bool Remove(const std::string& name) override;
    bool Exists(const std::string& name) override;
    std::string LastError() const override;

private:
    // Keeps what the system says of `result`; false for convenience.
    bool Failed(long result);

    mutable std::mutex m_mutex;
    std::string m_lastError;
};

}  // namespace hushline
