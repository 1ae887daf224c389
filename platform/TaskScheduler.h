// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

namespace hushline {

// The system's scheduler of programs as Windows' Task Scheduler keeps it: tasks in its
// root folder, each by name and each given whole by its XML definition. The real one is
// Win32TaskScheduler (Windows only); tests record what they are asked. Names and
// definitions are UTF-8.
class TaskScheduler {
public:
    virtual ~TaskScheduler() = default;

    // Whether the scheduler answers.
    virtual bool Available() = 0;
    // Makes the task from `definition`, replacing one of that name. The definition names
    // the account it runs as. True when the scheduler took it.
    virtual bool Register(const std::string& name, const std::string& definition) = 0;
    // Takes the task away; true also when there was none.
    virtual bool Remove(const std::string& name) = 0;
    // Whether a task of that name is there.
    virtual bool Exists(const std::string& name) = 0;
    // What the scheduler said of the last call that failed, as the system words it (UTF-8);
    // empty while none did.
    virtual std::string LastError() const = 0;
};

}  // namespace hushline
