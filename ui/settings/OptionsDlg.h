// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFont>

#include <string>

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

// The options dialog: switches that change how Hushline works on this machine, each with
// a sentence saying what it does. Now the guard: on and off through the engine's front door
// (the systemd units the command line's "guard on" and "guard off" switch), the outcome
// shown. Where no unit can be switched (systemd does not run the machine, the window's
// files are not the system's, or this is Windows), the switch is greyed and the dialog says
// what to run instead, in the words the command line prints.
class OptionsDlg : public ShadedDialog {
    Q_OBJECT

public:
    // `commandLine` runs hushline-cli on the window's files, for what to run instead.
    // messages may be null: then the dialog shows real message boxes.
    OptionsDlg(Actions& actions, std::string commandLine, MessageOwner* messages = nullptr, QWidget* parent = nullptr);
    ~OptionsDlg() override;

    int DoModal();
    bool OnInitDialog();

    void OnGuardSwitched(bool on);
    void OnClose();

private:
    void DoDataExchange();
    // The switch as the units are now, and what to run where none can be switched.
    void ShowGuard();

    Actions& m_actions;
    std::string m_commandLine;
    WindowMessageOwner m_messages;
    QFont m_headingFont;

    QLabel* m_lblHeading = nullptr;
    QLabel* m_lblGuardNote = nullptr;
    QCheckBox* m_chkGuard = nullptr;
    QPlainTextEdit* m_edtHint = nullptr;
    CxShadeButton* m_btnClose = nullptr;
};

}  // namespace hushline::ui
