// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPointer>
#include <QWidget>

#include <functional>
#include <span>
#include <vector>

namespace hushline {
class Actions;
class MessageOwner;
}  // namespace hushline

namespace hushline::ui {

class ChangeRunner;

// The main window's worker as the dialogs it opens reach it. A dialog's change that may
// rewrite the hosts file or the browsers' policies, close connections or run systemctl
// waits on files, name servers and programs: it runs on the worker, with the worker's own
// front door, so that the window keeps answering. Meanwhile the window is busy (no other
// change starts), its commands are off and so are the dialog's; the result is shown once,
// on the window's thread. User-interface thread only, but for the work itself.
class DialogWorker {
public:
    using Work = std::function<void(Actions& actions)>;

    // `windowCommands`: the window's controls a change turns off until it is over.
    DialogWorker(ChangeRunner& runner, Actions& workerActions, QWidget& window, std::span<const int> windowCommands);

    // Whether a change runs, the window's own or a dialog's.
    bool IsBusy() const;
    // For a dialog asked to close: true, after the window's message that a change is in
    // progress, while one runs.
    bool RefusesClose(MessageOwner& messages) const;
    // Starts `work` on the worker. The window's commands and those of `dialog`'s
    // `controls` that are enabled now are disabled until the work has returned; then they
    // come back (the focus to the one that had it) and `finished` runs, on this thread,
    // unless the dialog is gone by then. False, with neither run and nothing changed, while
    // a change runs or when no thread could be started.
    bool Run(QWidget& dialog, std::span<const int> controls, Work work, std::function<void()> finished);

private:
    // Disables those of `ids` on `owner` that are enabled, and adds them to `disabled`.
    static void DisableEnabled(const QWidget& owner, std::span<const int> ids,
                               std::vector<QPointer<QWidget>>& disabled);

    ChangeRunner& m_runner;
    Actions& m_actions;
    QWidget& m_window;
    std::vector<int> m_windowCommands;
};

}  // namespace hushline::ui
