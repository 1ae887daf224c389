// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/settings/OptionsDlg.h"

#include <QCheckBox>
#include <QLabel>
#include <QPlainTextEdit>

#include <memory>

#include "engine/Actions.h"
#include "engine/MessageTexts.h"
#include "engine/OutcomeMessages.h"
#include "engine/outputs/ServiceHints.h"
#include "engine/connections/ConnectionCloser.h"
#include "res/ResourceIds.h"
#include "ui/controls/CxShadeButton.h"
#include "ui/controls/ListSetUp.h"
#include "ui/main/DialogWorker.h"
#include "ui/main/WaitCursor.h"
#include "ui/main/WindowMessages.h"
#include "ui/main/WindowTexts.h"

namespace hushline::ui {

namespace {

constexpr ShadeButtonSetUp kButtons[] = {
    {res::kIdOptionsClose, "MS Shell Dlg", 12, 600, kOptionsCloseTip, ShadeVerticalBump, res::kIconCancel,
     res::kIconCancelDisabled, res::kIconCancelHover, 8},
};

constexpr int kTransparentLabels[] = {res::kIdOptionsHeading, res::kIdGuardNote, res::kIdConnectionsNote,
                                      res::kIdBrowsersNote};

// What a switch being made turns off: the other switches too, since each change takes the
// one change lock, and Close, since the result comes back to this dialog.
constexpr int kControlsOffWhileSwitching[] = {res::kIdGuardSwitch, res::kIdConnectionsSwitch, res::kIdBrowsersSwitch,
                                              res::kIdOptionsClose};

void SetSwitch(QCheckBox& box, bool checked, bool enabled) {
    const QSignalBlocker quiet(&box);
    box.setChecked(checked);
    box.setEnabled(enabled);
}

}  // namespace

OptionsDlg::OptionsDlg(Actions& actions, DialogWorker& worker, std::string commandLine, MessageOwner* messages,
                       QWidget* parent)
    : ShadedDialog(parent),
      m_actions(actions),
      m_worker(worker),
      m_commandLine(std::move(commandLine)),
      m_messages(this, messages) {
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    setObjectName(QStringLiteral("dialog%1").arg(res::kDialogOptions));
    BuildFromTemplate(res::kDialogOptions, Frame::FixedSize);
    DoDataExchange();
    DrawTransparent(kTransparentLabels);
    connect(m_chkGuard, &QCheckBox::toggled, this, &OptionsDlg::OnGuardSwitched);
    connect(m_chkConnections, &QCheckBox::toggled, this, &OptionsDlg::OnConnectionsSwitched);
    connect(m_chkBrowsers, &QCheckBox::toggled, this, &OptionsDlg::OnBrowsersSwitched);
    connect(m_btnClose, &CxShadeButton::clicked, this, &OptionsDlg::OnClose);
}

OptionsDlg::~OptionsDlg() = default;

void OptionsDlg::DoDataExchange() {
    Bind(m_lblHeading, res::kIdOptionsHeading);
    Bind(m_lblGuardNote, res::kIdGuardNote);
    Bind(m_lblConnectionsNote, res::kIdConnectionsNote);
    Bind(m_lblBrowsersNote, res::kIdBrowsersNote);
    Bind(m_chkGuard, res::kIdGuardSwitch);
    Bind(m_chkConnections, res::kIdConnectionsSwitch);
    Bind(m_chkBrowsers, res::kIdBrowsersSwitch);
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
    const std::pair<QLabel*, std::string> notes[] = {
        {m_lblGuardNote, kGuardNote},
        {m_lblConnectionsNote, ConnectionsNoteText(ConnectionCloser::kFenceTime.count())},
        {m_lblBrowsersNote, kBrowsersNote},
    };
    for (const auto& [label, text] : notes) {
        label->setWordWrap(true);
        label->setText(QString::fromStdString(text));
    }
    SetUpButtons(kButtons);
    // Nothing here to press with Enter but Close.
    m_btnClose->SetDefault(true);
    GuardState guard;
    std::optional<bool> connections;
    BrowserPolicyChange::State browsers;
    {
        // Reads only: the units, settings.db and the policy files, each at once.
        const WaitCursor waiting;
        guard = ReadGuard(m_actions, m_commandLine);
        connections = m_actions.ConnectionClosingIsOn();
        browsers = m_actions.BrowsersStatus();
    }
    ShowGuard(guard);
    ShowConnections(connections);
    ShowBrowsers(browsers);
    // Said once, however many switches it greys.
    if (!connections || (browsers.managed && !browsers.readable))
        WindowMessages::Show(m_messages, OutcomeMessages::ForOptionRead(false));
    m_btnClose->setFocus();
    return true;
}

OptionsDlg::GuardState OptionsDlg::ReadGuard(Actions& actions, const std::string& commandLine) {
    GuardState guard;
    switch (actions.GuardCanSwitch()) {
        case HostsGuard::Switch::Done: guard.on = actions.GuardIsOn(); break;
        case HostsGuard::Switch::NoSystemd:
            guard.hint = std::string(kMessageGuardNoSystemd) + ' ' + ServiceHints::GuardWithoutSystemd(commandLine);
            break;
        case HostsGuard::Switch::Unmanaged:
        case HostsGuard::Switch::Failed: guard.hint = ServiceHints::GuardElsewhere(commandLine); break;
    }
    return guard;
}

void OptionsDlg::ShowGuard(const GuardState& guard) {
    SetSwitch(*m_chkGuard, guard.on, guard.hint.empty());
    m_guardHint = guard.hint;
    ShowHint();
}

void OptionsDlg::ShowConnections(std::optional<bool> on) {
    SetSwitch(*m_chkConnections, on.value_or(false), on.has_value());
}

void OptionsDlg::ShowBrowsers(const BrowserPolicyChange::State& state) {
    SetSwitch(*m_chkBrowsers, state.managed && state.readable && state.on, state.managed && state.readable);
    m_bBrowsersUnmanaged = !state.managed;
    ShowHint();
}

void OptionsDlg::ShowHint() {
    // The browsers' reason first: it is one line, right below their switch, and the
    // guard's lines may need scrolling.
    std::string hint = m_bBrowsersUnmanaged ? kBrowsersUnmanagedNote : "";
    if (!hint.empty() && !m_guardHint.empty()) hint += "\n\n";
    hint += m_guardHint;
    m_edtHint->setPlainText(QString::fromStdString(hint));
    m_edtHint->setVisible(!hint.empty());
}

void OptionsDlg::RunSwitch(QCheckBox& box, bool on, std::function<void(Actions&)> work,
                           std::function<void()> finished) {
    if (m_worker.Run(*this, kControlsOffWhileSwitching, std::move(work), std::move(finished))) return;
    // Nothing was switched: the box shows what holds, as it did.
    const QSignalBlocker quiet(&box);
    box.setChecked(!on);
}

void OptionsDlg::OnGuardSwitched(bool on) {
    struct Result {
        HostsGuard::Switch outcome = HostsGuard::Switch::Done;
        GuardState now;
    };
    auto result = std::make_shared<Result>();
    RunSwitch(
        *m_chkGuard, on,
        [result, on, commandLine = m_commandLine](Actions& actions) {
            result->outcome = on ? actions.GuardOn() : actions.GuardOff();
            result->now = ReadGuard(actions, commandLine);
        },
        [this, result] {
            WindowMessages::Show(m_messages, OutcomeMessages::ForGuardSwitch(result->outcome));
            // The switch shows what the units say now, whatever came of it.
            ShowGuard(result->now);
        });
}

void OptionsDlg::OnConnectionsSwitched(bool on) {
    struct Result {
        ChangeFailure stored;
        std::optional<bool> now;
    };
    auto result = std::make_shared<Result>();
    RunSwitch(
        *m_chkConnections, on,
        [result, on](Actions& actions) {
            result->stored = actions.SwitchConnectionClosing(on);
            result->now = actions.ConnectionClosingIsOn();
        },
        [this, result] {
            WindowMessages::Show(m_messages, OutcomeMessages::ForOptionSwitch(result->stored));
            ShowConnections(result->now);
        });
}

void OptionsDlg::OnBrowsersSwitched(bool on) {
    struct Result {
        BrowserPolicyChange::Outcome outcome;
        BrowserPolicyChange::State now;
    };
    auto result = std::make_shared<Result>();
    RunSwitch(
        *m_chkBrowsers, on,
        [result, on](Actions& actions) {
            result->outcome = on ? actions.BrowsersOn() : actions.BrowsersOff();
            result->now = actions.BrowsersStatus();
        },
        [this, result, on] {
            // The confirmation too: a Firefox that is open follows only from its next start.
            WindowMessages::Show(m_messages, OutcomeMessages::ForBrowsers(result->outcome, on));
            // A refused switch goes back.
            ShowBrowsers(result->now);
        });
}

void OptionsDlg::OnClose() { done(QDialog::Accepted); }

void OptionsDlg::reject() {
    if (m_worker.RefusesClose(m_messages)) return;
    ShadedDialog::reject();
}

}  // namespace hushline::ui
