// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFont>

#include <string>

#include "ui/controls/ShadedDialog.h"
#include "ui/main/WindowMessageOwner.h"

class QLabel;
class QLineEdit;

namespace hushline {
class MessageOwner;
}

namespace hushline::ui {

class CxShadeButton;

// The login gate: asks for the stored login password before the main window shows.
// "Login" (or Enter) closes it with kIdOk once the engine accepts the entry
// (Actions::LoginAccepts); a wrong entry is answered with a message and may be retried at once, any number
// of times. "Cancel", Esc and the close box close it with kIdCancel.
class CLoginDlg : public ShadedDialog {
    Q_OBJECT

public:
    static constexpr int kIdOk = 1;
    static constexpr int kIdCancel = 2;

    // messages may be null: then the gate shows real message boxes. The password is copied.
    CLoginDlg(QWidget* parent, const std::string& password, MessageOwner* messages = nullptr);
    ~CLoginDlg() override;

    // Initialises the dialog and runs it modally: kIdOk or kIdCancel.
    int DoModal();
    bool OnInitDialog();

    void OnLogin();
    void OnCancel();

protected:
    // Whatever asks to accept goes through the password check; Esc and the close box
    // arrive here as a rejection.
    void accept() override;
    void reject() override;

private:
    void DoDataExchange();

    std::string m_strPassword;
    QFont m_headingFont;
    WindowMessageOwner m_messages;

    QLabel* m_lblHeading = nullptr;
    CxShadeButton* m_btnLogin = nullptr;
    CxShadeButton* m_btnCancel = nullptr;
    QLineEdit* m_edtPassword = nullptr;
};

}  // namespace hushline::ui
