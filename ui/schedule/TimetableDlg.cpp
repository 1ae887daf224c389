// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/schedule/TimetableDlg.h"

#include <QCheckBox>
#include <QListWidget>
#include <QTimeEdit>

#include <algorithm>
#include <memory>

#include "engine/Actions.h"
#include "engine/schedule/LocalCalendar.h"
#include "engine/MessageTexts.h"
#include "engine/OutcomeMessages.h"
#include "engine/schedule/ScheduleArguments.h"
#include "engine/outputs/ScheduleListing.h"
#include "engine/outputs/ServiceHints.h"
#include "engine/networks/TextUtil.h"
#include "res/ResourceIds.h"
#include "ui/controls/CEnhancedListCtrl.h"
#include "ui/controls/CxShadeButton.h"
#include "ui/controls/ListSetUp.h"
#include "ui/main/DialogWorker.h"
#include "ui/main/WaitCursor.h"
#include "ui/main/WindowMessages.h"
#include "ui/main/WindowTexts.h"

namespace hushline::ui {

namespace {

constexpr int kHeaderHeight = 26;
constexpr int kImageSize = 20;

constexpr ShadeButtonSetUp kButtons[] = {
    {res::kIdRemoveEntry, "Tahoma", 12, 600, kRemoveEntryTip, ShadeDiagonal, 0, 0, 0, 0},
    {res::kIdAddEntry, nullptr, 0, 0, kAddEntryTip, ShadeVerticalBump, res::kIconAdd, res::kIconAddDisabled,
     res::kIconAddHover, 8},
    {res::kIdTimetableClose, nullptr, 0, 0, kTimetableCloseTip, ShadeVerticalBump, res::kIconCancel,
     res::kIconCancelDisabled, res::kIconCancelHover, 8},
};

// What a change being made turns off: the commands, since each change takes the one
// change lock, and Close, since the result comes back to this dialog.
constexpr int kCommandsOffWhileChanging[] = {res::kIdAddEntry, res::kIdRemoveEntry, res::kIdTimetableClose};

constexpr int kTransparentLabels[] = {res::kIdEntriesNote, res::kIdDaysLabel, res::kIdFromLabel, res::kIdToLabel,
                                      res::kIdWindowNote, res::kIdEntryNetworksLabel};

// The days' check boxes in reading order, Monday first, and each one's weekday bit
// (bit 0 Sunday).
constexpr int kDayBits[] = {1 << 1, 1 << 2, 1 << 3, 1 << 4, 1 << 5, 1 << 6, 1 << 0};

QString ToQt(const std::string& text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

int MinuteOf(const QTimeEdit& edit) { return edit.time().hour() * 60 + edit.time().minute(); }

}  // namespace

TimetableDlg::TimetableDlg(Actions& actions, DialogWorker& worker, std::vector<std::string> networks,
                           const std::vector<std::string>& checked, std::string commandLine, MessageOwner* messages,
                           QWidget* parent)
    : ShadedDialog(parent),
      m_actions(actions),
      m_worker(worker),
      m_networks(std::move(networks)),
      m_commandLine(std::move(commandLine)),
      m_messages(this, messages) {
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    setObjectName(QStringLiteral("dialog%1").arg(res::kDialogTimetable));
    BuildFromTemplate(res::kDialogTimetable, Frame::FixedSize);
    DoDataExchange();
    DrawTransparent(kTransparentLabels);
    for (const std::string& name : m_networks) {
        auto* item = new QListWidgetItem(ToQt(name), m_lstNetworks);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        const bool on = std::any_of(checked.begin(), checked.end(),
                                    [&](const std::string& other) { return EqualsNoCase(other, name); });
        item->setCheckState(on ? Qt::Checked : Qt::Unchecked);
    }
    connect(m_btnAdd, &CxShadeButton::clicked, this, &TimetableDlg::OnAdd);
    connect(m_btnRemove, &CxShadeButton::clicked, this, &TimetableDlg::OnRemove);
    connect(m_btnClose, &CxShadeButton::clicked, this, &TimetableDlg::OnClose);
    connect(m_chkAllNetworks, &QCheckBox::toggled, this, &TimetableDlg::OnAllNetworks);
}

TimetableDlg::~TimetableDlg() = default;

void TimetableDlg::DoDataExchange() {
    Bind(m_list, res::kIdEntryList);
    Bind(m_btnRemove, res::kIdRemoveEntry);
    Bind(m_btnAdd, res::kIdAddEntry);
    Bind(m_btnClose, res::kIdTimetableClose);
    Bind(m_edtFrom, res::kIdFromTime);
    Bind(m_edtTo, res::kIdToTime);
    Bind(m_chkLocked, res::kIdEntryLocked);
    Bind(m_chkAllNetworks, res::kIdEntryAllNetworks);
    Bind(m_lstNetworks, res::kIdEntryNetworks);
}

int TimetableDlg::DoModal() {
    OnInitDialog();
    return exec();
}

bool TimetableDlg::OnInitDialog() {
    SetUpList();
    SetUpButtons(kButtons);
    // Enter adds the entry the fields describe.
    m_btnAdd->SetDefault(true);
    // A school's day as the first suggestion.
    for (int day = 0; day < 5; ++day)
        if (auto* box = qobject_cast<QCheckBox*>(Control(res::kIdMonday + day))) box->setChecked(true);
    m_edtFrom->setTime(QTime(8, 0));
    m_edtTo->setTime(QTime(15, 30));
    OnAllNetworks(m_chkAllNetworks->isChecked());
    FillEntries();
    return true;
}

void TimetableDlg::SetUpList() {
    ListSetUp setUp;
    setUp.columns = {{"ID", 48}, {"When", 160}, {"Lock", 50}, {"Social Networks", 170}, {"Next Change", 190}};
    setUp.textSortColumns = {kColumnWhen, kColumnLock, kColumnNetworks, kColumnNext};
    setUp.headerHeight = kHeaderHeight;
    setUp.imageSize = kImageSize;
    setUp.tip = kEntryListTip;
    setUp.ApplyTo(*m_list);
    m_list->SetSortKind(kColumnId, CEnhancedListCtrl::kSortInteger);
}

bool TimetableDlg::FillEntries() {
    std::vector<ScheduleChange::Listed> listed;
    const ReadOutcome read = WithWaitCursor([&] { return m_actions.ListSchedule(listed); });
    m_list->DeleteAllRows();
    if (read != ReadOutcome::Read) {
        WindowMessages::Show(m_messages, OutcomeMessages::ForRead(read));
        return false;
    }
    const LocalCalendar calendar(m_actions.GetClock());
    const CEnhancedListCtrl::BatchedChanges batch(*m_list);
    for (const ScheduleChange::Listed& item : listed) {
        const ScheduleListing listing = ScheduleListing::Of(item, calendar);
        const int row = m_list->InsertItem(m_list->RowCount(), listing.id);
        m_list->SetCell(row, kColumnWhen, listing.when);
        m_list->SetCell(row, kColumnLock, listing.locked ? kListedLocked : "");
        m_list->SetCell(row, kColumnNetworks, listing.networks);
        m_list->SetCell(row, kColumnNext, listing.next);
        m_list->SetRowColors(row, kColorBlack, kColorWhite);
    }
    return true;
}

void TimetableDlg::OnAllNetworks(bool all) { m_lstNetworks->setEnabled(!all); }

bool TimetableDlg::EntryOfFields(ScheduleEntry& entry) {
    entry = ScheduleEntry();
    for (int day = 0; day < 7; ++day) {
        const auto* box = qobject_cast<QCheckBox*>(Control(res::kIdMonday + day));
        if (box != nullptr && box->isChecked()) entry.days |= kDayBits[day];
    }
    entry.startMinute = MinuteOf(*m_edtFrom);
    entry.endMinute = ScheduleArguments::EndMinute(MinuteOf(*m_edtTo));
    entry.locked = m_chkLocked->isChecked();
    entry.allNetworks = m_chkAllNetworks->isChecked();
    if (!entry.allNetworks) {
        for (int row = 0; row < m_lstNetworks->count(); ++row)
            if (m_lstNetworks->item(row)->checkState() == Qt::Checked)
                entry.networks.push_back(m_networks[static_cast<std::size_t>(row)]);
    }
    const char* refusal = nullptr;
    if (entry.days == 0) refusal = kMessageNoDays;
    else if (entry.startMinute == entry.endMinute) refusal = kMessageSameTimes;
    else if (!entry.allNetworks && entry.networks.empty())
        refusal = kMessageNoNetworks;
    if (refusal == nullptr && entry.IsValidWeekly()) return true;
    m_messages.ShowMessage(refusal != nullptr ? refusal : kMessageSameTimes, MessageIcon::Warning);
    return false;
}

void TimetableDlg::OnAdd() {
    ScheduleEntry entry;
    if (!EntryOfFields(entry)) return;
    auto outcome = std::make_shared<ScheduleOutcome>();
    m_worker.Run(
        *this, kCommandsOffWhileChanging,
        [outcome, entry](Actions& actions) { *outcome = actions.AddToSchedule(entry); },
        [this, outcome] { ShowAdded(*outcome); });
}

void TimetableDlg::ShowAdded(const ScheduleOutcome& outcome) {
    WindowMessages::Show(m_messages, OutcomeMessages::ForSchedule(outcome));
    if (!outcome.EntryStored()) return;
    m_bChanged = true;
    FillEntries();
    for (int row = 0; row < m_list->RowCount(); ++row) {
        if (m_list->Cell(row, kColumnId) != std::to_string(outcome.entry.id)) continue;
        m_list->setCurrentItem(m_list->topLevelItem(row));
        m_list->scrollToItem(m_list->topLevelItem(row));
    }
    // Where nothing runs the timetable by itself, what to run instead.
    const std::string hint = ServiceHints::Timer(outcome.timer, m_commandLine);
    if (!hint.empty()) m_messages.ShowMessage(hint, MessageIcon::Information);
}

void TimetableDlg::OnRemove() {
    const int row = m_list->FirstSelectedRow();
    if (row < 0) {
        m_messages.ShowMessage(kMessageNoEntrySelected, MessageIcon::Information);
        return;
    }
    const int id = std::stoi(m_list->Cell(row, kColumnId));
    auto outcome = std::make_shared<ScheduleOutcome>();
    m_worker.Run(
        *this, kCommandsOffWhileChanging,
        [outcome, id](Actions& actions) { *outcome = actions.RemoveFromSchedule(id); },
        [this, outcome, id] { ShowRemoved(*outcome, id); });
}

void TimetableDlg::ShowRemoved(ScheduleOutcome outcome, int id) {
    if (outcome.result == ScheduleOutcome::Result::UnknownEntry) outcome.entry.id = id;
    WindowMessages::Show(m_messages, OutcomeMessages::ForSchedule(outcome));
    if (outcome.result == ScheduleOutcome::Result::Done) m_bChanged = true;
    // Gone meanwhile or not: the list shows what is stored.
    FillEntries();
}

void TimetableDlg::OnClose() {
    if (m_worker.RefusesClose(m_messages)) return;
    done(m_bChanged ? QDialog::Accepted : QDialog::Rejected);
}

void TimetableDlg::reject() { OnClose(); }

}  // namespace hushline::ui
