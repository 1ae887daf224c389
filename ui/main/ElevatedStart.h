// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <memory>
#include <optional>

namespace hushline {
class FileSystem;
}

namespace hushline::ui {

struct MainWindowSeams;

// The first thing the window's program does: started without administrator rights, it
// starts itself again through pkexec and ends with that copy's status. The status to end
// with when this process is done (the elevated copy ran, the prompt was cancelled, or the
// rights cannot be had and the message was shown); empty when the window starts here.
// The copy is given no arguments.
std::optional<int> ElevateBeforeStart();

// What the window needs while it runs with administrator rights for someone: the
// launcher, the report files and the Save dialog of that person. Holds them for the
// window's lifetime.
class CallingUserSeams {
public:
    // Empty when this process does not run as root for another user.
    static std::unique_ptr<CallingUserSeams> ForThisProcess();
    virtual ~CallingUserSeams() = default;
    // Points the seams' launcher, report files and Save dialog at this person's.
    virtual void Apply(MainWindowSeams& seams) = 0;
};

}  // namespace hushline::ui
