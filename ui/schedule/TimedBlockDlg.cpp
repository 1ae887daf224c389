// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/schedule/TimedBlockDlg.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTimeEdit>

#include "engine/schedule/LocalCalendar.h"
#include "engine/schedule/ScheduleArguments.h"
#include "engine/schedule/TimedBlockEnd.h"
#include "platform/Clock.h"
#include "res/ResourceIds.h"
#include "ui/controls/CxShadeButton.h"
#include "ui/controls/ListSetUp.h"
#include "ui/main/WindowTexts.h"

namespace hushline::ui {

namespace {

constexpr int kChoices[] = {res::kIdTimed15Minutes, res::kIdTimed1Hour, res::kIdTimed2Hours, res::kIdTimed4Hours,
                            res::kIdTimedOther,     res::kIdTimedUntil};
constexpr int kFirstChoice = res::kIdTimed1Hour;

constexpr ShadeButtonSetUp kButtons[] = {
    {res::kIdTimedOk, "MS Shell Dlg", 12, 600, kTimedBlockOkTip, ShadeVerticalBump, res::kIconAdd,
     res::kIconAddDisabled, res::kIconAddHover, 8},
    {res::kIdTimedCancel, "MS Shell Dlg", 12, 600, kTimedBlockCancelTip, ShadeVerticalBump, res::kIconCancel,
     res::kIconCancelDisabled, res::kIconCancelHover, 8},
    {res::kIdTimed15Minutes, "Tahoma", 12, 600, "", ShadeDiagonal, 0, 0, 0, 0},
    {res::kIdTimed1Hour, "Tahoma", 12, 600, "", ShadeDiagonal, 0, 0, 0, 0},
    {res::kIdTimed2Hours, "Tahoma", 12, 600, "", ShadeDiagonal, 0, 0, 0, 0},
    {res::kIdTimed4Hours, "Tahoma", 12, 600, "", ShadeDiagonal, 0, 0, 0, 0},
    {res::kIdTimedOther, "Tahoma", 12, 600, "", ShadeDiagonal, 0, 0, 0, 0},
    {res::kIdTimedUntil, "Tahoma", 12, 600, "", ShadeDiagonal, 0, 0, 0, 0},
};

constexpr int kTransparentLabels[] = {res::kIdTimedHeading, res::kIdTimedForLabel, res::kIdTimedDurationNote,
                                      res::kIdTimedEnd};

std::string Joined(const std::vector<std::string>& names) {
    std::string text;
    for (const std::string& name : names) text += (text.empty() ? "" : ", ") + name;
    return text;
}

}  // namespace

TimedBlockDlg::TimedBlockDlg(const Clock& clock, std::vector<std::string> selected, MessageOwner* messages,
                             QWidget* parent)
    : ShadedDialog(parent), m_clock(clock), m_selected(std::move(selected)), m_messages(this, messages) {
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    setObjectName(QStringLiteral("dialog%1").arg(res::kDialogTimedBlock));
    BuildFromTemplate(res::kDialogTimedBlock, Frame::FixedSize);
    DoDataExchange();
    DrawTransparent(kTransparentLabels);
    connect(m_btnBlock, &CxShadeButton::clicked, this, &TimedBlockDlg::OnBlock);
    connect(m_btnCancel, &CxShadeButton::clicked, this, &TimedBlockDlg::OnCancel);
    for (const int id : kChoices) {
        if (auto* button = qobject_cast<CxShadeButton*>(Control(id)))
            connect(button, &CxShadeButton::clicked, this, [this, id] { Choose(id); });
    }
    // Typing a duration or picking a time chooses that way of ending.
    connect(m_edtDuration, &QLineEdit::textEdited, this, [this] { Choose(res::kIdTimedOther); });
    connect(m_edtUntilTime, &QTimeEdit::timeChanged, this, [this] { Choose(res::kIdTimedUntil); });
    connect(m_edtUntilDate, &QDateEdit::dateChanged, this, [this] { Choose(res::kIdTimedUntil); });
    connect(m_chkOnDate, &QCheckBox::toggled, this, [this](bool on) {
        m_edtUntilDate->setEnabled(on);
        Choose(res::kIdTimedUntil);
    });
    connect(m_chkLocked, &QCheckBox::toggled, this, &TimedBlockDlg::OnChoiceChanged);
}

TimedBlockDlg::~TimedBlockDlg() = default;

void TimedBlockDlg::DoDataExchange() {
    Bind(m_lblHeading, res::kIdTimedHeading);
    Bind(m_lblEnd, res::kIdTimedEnd);
    Bind(m_rdoSelected, res::kIdTimedSelected);
    Bind(m_rdoAll, res::kIdTimedAll);
    Bind(m_edtDuration, res::kIdTimedDuration);
    Bind(m_edtUntilTime, res::kIdTimedUntilTime);
    Bind(m_chkOnDate, res::kIdTimedOnDate);
    Bind(m_edtUntilDate, res::kIdTimedUntilDate);
    Bind(m_chkLocked, res::kIdTimedLocked);
    Bind(m_btnBlock, res::kIdTimedOk);
    Bind(m_btnCancel, res::kIdTimedCancel);
}

int TimedBlockDlg::DoModal() {
    OnInitDialog();
    return exec();
}

bool TimedBlockDlg::OnInitDialog() {
    m_headingFont = ListSetUp::DialogFont(12, QFont::Bold, "Tahoma");
    m_lblHeading->setFont(m_headingFont);
    SetUpButtons(kButtons);
    m_btnBlock->SetDefault(true);

    const bool anySelected = !m_selected.empty();
    m_rdoSelected->setText(QString::fromStdString(anySelected ? kTimedSelected + Joined(m_selected)
                                                              : std::string(kTimedNoneSelected)));
    m_rdoSelected->setEnabled(anySelected);
    (anySelected ? m_rdoSelected : m_rdoAll)->setChecked(true);

    // The time fields start at the next full hour after the next one, as the clock shows it.
    const LocalCalendar calendar(m_clock);
    const std::int64_t now = calendar.Now();
    int year = 0;
    int month = 0;
    int day = 0;
    LocalCalendar::CivilFromDays(calendar.DayOf(now), year, month, day);
    const std::int64_t hour = calendar.SecondOfDay(now) / 3600;
    {
        const QSignalBlocker timeQuiet(m_edtUntilTime);
        const QSignalBlocker dateQuiet(m_edtUntilDate);
        m_edtUntilTime->setTime(QTime(static_cast<int>((hour + 2) % 24), 0));
        m_edtUntilDate->setDate(QDate(year, month, day));
    }
    m_edtUntilDate->setEnabled(false);
    Choose(kFirstChoice);
    m_btnBlock->setFocus();
    return true;
}

void TimedBlockDlg::Choose(int buttonId) {
    m_nChosen = buttonId;
    if (auto* button = qobject_cast<CxShadeButton*>(Control(buttonId))) {
        if (button->GetCheck() != CxShadeButton::CheckState::Checked) button->SetCheck(CxShadeButton::CheckState::Checked);
    }
    OnChoiceChanged();
}

std::optional<std::int64_t> TimedBlockDlg::ChosenEnd(std::string& refusal) const {
    const LocalCalendar calendar(m_clock);
    TimedBlockEnd::End end;
    if (m_nChosen == res::kIdTimedOther) {
        const std::optional<std::int64_t> seconds =
            ScheduleArguments::ParseDuration(m_edtDuration->text().trimmed().toStdString());
        if (!seconds) {
            refusal = kMessageTimedBadDuration;
            return std::nullopt;
        }
        end = TimedBlockEnd::After(*seconds, calendar);
    } else if (m_nChosen == res::kIdTimedUntil) {
        ScheduleArguments::Until until;
        const QTime time = m_edtUntilTime->time();
        until.minute = time.hour() * 60 + time.minute();
        if (m_chkOnDate->isChecked()) {
            const QDate date = m_edtUntilDate->date();
            until.hasDate = true;
            until.year = date.year();
            until.month = date.month();
            until.day = date.day();
        }
        end = TimedBlockEnd::At(until, calendar);
    } else {
        std::size_t preset = 0;
        while (kChoices[preset] != m_nChosen && preset + 1 < std::size(kPresets)) ++preset;
        end = TimedBlockEnd::After(kPresets[preset], calendar);
    }
    switch (end.result) {
        case TimedBlockEnd::Result::Ends: return end.until;
        case TimedBlockEnd::Result::Passed: refusal = TimedEndPassedText(calendar.Describe(end.until)); break;
        case TimedBlockEnd::Result::TooFar: refusal = kMessageTimedTooFar; break;
    }
    return std::nullopt;
}

void TimedBlockDlg::OnChoiceChanged() {
    std::string refusal;
    const std::optional<std::int64_t> until = ChosenEnd(refusal);
    if (!until) {
        // A duration still being typed is not wrong yet.
        m_lblEnd->setText(m_nChosen == res::kIdTimedOther ? QString() : QString::fromStdString(refusal));
        return;
    }
    const std::string text = kTimedEnds + LocalCalendar(m_clock).Describe(*until) +
                             (m_chkLocked->isChecked() ? kTimedEndsLocked : kTimedEndsUnlocked);
    m_lblEnd->setText(QString::fromStdString(text));
}

void TimedBlockDlg::OnBlock() {
    std::string refusal;
    const std::optional<std::int64_t> until = ChosenEnd(refusal);
    if (!until) {
        m_messages.ShowMessage(refusal, MessageIcon::Warning);
        if (m_nChosen == res::kIdTimedOther) m_edtDuration->setFocus();
        return;
    }
    m_entry = ScheduleEntry();
    m_entry.allNetworks = m_rdoAll->isChecked() || m_selected.empty();
    if (!m_entry.allNetworks) m_entry.networks = m_selected;
    m_entry.until = *until;
    m_entry.locked = m_chkLocked->isChecked();
    done(QDialog::Accepted);
}

void TimedBlockDlg::OnCancel() { done(QDialog::Rejected); }

void TimedBlockDlg::accept() { OnBlock(); }

void TimedBlockDlg::reject() { OnCancel(); }

}  // namespace hushline::ui
