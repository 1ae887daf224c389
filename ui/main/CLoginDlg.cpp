// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/main/CLoginDlg.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPaintEvent>

#include <type_traits>

#include "engine/MessageTexts.h"
#include "engine/TextUtil.h"
#include "res/DialogTemplate.h"
#include "res/ResourceIds.h"
#include "ui/controls/CxShadeButton.h"
#include "ui/controls/DialogBuilder.h"
#include "ui/controls/DialogPainter.h"
#include "ui/controls/ShadeButtonSetUp.h"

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
    : QDialog(parent), m_strPassword(CutToBytes(password, kPasswordLimit)), m_messages(this, messages) {
    // A fixed frame with a caption and a close box, and no help button.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    if (const res::DialogTemplate* dialog = res::FindDialogTemplate(res::kDialogLogin)) {
        setWindowTitle(QString::fromUtf8(dialog->caption));
        const DialogBuilder builder(*dialog);
        builder.Build(*this);
        setFixedSize(builder.ClientSize());
    }
    DoDataExchange();
    for (int id : kTransparentLabels) {
        if (QWidget* label = Control(id)) DialogPainter::DrawTransparent(*label);
    }
    connect(m_btnLogin, &CxShadeButton::clicked, this, &CLoginDlg::OnLogin);
    connect(m_btnCancel, &CxShadeButton::clicked, this, &CLoginDlg::OnCancel);
}

CLoginDlg::~CLoginDlg() = default;

void CLoginDlg::DoDataExchange() {
    auto bind = [this](auto*& member, int id) { DialogBuilder::Bind(*this, member, id); };
    bind(m_lblHeading, res::kIdLoginHeading);
    bind(m_btnLogin, res::kIdLogin);
    bind(m_btnCancel, res::kIdLoginCancel);
    bind(m_edtPassword, res::kIdLoginPassword);
}

QWidget* CLoginDlg::Control(int id) const {
    return DialogBuilder::Control(*this, id);
}

int CLoginDlg::DoModal() {
    OnInitDialog();
    return exec();
}

bool CLoginDlg::OnInitDialog() {
    m_headingFont = QFont(QStringLiteral("MS Shell Dlg"));
    m_headingFont.setPixelSize(17);
    m_headingFont.setWeight(QFont::Bold);
    m_headingFont.setStyleStrategy(QFont::PreferAntialias);
    m_lblHeading->setFont(m_headingFont);
    SetUpButtons();
    // Enter in the edit presses Login.
    m_btnLogin->SetDefault(true);
    m_edtPassword->setFocus();
    return true;
}

void CLoginDlg::SetUpButtons() {
    for (const ShadeButtonSetUp& setUp : kButtons) {
        if (auto* button = qobject_cast<CxShadeButton*>(Control(setUp.id))) setUp.ApplyTo(*button);
    }
}

void CLoginDlg::paintEvent(QPaintEvent* event) { DialogPainter::Paint(*this, m_background, event->region()); }

void CLoginDlg::OnLogin() {
    // Compared as the bytes they are: letter case and blanks count. An entry longer than
    // the buffer is refused whole rather than cut, so that no longer text passes for the
    // password it begins with.
    const std::string entry = m_edtPassword->text().toStdString();
    if (entry.size() <= kPasswordLimit && entry == m_strPassword) {
        done(kIdOk);
        return;
    }
    m_messages.ShowMessage(kMessageWrongPassword, MessageIcon::Warning);
}

void CLoginDlg::OnCancel() { done(kIdCancel); }

void CLoginDlg::accept() { OnLogin(); }

void CLoginDlg::reject() { OnCancel(); }

void CLoginDlg::keyPressEvent(QKeyEvent* event) {
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (enter && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier && CxShadeButton::PressDefaultButton(*this))
        return;
    QDialog::keyPressEvent(event);
}

}  // namespace hushline::ui
