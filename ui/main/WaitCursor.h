// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QGuiApplication>

namespace hushline::ui {

// The wait cursor for as long as the object lives: shown while the window's own thread
// waits for settings.db (a lock or a busy database), so that a pause has a sign.
class WaitCursor {
public:
    WaitCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QGuiApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

// A change of settings.db on this thread, which may wait for a lock or a busy database.
template <class Change>
auto WithWaitCursor(Change change) {
    const WaitCursor waiting;
    return change();
}

}  // namespace hushline::ui
