// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/main/CRavelinDlg.h"

#include <QAction>
#include <QCursor>
#include <QFrame>
#include <QLabel>
#include <QMenu>
#include <QTimer>

#include <algorithm>

#include "BuildSettings.h"
#include "engine/schedule/LocalCalendar.h"
#include "engine/MessageTexts.h"
#include "engine/networks/NetworkRows.h"
#include "engine/OutcomeMessages.h"
#include "engine/outputs/ReportWriter.h"
#include "engine/outputs/ServiceHints.h"
#include "engine/networks/StatusRefresh.h"
#include "platform/FileSystem.h"
#include "platform/Pause.h"
#ifdef _WIN32
#include "platform/SystemMenu.h"
#endif
#include "res/ResourceIds.h"
#include "res/StringTable.h"
#include "ui/controls/CEnhancedListCtrl.h"
#include "ui/controls/CHeaderCtrlEx.h"
#include "ui/controls/CStaticHyperLink.h"
#include "ui/controls/CxShadeButton.h"
#include "ui/controls/DialogBuilder.h"
#include "ui/controls/DialogPainter.h"
#include "ui/controls/LinkNotifyEvent.h"
#include "ui/controls/ListSetUp.h"
#include "ui/controls/Pictures.h"
#include "ui/main/CAboutDlg.h"
#include "ui/main/CLoginDlg.h"
#include "ui/main/DesktopLauncher.h"
#include "ui/main/FileChooser.h"
#include "ui/main/Launcher.h"
#include "ui/main/QtFileChooser.h"
#include "ui/main/ReportViewer.h"
#include "ui/main/StoredStateWatcher.h"
#include "ui/main/WaitCursor.h"
#include "ui/main/WindowMessages.h"
#include "ui/main/WindowTexts.h"
#include "ui/schedule/TimedBlockDlg.h"
#include "ui/schedule/TimetableDlg.h"
#include "ui/settings/OptionsDlg.h"

namespace hushline::ui {

namespace {

constexpr int kPauseBeforeWorker = 400;
constexpr int kRowsForNarrowStatus = 11;
constexpr int kStatusWidthNarrow = 345;
constexpr int kStatusWidthWide = 362;
constexpr int kNetworkHeaderHeight = 30;
constexpr int kNetworkIconSize = 24;
// The exit code of a run that the login gate ends.
constexpr int kLoginRefusedExitCode = 0;
// The exit code of a run as root that may not use its settings.db.
constexpr int kSettingsRefusedExitCode = 1;

constexpr const char* kHelpTip = "Get more Help on using Hushline";

// The command buttons, in the order they are set up.
constexpr ShadeButtonSetUp kButtons[] = {
    {res::kIdRefreshStatus, "MS Shell Dlg", 12, 600, "Refresh the current status of all Social Networks",
     ShadeVerticalBump, res::kIconRefreshStatus, res::kIconRefreshStatusDisabled, res::kIconRefreshStatusHover, 4},
    {res::kIdReport, nullptr, 0, 0, "Generate report of current social network status to HTML/CSV/XML/JSON file",
     ShadeVerticalBump, res::kIconReport, res::kIconReportDisabled, res::kIconReportHover, 8},
    {res::kIdSettings, nullptr, 0, 0, "Customize Social Network Blocking operations...", ShadeVerticalBump,
     res::kIconSettings, res::kIconSettingsDisabled, res::kIconSettingsHover, 8},
    {res::kIdRefresh, nullptr, 0, 0, "Refresh the Social Network Block list...", ShadeVerticalBump,
     res::kIconRefresh, res::kIconRefreshDisabled, res::kIconRefreshHover, 8},
    {res::kIdBlock, "Tahoma", 12, 600, "Block the selected Social Network now", ShadeDiagonal, 0, 0, 0, 0},
    {res::kIdUnblock, "Tahoma", 12, 600, "Unblock the selected Social Network now", ShadeDiagonal, 0, 0, 0, 0},
    {res::kIdBlockAll, "Tahoma", 12, 600, "Block all the above Social Networks now", ShadeDiagonal, 0, 0, 0, 0},
    {res::kIdUnblockAll, "Tahoma", 12, 600, "Unblock all the above Social Networks now", ShadeDiagonal, 0, 0, 0, 0},
    {res::kIdTimedBlock, "Tahoma", 12, 600, kTimedBlockTip, ShadeDiagonal, 0, 0, 0, 0},
    {res::kIdTimetable, nullptr, 0, 0, kTimetableTip, ShadeVerticalBump, res::kIconRefresh, res::kIconRefreshDisabled,
     res::kIconRefreshHover, 8},
};

// The commands a change disables, in this order, until it is over.
constexpr int kCommandsDisabledByChange[] = {res::kIdRefreshStatus, res::kIdRefresh,     res::kIdReport,
                                             res::kIdSettings,      res::kIdBlock,       res::kIdUnblock,
                                             res::kIdBlockAll,      res::kIdUnblockAll,  res::kIdTimedBlock,
                                             res::kIdTimetable};
// The ones it enables again; Report comes back first, and only when the list has rows.
// Block and Unblock come back with the next selection.
constexpr int kCommandsEnabledAfterChange[] = {res::kIdRefreshStatus, res::kIdSettings, res::kIdBlockAll,
                                               res::kIdUnblockAll,    res::kIdTimedBlock, res::kIdTimetable};

}  // namespace

// What the worker works on and hands back: copies, so that neither thread reaches into
// what the other uses.
struct CRavelinDlg::Job {
    bool reapply = false;
    std::vector<NetworkRow> rows;
    std::unique_ptr<NetworkModel> model;
    BlockOutcome outcome;
    // Locked: the network a locked block holds, and until when.
    std::optional<BlockLocks::Lock> refusal;
    // A timed block: the entry to store, and what came of it.
    std::optional<ScheduleEntry> timed;
    ScheduleOutcome scheduled;
};

CRavelinDlg::CRavelinDlg(std::unique_ptr<WindowServices> services, MainWindowSeams seams, QWidget* parent)
    : ShadedDialog(parent),
      m_pServices(std::move(services)),
      m_paths(m_pServices->Paths()),
      m_files(m_pServices->Files()),
      m_actions(m_pServices->WindowActions()),
      m_workerActions(m_pServices->WorkerActions()),
      m_pOwnLauncher(seams.launcher == nullptr ? std::make_unique<DesktopLauncher>() : nullptr),
      m_pLauncher(seams.launcher == nullptr ? m_pOwnLauncher.get() : seams.launcher),
      m_pOwnFileChooser(seams.fileChooser == nullptr ? std::make_unique<QtFileChooser>() : nullptr),
      m_pFileChooser(seams.fileChooser == nullptr ? m_pOwnFileChooser.get() : seams.fileChooser),
      m_loginDlgFactory(std::move(seams.loginDlgFactory)),
      m_endProcess(std::move(seams.endProcess)),
      m_reportFiles(seams.reportFiles == nullptr ? FileSystem::Default() : *seams.reportFiles),
      m_messages(this, seams.messages),
      m_pMessageSeam(seams.messages),
      m_appIcon(Pictures::IconFamily(res::kIconApplication)),
      m_settings(m_model, m_actions, seams.messages, this, m_pLauncher),
      m_runner(this),
      m_dialogWorker(m_runner, m_workerActions, *this, kCommandsDisabledByChange) {
    m_settings.ShareSortState(m_sortState);
    // The window and its controls, as the template describes them.
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint);
    setSizeGripEnabled(false);
    BuildFromTemplate(res::kDialogMain, Frame::Resizable);
    // The paint covers the whole client area; clearing it first would only flicker.
    DialogPainter::SuppressErase(*this);
    if (!m_loginDlgFactory) {
        // The gate's messages go where the window's go.
        m_loginDlgFactory = [messages = seams.messages](QWidget* owner, const std::string& password) {
            return std::make_unique<CLoginDlg>(owner, password, messages);
        };
    }
    if (!m_endProcess) m_endProcess = EndProcessNow;
    DoDataExchange();
    ConnectCommands();
}

CRavelinDlg::~CRavelinDlg() {
    // A worker still uses this window's store and paths: it must end before they go, and
    // its result is shown while the window's parts are all still there.
    m_runner.WaitForAll();
}

void CRavelinDlg::DoDataExchange() {
    Bind(m_btnRefreshStatus, res::kIdRefreshStatus);
    Bind(m_btnReport, res::kIdReport);
    Bind(m_btnSettings, res::kIdSettings);
    Bind(m_btnRefresh, res::kIdRefresh);
    Bind(m_btnBlock, res::kIdBlock);
    Bind(m_btnBlockAll, res::kIdBlockAll);
    Bind(m_btnUnblockAll, res::kIdUnblockAll);
    Bind(m_btnUnblock, res::kIdUnblock);
    Bind(m_list, res::kIdNetworkList);
    Bind(m_btnTimedBlock, res::kIdTimedBlock);
    Bind(m_btnTimetable, res::kIdTimetable);
    m_lnkHelp = DialogBuilder::SubclassLabel<CStaticHyperLink>(*this, res::kIdHelpLink);
    m_lnkAbout = DialogBuilder::SubclassLabel<CStaticHyperLink>(*this, res::kIdAboutLink);
    m_lnkOptions = DialogBuilder::SubclassLabel<CStaticHyperLink>(*this, res::kIdOptionsLink);
    Bind(m_banner, res::kIdBanner);
    Bind(m_separator, res::kIdSeparator);
}

void CRavelinDlg::ConnectCommands() {
    connect(m_btnRefreshStatus, &CxShadeButton::clicked, this, &CRavelinDlg::OnOK);
    connect(m_btnReport, &CxShadeButton::clicked, this, &CRavelinDlg::OnReport);
    connect(m_btnRefresh, &CxShadeButton::clicked, this, &CRavelinDlg::OnRefresh);
    connect(m_btnBlock, &CxShadeButton::clicked, this, &CRavelinDlg::OnBlock);
    connect(m_btnUnblock, &CxShadeButton::clicked, this, &CRavelinDlg::OnUnblock);
    connect(m_btnBlockAll, &CxShadeButton::clicked, this, &CRavelinDlg::OnBlockAll);
    connect(m_btnUnblockAll, &CxShadeButton::clicked, this, &CRavelinDlg::OnUnblockAll);
    connect(m_btnSettings, &CxShadeButton::clicked, this, &CRavelinDlg::OnSettings);
    connect(m_btnTimedBlock, &CxShadeButton::clicked, this, &CRavelinDlg::OnTimedBlock);
    connect(m_btnTimetable, &CxShadeButton::clicked, this, &CRavelinDlg::OnTimetable);
    connect(m_list, &CEnhancedListCtrl::rightClick, this, &CRavelinDlg::OnListRightClick);
    connect(m_list, &QTreeWidget::itemSelectionChanged, this, &CRavelinDlg::OnListItemChanged);
}

// ---------------------------------------------------------------------------------------
// Start-up

int CRavelinDlg::DoModal() {
    if (!OnInitDialog()) return kEndProcess;
    return exec();
}

bool CRavelinDlg::OnInitDialog() {
#ifdef _WIN32
    // The About item (string 101) after a separator at the end of the window's system
    // menu; WM_SYSCOMMAND brings its command back (nativeEvent).
    SystemMenu::AppendItem(static_cast<std::uintptr_t>(winId()), kAboutCommand, res::LoadString(res::kStringAboutItem));
#else
    // The About item (string 101) belongs to the window's system menu, which only Windows
    // has; elsewhere it is left out, as if its text were empty. The "About" link stays.
#endif

    setWindowIcon(m_appIcon);

    LoadOutcome loaded;
    {
        const WaitCursor waiting;
        loaded = m_actions.Load(m_model);
    }
    WindowMessages::Show(m_messages, OutcomeMessages::ForLoad(loaded, m_actions.SettingsOpenToOthers()));
    if (loaded == LoadOutcome::FolderOpenToOthers) {
        // Every change would be refused, and the window could only show defaults that
        // are not what is stored: it ends once the message is read.
        m_endProcess(kSettingsRefusedExitCode);
        return false;
    }
    if (m_model.loginPassword[0] != '\0' && RunLoginGate() != CLoginDlg::kIdOk) {
        // Anything but the right password ends the run before the window shows.
        m_endProcess(kLoginRefusedExitCode);
        return false;
    }

    SetUpNetworkList();
    RefreshList();
    FitStatusColumn();
    SetUpContextMenu();
    SetUpLinks();
    SetUpButtons();
    m_sizeBlock = m_btnBlock->rect().size();
    m_sizeReport = m_btnReport->rect().size();
    m_sizeBanner = m_banner->rect().size();
    setWindowTitle(QString::fromUtf8(kTitle));
    FitStatusColumn();

    m_bInitialized = true;
    setMinimumSize(kMinimumWidth, kMinimumHeight);
    // A change of this window's own brings the list up to date itself, and the Settings
    // window edits the model: a look waits for both (OnSettings and EndChange ask again).
    m_watcher = new StoredStateWatcher(
        {m_paths.settingsFile, m_paths.hostsFile},
        [this] { return !m_runner.IsBusy() && !m_settings.isVisible() && !m_bDialogOpen; },
        [this] { OnStoredStateChanged(); }, this);
    return true;
}

void CRavelinDlg::OnStoredStateChanged() {
    auto stored = std::make_unique<NetworkModel>(m_model);
    {
        const WaitCursor waiting;
        if (m_actions.Reload(*stored) != ReadOutcome::Read) return;
    }
    const bool networksChanged = !stored->SameNetworksAs(m_model);
    m_model = *stored;
    // A change of the timetable alone changes what holds the networks.
    if (networksChanged) RefreshList();
    else ShowWhatHolds();
}

void CRavelinDlg::RefreshList() {
    RefreshStatusList(*m_list, m_model);
    ShowWhatHolds();
}

void CRavelinDlg::ShowWhatHolds() {
    std::vector<Timetable::Hold> holds;
    {
        const WaitCursor waiting;
        if (m_actions.ScheduleHolds(*m_list, holds) != ReadOutcome::Read) holds.clear();
    }
    const LocalCalendar calendar(m_actions.GetClock());
    const std::int64_t now = calendar.Now();
    std::optional<std::int64_t> soonest;
    auto notice = [&](std::int64_t at) {
        if (at > now && (!soonest || at < *soonest)) soonest = at;
    };
    {
        const CEnhancedListCtrl::BatchedChanges batch(*m_list);
        for (int row = 0; row < m_list->RowCount(); ++row) {
            std::string text;
            if (static_cast<std::size_t>(row) < holds.size()) {
                const Timetable::Hold& hold = holds[static_cast<std::size_t>(row)];
                if (hold.next) {
                    text = (hold.weekly ? kHoldTimetableThen : "") + std::string(kHoldUntil) +
                           calendar.DescribeBrief(hold.next->at);
                    notice(hold.next->at);
                } else if (hold.weekly) {
                    text = kHoldTimetable;
                }
                if (hold.lockedUntil) {
                    const bool sameEnd = hold.next && hold.next->at == *hold.lockedUntil;
                    text += sameEnd ? std::string(kHoldLocked) : kHoldLockedUntil + calendar.DescribeBrief(*hold.lockedUntil);
                    if (text.rfind(", ", 0) == 0) text.erase(0, 2);
                    notice(*hold.lockedUntil);
                }
            }
            if (m_list->Cell(row, kColumnHold) != text) m_list->SetCell(row, kColumnHold, text);
        }
    }
    // Once the soonest of them has come, the texts are told anew (the timer's own run, if
    // one changed a status, reaches the window through the watcher before or after).
    if (m_pHoldTimer == nullptr) {
        m_pHoldTimer = new QTimer(this);
        m_pHoldTimer->setSingleShot(true);
        connect(m_pHoldTimer, &QTimer::timeout, this, &CRavelinDlg::ShowWhatHolds);
    }
    m_pHoldTimer->stop();
    if (soonest) {
        // Whole seconds, and at most a day ahead: the clock may be set meanwhile.
        const std::int64_t wait = std::min<std::int64_t>(*soonest - now, LocalCalendar::kSecondsPerDay);
        m_pHoldTimer->start(static_cast<int>(wait * 1000 + 500));
    }
}

int CRavelinDlg::RunLoginGate() {
    const std::unique_ptr<CLoginDlg> gate = m_loginDlgFactory(this, m_model.loginPassword);
    return gate != nullptr ? gate->DoModal() : CLoginDlg::kIdCancel;
}

void CRavelinDlg::SetUpNetworkList() {
    m_list->ShareSortState(m_sortState);
    ListSetUp setUp;
    setUp.columns = {{"Social Network", 370}, {"Current Status", kStatusWidthWide}, {"", 0}, {"", 0}};
    setUp.fixedColumns = {kColumnPending, kColumnKey};
    setUp.textSortColumns = {kColumnName, kColumnStatus};
    setUp.markFirstColumnSorted = true;
    setUp.headerHeight = kNetworkHeaderHeight;
    setUp.imageSize = kNetworkIconSize;
    setUp.tip = kNetworkListTip;
    setUp.ApplyTo(*m_list);
    // After the colour columns, so that every column the rewrite and the reports read
    // keeps its place: hidden, its text drawn beside the status.
    const int hold = m_list->AppendColumn("", 0);
    m_list->SetFixedColumns({kColumnPending, kColumnKey, hold});
    m_list->SetNoteColumn(kColumnStatus, hold, kStatusNotBlocked);
}

void CRavelinDlg::FitStatusColumn() {
    m_list->SetColumnWidth(kColumnStatus, m_list->RowCount() > kRowsForNarrowStatus ? kStatusWidthNarrow
                                                                                    : kStatusWidthWide);
}

void CRavelinDlg::SetUpContextMenu() {
    m_bmpBlock = Pictures::Bitmap(res::kBitmapMenuBlock);
    m_bmpUnblock = Pictures::Bitmap(res::kBitmapMenuUnblock);
    m_pPopup = BuildContextMenu(res::kMenuNetworkList, {{res::kMenuBlock, [this] { OnBlock(); }},
                                                        {res::kMenuUnblock, [this] { OnUnblock(); }},
                                                        {res::kMenuBlockAll, [this] { OnBlockAll(); }},
                                                        {res::kMenuUnblockAll, [this] { OnUnblockAll(); }},
                                                        {res::kMenuVisitWebsite, [this] { OnVisitWebsite(); }},
                                                        {res::kMenuTimedBlock, [this] { OnTimedBlock(); }}});
}

void CRavelinDlg::SetUpLinks() {
    auto open = [this](const std::string& address) { OpenInBrowser(address, *m_pLauncher); };
    m_lnkHelp->SetOpener(open);
    m_lnkAbout->SetOpener(open);
    m_lnkHelp->SetUrl(HUSHLINE_USER_GUIDE_PAGE);
    m_lnkHelp->SetLinkTip(QString::fromUtf8(kHelpTip));
    // Bold and without the underline each link made for itself.
    m_linkFont = ListSetUp::DialogFont(14, 700);
    m_lnkHelp->setFont(m_linkFont);
    m_lnkAbout->setFont(m_linkFont);
    m_lnkOptions->setFont(m_linkFont);
    // "About" and "Options" tell this window, which opens their dialogs (OnHyperlinkNotify).
    m_lnkAbout->SetNotifyParent(true);
    m_lnkOptions->SetNotifyParent(true);
}

void CRavelinDlg::SetUpButtons() {
    ShadedDialog::SetUpButtons(kButtons);
    // Set up like the others, but they only carry their commands.
    m_btnRefresh->hide();
    m_btnRefreshStatus->hide();
}

// ---------------------------------------------------------------------------------------
// Layout

void CRavelinDlg::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    if (!m_bInitialized || isMinimized()) return;
    LayoutControls();
}

void CRavelinDlg::LayoutControls() {
    // While the controls move, every paint would be overdrawn at once (PaintsBackground);
    // the whole window is painted once they are in place.
    m_bLayouting = true;
    const int w = width();
    const int h = height();
    const int bw = m_sizeBlock.width();
    const int rw = m_sizeReport.width();
    const int bh = m_sizeBanner.height();
    auto place = [](QWidget* widget, int x, int y) { widget->move(x, y); };

    place(m_btnReport, w - rw - 20, h - 55);
    place(m_btnSettings, w - 2 * rw - 50, h - 55);
    place(m_lnkHelp, w - 45, bh - 20);
    m_lnkHelp->show();
    place(m_lnkAbout, w - 100, bh - 20);
    m_lnkAbout->show();
    // Left of the links, and at the left end of the two button rows.
    place(m_lnkOptions, w - 165, bh - 20);
    m_lnkOptions->show();
    place(m_btnTimetable, 13, h - 55);
    m_list->setGeometry(13, bh + 20, w - 25, h - bh - 160);
    m_separator->setGeometry(13, h - 75, w - 25, 1);
    const int x0 = (w - 25) / 2 - (2 * bw + 30);
    place(m_btnBlock, x0, h - 120);
    place(m_btnUnblock, x0 + bw + 20, h - 120);
    place(m_btnBlockAll, x0 + 2 * (bw + 20), h - 120);
    place(m_btnUnblockAll, x0 + 3 * (bw + 20), h - 120);
    place(m_btnTimedBlock, 13, h - 120);
    m_bLayouting = false;
    repaint();
}

void CRavelinDlg::changeEvent(QEvent* event) {
    QDialog::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) repaint();
}

// ---------------------------------------------------------------------------------------
// Refresh and closing

bool CRavelinDlg::OnEnter() {
    // Enter is command 1, the hidden default button: it refreshes and never closes.
    if (m_btnRefreshStatus->isEnabled()) OnOK();
    return true;
}

void CRavelinDlg::accept() { OnOK(); }

void CRavelinDlg::reject() { OnCancel(); }

// A refresh while a change runs would throw its pending marks away.
void CRavelinDlg::OnOK() {
    if (!m_runner.IsBusy()) RefreshList();
}

void CRavelinDlg::OnRefresh() { OnOK(); }

void CRavelinDlg::OnCancel() {
    if (m_runner.IsBusy()) {
        m_messages.ShowMessage(kMessageBusy, MessageIcon::Warning);
        return;
    }
    QDialog::reject();
}

// ---------------------------------------------------------------------------------------
// The list's selection and menu

std::optional<bool> CRavelinDlg::SelectedRowBlocked() const {
    const int row = m_list->FirstSelectedRow();
    if (row < 0) return std::nullopt;
    return IsBlockedText(NetworkRow::ReadCell(*m_list, row, kColumnStatus));
}

void CRavelinDlg::OnListItemChanged() {
    if (m_runner.IsBusy()) return;
    const std::optional<bool> blocked = SelectedRowBlocked();
    if (!blocked) return;
    m_btnUnblock->setEnabled(*blocked);
    m_btnBlock->setEnabled(!*blocked);
}

void CRavelinDlg::OnListRightClick() {
    if (m_runner.IsBusy()) return;
    const std::optional<bool> blocked = SelectedRowBlocked();
    QAction* block = MenuAction(res::kMenuBlock);
    QAction* unblock = MenuAction(res::kMenuUnblock);
    if (!blocked || block == nullptr || unblock == nullptr) return;
    block->setIcon(QIcon(m_bmpBlock));
    unblock->setIcon(QIcon(m_bmpUnblock));
    block->setEnabled(!*blocked);
    unblock->setEnabled(*blocked);
    m_pPopup->exec(QCursor::pos());
}

void CRavelinDlg::OnVisitWebsite() {
    const int row = m_list->FirstSelectedRow();
    if (row < 0) return;
    const std::string website = Actions::WebsiteToVisit(NetworkRow::Take(*m_list, row));
    if (!website.empty()) OpenInBrowser(website, *m_pLauncher);
}

// ---------------------------------------------------------------------------------------
// The Settings window

void CRavelinDlg::OnSettings() {
    // A running change works on the networks the window edits.
    if (m_runner.IsBusy()) return;
    m_settings.ClearChangeFlags();
    m_settings.DoModal();
    if (m_settings.ListChanged()) RefreshList();
    // The hosts file follows on the worker, without storing the statuses: they have not
    // changed. A change made elsewhere while the window was open shows after it.
    if (m_settings.ReapplyNeeded()) {
        BeginChange();
        StartChange(true);
    } else if (m_watcher != nullptr) {
        m_watcher->LookIfPending();
    }
}

// ---------------------------------------------------------------------------------------
// Report and About

void CRavelinDlg::OnReport() {
    if (m_runner.IsBusy()) return;
    const std::optional<FileChooser::Choice> choice = m_pFileChooser->ChooseSavePath(
        this, ReportWriter::kFileName, FileChooser::NameFilters(ReportWriter::kFilter), ReportWriter::Html);
    if (!choice) return;
    // The chosen filter decides the format and the extension, whatever extension was typed.
    std::string path;
    const std::optional<ReportWriter::Outcome> saved =
        Actions::SaveReport(m_reportFiles, choice->filterIndex, *m_list, choice->path, path);
    if (!saved) return;
    if (*saved != ReportWriter::Outcome::Written) {
        WindowMessages::Show(m_messages, OutcomeMessages::ForReport(*saved, choice->filterIndex));
        return;
    }
    OpenReport(choice->filterIndex, path, *m_pLauncher);
}

bool CRavelinDlg::event(QEvent* event) {
    if (event->type() == LinkNotifyMessage) {
        const auto* notify = static_cast<LinkNotifyEvent*>(event);
        OnHyperlinkNotify(notify->ControlId(), notify->Parameter());
        return true;
    }
    return QDialog::event(event);
}

int CRavelinDlg::OnHyperlinkNotify(int controlId, int /*parameter*/) {
    if (controlId == res::kIdAboutLink) RunAboutBox();
    if (controlId == res::kIdOptionsLink) OnOptions();
    return 0;
}

bool CRavelinDlg::OnSysCommand(unsigned command) {
    // The system keeps the low four bits of the command for itself.
    if ((command & 0xFFF0u) != kAboutCommand) return false;
    RunAboutBox();
    return true;
}

void CRavelinDlg::RunAboutBox() {
    CAboutDlg about(*m_pLauncher, this);
    about.DoModal();
}

#ifdef _WIN32
bool CRavelinDlg::nativeEvent(const QByteArray& eventType, void* message, qintptr* result) {
    if (eventType == "windows_generic_MSG" && OnSysCommand(SystemMenu::SystemCommandOf(message))) {
        *result = 0;
        return true;
    }
    return ShadedDialog::nativeEvent(eventType, message, result);
}
#endif

// ---------------------------------------------------------------------------------------
// Block commands and the worker

void CRavelinDlg::OnBlock() { MarkAndApply(Rows::Selected, kStatusBlocked); }

void CRavelinDlg::OnUnblock() { MarkAndApply(Rows::Selected, kStatusNotBlocked); }

void CRavelinDlg::OnBlockAll() { MarkAndApply(Rows::All, kStatusBlocked); }

void CRavelinDlg::OnUnblockAll() { MarkAndApply(Rows::All, kStatusNotBlocked); }

// A second command while a change runs (a double click gives the button two) finds the
// change running and does nothing.
void CRavelinDlg::MarkAndApply(Rows which, const char* status) {
    if (m_runner.IsBusy()) return;
    if (which == Rows::Selected) {
        const int row = m_list->FirstSelectedRow();
        if (row < 0) return;
        BeginChange();
        MarkPending(row, status);
        m_list->ClearSelection(row);
    } else {
        const int rows = m_list->RowCount();
        // An empty list has nothing to change: after the pause nothing more happens.
        if (rows > 0) BeginChange();
        // Every row changes: one repaint for all, just below.
        const CEnhancedListCtrl::BatchedChanges batch(*m_list);
        for (int row = 0; row < rows; ++row) MarkPending(row, status);
    }
    m_list->RepaintNow();
    Pause::Milliseconds(kPauseBeforeWorker);
    if (m_runner.IsBusy()) StartChange(false);
}

void CRavelinDlg::MarkPending(int row, const char* status) {
    m_list->SetCell(row, kColumnPending, status);
    m_list->SetRowColors(row, kColorBlack, kColorRed);
}

void CRavelinDlg::BeginChange() {
    m_runner.Begin();
    m_list->SetHeaderSortEnabled(false);
    for (int id : kCommandsDisabledByChange) EnableControl(id, false);
}

void CRavelinDlg::StartChange(bool reapply, std::optional<ScheduleEntry> timed) {
    auto job = std::make_shared<Job>();
    job->reapply = reapply;
    job->timed = std::move(timed);
    job->rows = NetworkRow::TakeAll(*m_list);
    job->model = std::make_unique<NetworkModel>(m_model);
    const bool started = m_runner.Run(
        [this, job] {
            if (job->timed) {
                // It reads what is stored and stores what it did: the window reads it back.
                job->scheduled = m_workerActions.BlockUntil(*job->timed);
                return;
            }
            job->outcome = job->reapply ? m_workerActions.Reapply(job->rows, *job->model)
                                        : m_workerActions.Apply(job->rows, *job->model, &job->refusal);
        },
        [this, job] { FinishChange(*job); });
    // No thread, no change: the rows keep their marks until the next refresh.
    if (!started) EndChange({});
}

void CRavelinDlg::ShowRows(const std::vector<NetworkRow>& rows, bool written) {
    // Networks that another window or command added or removed meanwhile take a rebuilt
    // list; otherwise the rows settle in place, in the order the user gave them.
    if (!NetworkRow::SameNetworks(*m_list, rows)) {
        RefreshList();
        return;
    }
    {
        // The rows settle together and are repainted once, with the commands that come back.
        const CEnhancedListCtrl::BatchedChanges batch(*m_list);
        NetworkRow::SettleAll(*m_list, rows);
    }
    ShowWhatHolds();
    // A rewrite that wrote the hosts file takes the selection from the first selected row.
    const int selected = written ? m_list->FirstSelectedRow() : -1;
    if (selected >= 0) {
        m_list->ClearSelection(selected);
        m_list->RepaintNow();
    }
}

void CRavelinDlg::FinishChange(Job& job) {
    if (job.timed) {
        OutcomeMessages::Messages messages = OutcomeMessages::ForSchedule(job.scheduled);
        using Result = ScheduleOutcome::Result;
        if (job.scheduled.result == Result::Done) {
            const LocalCalendar calendar(m_actions.GetClock());
            std::string text = TimedBlockDoneText(job.scheduled.entry.NetworksText(),
                                                  calendar.Describe(*job.scheduled.entry.until),
                                                  job.scheduled.entry.locked);
            const std::string hint = ServiceHints::Timer(job.scheduled.timer, CommandLineForHints());
            if (!hint.empty()) text += "\n\n" + hint;
            messages.insert(messages.begin(), {text, OutcomeMessages::Severity::Information});
        }
        WindowMessages::ShowOnly(m_messages, messages, OutcomeMessages::Severity::Information, false);
        // Whatever happened, every row shows what is stored now.
        {
            const WaitCursor waiting;
            m_actions.Reload(m_model);
        }
        RefreshList();
        EndChange(messages);
        return;
    }
    const BlockOutcome& outcome = job.outcome;
    const OutcomeMessages::Messages messages =
        job.reapply ? OutcomeMessages::ForReapply(outcome) : OutcomeMessages::ForBlockChange(outcome, job.refusal);
    using Severity = OutcomeMessages::Severity;
    if (outcome.HostsWritten()) {
        // The hosts file holds the change: the rows and the model take it, then a store
        // that failed says so.
        m_model = *job.model;
        ShowRows(job.rows, true);
        WindowMessages::ShowOnly(m_messages, messages, Severity::Information, false);
    } else {
        // The change did not happen: its message, then every row shows its stored status.
        WindowMessages::ShowOnly(m_messages, messages, Severity::Information, false);
        if (!outcome.failure.IsBusy()) m_model = *job.model;
        ShowRows(job.rows, false);
    }
    EndChange(messages);
}

void CRavelinDlg::EndChange(const OutcomeMessages::Messages& messages) {
    m_runner.End();
    m_list->SetHeaderSortEnabled(true);
    WindowMessages::ShowOnly(m_messages, messages, OutcomeMessages::Severity::Information, true);
    if (m_list->RowCount() > 0) EnableControl(res::kIdReport, true);
    for (int id : kCommandsEnabledAfterChange) EnableControl(id, true);
    if (m_watcher != nullptr) m_watcher->LookIfPending();
}

void CRavelinDlg::EnableControl(int id, bool enable) {
    if (QWidget* control = Control(id)) control->setEnabled(enable);
}

// ---------------------------------------------------------------------------------------
// The timed blocks, the timetable and the options

std::vector<std::string> CRavelinDlg::SelectedNames() const {
    std::vector<std::string> names;
    for (int row = 0; row < m_list->RowCount(); ++row)
        if (m_list->topLevelItem(row)->isSelected()) names.push_back(m_list->RowName(row));
    return names;
}

std::string CRavelinDlg::CommandLineForHints() const {
    // The command line beside this program where there is one (the package's folder, or
    // Windows' installation folder), else the installed one.
    std::string program = HUSHLINE_INSTALLED_CLI;
    const std::string self = SystemPaths::ExecutablePath();
    const std::size_t slash = self.find_last_of(kPathSeparator);
    if (slash != std::string::npos) {
#ifdef _WIN32
        const std::string beside = self.substr(0, slash + 1) + "hushline-cli.exe";
#else
        const std::string beside = self.substr(0, slash + 1) + "hushline-cli";
#endif
        if (m_files.Attributes(beside).regularFile) program = beside;
    }
    // As the words are shown, in UTF-8.
    std::vector<std::string> words = {SystemPaths::Utf8Path(program)};
    if (!m_pServices->SwitchesSystemJobs())
        words.insert(words.end(), {"--hosts", SystemPaths::Utf8Path(m_paths.hostsFile), "--settings",
                                   SystemPaths::Utf8Path(m_paths.settingsFile)});
    return ServiceHints::CommandLineOf(words);
}

void CRavelinDlg::ReloadAfterDialog() {
    {
        const WaitCursor waiting;
        m_actions.Reload(m_model);
    }
    RefreshList();
    if (m_watcher != nullptr) m_watcher->LookIfPending();
}

void CRavelinDlg::OnTimedBlock() {
    if (m_runner.IsBusy()) return;
    const std::vector<std::string> selected = SelectedNames();
    TimedBlockDlg dialog(m_actions.GetClock(), selected, m_pMessageSeam, this);
    if (dialog.DoModal() != QDialog::Accepted) return;
    const ScheduleEntry entry = dialog.Entry();
    // As Block does: the rows marked, a pause, the worker.
    BeginChange();
    {
        const CEnhancedListCtrl::BatchedChanges batch(*m_list);
        for (int row = 0; row < m_list->RowCount(); ++row)
            if (entry.Names(m_list->RowName(row))) MarkPending(row, kStatusBlocked);
    }
    m_list->RepaintNow();
    Pause::Milliseconds(kPauseBeforeWorker);
    StartChange(false, entry);
}

void CRavelinDlg::OnTimetable() {
    if (m_runner.IsBusy()) return;
    std::vector<std::string> names;
    for (int row = 0; row < m_list->RowCount(); ++row) names.push_back(m_list->RowName(row));
    TimetableDlg dialog(m_actions, m_dialogWorker, names, SelectedNames(), CommandLineForHints(), m_pMessageSeam, this);
    m_bDialogOpen = true;
    dialog.DoModal();
    m_bDialogOpen = false;
    // An entry added inside its hours blocked its networks at once; and what holds the
    // networks is told anew either way, as of now.
    if (dialog.Changed()) {
        ReloadAfterDialog();
        return;
    }
    ShowWhatHolds();
    if (m_watcher != nullptr) m_watcher->LookIfPending();
}

void CRavelinDlg::OnOptions() {
    if (m_runner.IsBusy()) return;
    OptionsDlg dialog(m_actions, m_dialogWorker, CommandLineForHints(), m_pMessageSeam, this);
    m_bDialogOpen = true;
    dialog.DoModal();
    m_bDialogOpen = false;
    if (m_watcher != nullptr) m_watcher->LookIfPending();
}

}  // namespace hushline::ui
