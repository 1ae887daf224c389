// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/settings/OptionsDlg.h"

#include <QCheckBox>
#include <QLabel>
#include <QPlainTextEdit>

#include "engine/Actions.h"
#include "engine/MessageTexts.h"
#include "engine/OutcomeMessages.h"
#include "engine/ServiceHints.h"
#include "res/ResourceIds.h"
#include "ui/controls/CxShadeButton.h"
#include "ui/controls/ListSetUp.h"
#include "ui/main/WaitCursor.h"
#include "ui/main/WindowMessages.h"
#include "ui/main/WindowTexts.h"

namespace hushline::ui {

namespace {

constexpr ShadeButtonSetUp kButtons[] = {
    {res::kIdOptionsClose, "MS Shell Dlg", 12, 600, kOptionsCloseTip, ShadeVerticalBump, res::kIconCancel,
     res::kIconCancelDisabled, res::kIconCancelHover, 8},
};

constexpr int kTransparentLabels[] = {res::kIdOptionsHeading, res::kIdGuardNote};

}  // namespace

OptionsDlg::OptionsDlg(Actions& actions, std::string commandLine, MessageOwner* messages, QWidget* parent)
    : ShadedDialog(parent), m_actions(actions), m_commandLine(std::move(commandLine)), m_messages(this, messages) {
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    setObjectName(QStringLiteral("dialog%1").arg(res::kDialogOptions));
    BuildFromTemplate(res::kDialogOptions, Frame::FixedSize);
    DoDataExchange();
    DrawTransparent(kTransparentLabels);
    connect(m_chkGuard, &QCheckBox::toggled, this, &OptionsDlg::OnGuardSwitched);
    connect(m_btnClose, &CxShadeButton::clicked, this, &OptionsDlg::OnClose);
}

OptionsDlg::~OptionsDlg() = default;

void OptionsDlg::DoDataExchange() {
    Bind(m_lblHeading, res::kIdOptionsHeading);
    Bind(m_lblGuardNote, res::kIdGuardNote);
    Bind(m_chkGuard, res::kIdGuardSwitch);
    Bind(m_edtHint, res::kIdOptionsHint);
    Bind(m_btnClose, res::kIdOptionsClose);
}

int OptionsDlg::DoModal() {
    OnInitDialog();
    return exec();
}

bool OptionsDlg::OnInitDialog() {
    m_headingFont = ListSetUp::DialogFont(12, QFont::Bold, "Tahoma");
    m_lblHeading->setFont(m_headingFont);
    m_lblGuardNote->setWordWrap(true);
    m_lblGuardNote->setText(QString::fromUtf8(kGuardNote));
    SetUpButtons(kButtons);
    // Nothing here to press with Enter but Close.
    m_btnClose->SetDefault(true);
    ShowGuard();
    m_btnClose->setFocus();
    return true;
}

void OptionsDlg::ShowGuard() {
    std::string hint;
    bool isOn = false;
    {
        const WaitCursor waiting;
        switch (m_actions.GuardCanSwitch()) {
            case HostsGuard::Switch::Done: isOn = m_actions.GuardIsOn(); break;
            case HostsGuard::Switch::NoSystemd:
                hint = std::string(kMessageGuardNoSystemd) + ' ' + ServiceHints::GuardWithoutSystemd(m_commandLine);
                break;
            case HostsGuard::Switch::Unmanaged:
            case HostsGuard::Switch::Failed: hint = ServiceHints::GuardElsewhere(m_commandLine); break;
        }
    }
    const QSignalBlocker quiet(m_chkGuard);
    m_chkGuard->setChecked(isOn);
    m_chkGuard->setEnabled(hint.empty());
    m_edtHint->setPlainText(QString::fromStdString(hint));
    m_edtHint->setVisible(!hint.empty());
}

void OptionsDlg::OnGuardSwitched(bool on) {
    const HostsGuard::Switch outcome = WithWaitCursor([&] { return on ? m_actions.GuardOn() : m_actions.GuardOff(); });
    WindowMessages::Show(m_messages, OutcomeMessages::ForGuardSwitch(outcome));
    // The switch shows what the units say now, whatever came of it.
    ShowGuard();
}

void OptionsDlg::OnClose() { done(QDialog::Accepted); }

}  // namespace hushline::ui
