// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/main/CLoginDlg.h"

#include <QLabel>
#include <QLineEdit>

#include "engine/Actions.h"
#include "engine/OutcomeMessages.h"
#include "res/ResourceIds.h"
#include "ui/controls/CxShadeButton.h"
#include "ui/controls/ListSetUp.h"
#include "ui/main/WindowMessages.h"

namespace hushline::ui {

namespace {

constexpr ShadeButtonSetUp kButtons[] = {
    {res::kIdLogin, "MS Shell Dlg", 12, 600, "Click here to login & launch 'Hushline'", ShadeVerticalBump,
     res::kIconLogin, res::kIconLogin, res::kIconLoginHover, 8},
    {res::kIdLoginCancel, "MS Shell Dlg", 12, 600, "Click here to cancel the login operation", ShadeVerticalBump,
     res::kIconCancel, res::kIconCancelDisabled, res::kIconCancelHover, 8},
};

// The labels drawn straight onto the background.
constexpr int kTransparentLabels[] = {res::kIdLoginHeading, res::kIdLoginNote};

}  // namespace

CLoginDlg::CLoginDlg(QWidget* parent, const std::string& password, MessageOwner* messages)
    : ShadedDialog(parent), m_strPassword(password), m_messages(this, messages) {
    // A fixed frame with a caption and a close box, and no help button.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    BuildFromTemplate(res::kDialogLogin, Frame::FixedSize);
    // Binding looks the controls up by id, so it must follow the template build; the connects
    // below need the bound buttons.
    DoDataExchange();
    DrawTransparent(kTransparentLabels);
    connect(m_btnLogin, &CxShadeButton::clicked, this, &CLoginDlg::OnLogin);
    connect(m_btnCancel, &CxShadeButton::clicked, this, &CLoginDlg::OnCancel);
}

CLoginDlg::~CLoginDlg() = default;

void CLoginDlg::DoDataExchange() {
    Bind(m_lblHeading, res::kIdLoginHeading);
    Bind(m_btnLogin, res::kIdLogin);
    Bind(m_btnCancel, res::kIdLoginCancel);
    Bind(m_edtPassword, res::kIdLoginPassword);
}

int CLoginDlg::DoModal() {
    OnInitDialog();
    // Returns whatever code was given to done(): 1 from an accepted login, 2 from a cancel.
    return exec();
}

bool CLoginDlg::OnInitDialog() {
    m_headingFont = ListSetUp::DialogFont(17, QFont::Bold);
    m_lblHeading->setFont(m_headingFont);
    SetUpButtons(kButtons);
    // Enter in the edit presses Login.
    m_btnLogin->SetDefault(true);
    // The user can type the password at once, without clicking into the edit first.
    m_edtPassword->setFocus();
    return true;
}

void CLoginDlg::OnLogin() {
    // The typed text is converted to UTF-8 before it is compared with the copy taken at
    // construction.
    const bool accepted = Actions::LoginAccepts(m_strPassword, m_edtPassword->text().toStdString());
    WindowMessages::Show(m_messages, OutcomeMessages::ForLogin(accepted));
    // A refused entry leaves the dialog open with its text untouched, so the modal loop in DoModal
    // simply goes on.
    if (accepted) done(kIdOk);
}

void CLoginDlg::OnCancel() { done(kIdCancel); }

// QDialog::accept() would close with 1, the same value as kIdOk, without any password check.
// OnLogin closes through done(), so this override is not entered again.
void CLoginDlg::accept() { OnLogin(); }

// QDialog::reject() would end with 0, which is neither kIdOk nor kIdCancel; going through OnCancel
// makes Esc and the close box return 2 like the button.
void CLoginDlg::reject() { OnCancel(); }

}  // namespace hushline::ui
