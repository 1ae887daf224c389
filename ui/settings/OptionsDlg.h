// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFont>

#include <functional>
#include <optional>
#include <string>

#include "engine/browsers/BrowserPolicyChange.h"
#include "ui/controls/ShadedDialog.h"
#include "ui/main/WindowMessageOwner.h"

class QCheckBox;
class QLabel;
class QPlainTextEdit;

namespace hushline {
class Actions;
class MessageOwner;
}  // namespace hushline

namespace hushline::ui {

class CxShadeButton;
class DialogWorker;

// The options dialog: switches that change how Hushline works on this machine, each with
// a sentence saying what it does, read when the dialog opens and switched through the
// engine's front door on the main window's worker, the outcome shown and then the state
// that holds. The guard switches the systemd units the command line's "guard on" and
// "guard off" switch; where none can be switched (systemd does not run the machine, the
// window's files are not the system's, or this is Windows) it is greyed and the dialog
// says what to run instead, in the words the command line prints. Closing connections is
// the switch "connections on" and "connections off" store. The browsers option writes the
// browsers' policies, and is greyed, with the reason, where the window's hosts file is
// not the system's.
class OptionsDlg : public ShadedDialog {
    Q_OBJECT

public:
    // `actions` reads the switches on this thread, `worker` switches them. `commandLine`
    // runs hushline-cli on the window's files, for what to run instead. messages may be
    // null: then the dialog shows real message boxes.
    OptionsDlg(Actions& actions, DialogWorker& worker, std::string commandLine, MessageOwner* messages = nullptr,
               QWidget* parent = nullptr);
    ~OptionsDlg() override;

    int DoModal();
    bool OnInitDialog();

    void OnGuardSwitched(bool on);
    void OnConnectionsSwitched(bool on);
    void OnBrowsersSwitched(bool on);
    void OnClose();

protected:
    // Refused while a switch is being made: its result comes back to this dialog.
    void reject() override;

private:
    // The guard as the units are now: on, or what to run where none can be switched.
    struct GuardState {
        bool on = false;
        std::string hint;
    };
    static GuardState ReadGuard(Actions& actions, const std::string& commandLine);

    void DoDataExchange();
    void ShowGuard(const GuardState& guard);
    // Empty: settings.db could not be read, and the switch is greyed.
    void ShowConnections(std::optional<bool> on);
    void ShowBrowsers(const BrowserPolicyChange::State& state);
    // What to run instead of the guard, and why the browsers option is greyed.
    void ShowHint();
    // Starts `work` on the worker; when it cannot start, `box` goes back to how it was
    // before the user switched it to `on`.
    void RunSwitch(QCheckBox& box, bool on, std::function<void(Actions&)> work, std::function<void()> finished);

    Actions& m_actions;
    DialogWorker& m_worker;
    std::string m_commandLine;
    WindowMessageOwner m_messages;
    QFont m_headingFont;
    std::string m_guardHint;
    bool m_bBrowsersUnmanaged = false;

    QLabel* m_lblHeading = nullptr;
    QLabel* m_lblGuardNote = nullptr;
    QLabel* m_lblConnectionsNote = nullptr;
    QLabel* m_lblBrowsersNote = nullptr;
    QCheckBox* m_chkGuard = nullptr;
    QCheckBox* m_chkConnections = nullptr;
    QCheckBox* m_chkBrowsers = nullptr;
    QPlainTextEdit* m_edtHint = nullptr;
    CxShadeButton* m_btnClose = nullptr;
};

}  // namespace hushline::ui
