#include "ui/main/CRavelinDlg.h"

#include <QAction>
#include <QCoreApplication>
#include <QCursor>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>

#include <chrono>
#include <optional>
#include <system_error>
#include <type_traits>

#include "BuildSettings.h"
#include "engine/Catalogue.h"
#include "engine/HostsRewrite.h"
#include "engine/NetworkRows.h"
#include "engine/ReportWriter.h"
#include "engine/StatusRefresh.h"
#include "engine/TextUtil.h"
#include "platform/FileSystem.h"
#include "platform/Pause.h"
#include "platform/Random.h"
#include "res/DialogTemplate.h"
#include "res/MenuTemplate.h"
#include "res/ResourceIds.h"
#include "ui/controls/CEnhancedListCtrl.h"
#include "ui/controls/CHeaderCtrlEx.h"
#include "ui/controls/CStaticHyperLink.h"
#include "ui/controls/CxShadeButton.h"
#include "ui/controls/DialogBuilder.h"
#include "ui/controls/DialogPainter.h"
#include "ui/controls/LinkNotifyEvent.h"
#include "ui/controls/Pictures.h"
#include "ui/controls/ShadeButtonSetUp.h"
#include "ui/controls/UiThread.h"
#include "ui/main/BlockingBusy.h"
#include "ui/main/CAboutDlg.h"
#include "ui/main/CLoginDlg.h"
#include "ui/main/DesktopLauncher.h"
#include "ui/main/FileChooser.h"
#include "ui/main/Launcher.h"
#include "ui/main/QtFileChooser.h"
#include "ui/main/ReportViewer.h"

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
constexpr std::size_t kCellLimit = 999;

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
};

// The controls the worker disables while it runs, in the order it does so.
constexpr int kControlsDisabledByWorker[] = {res::kIdRefreshStatus, res::kIdRefresh, res::kIdReport, res::kIdSettings,
                                             res::kIdBlock,         res::kIdUnblock, res::kIdBlockAll, res::kIdUnblockAll};
// The ones it enables again; Report comes back first, and only when the list has rows.
constexpr int kControlsEnabledAfterWorker[] = {res::kIdRefreshStatus, res::kIdSettings, res::kIdBlockAll,
                                               res::kIdUnblockAll};

unsigned TickCount() {
    using namespace std::chrono;
    return static_cast<unsigned>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

QFont MakeFont(int pixelHeight, int weight) {
    QFont font(QStringLiteral("MS Shell Dlg"));
    font.setPixelSize(pixelHeight);
    font.setWeight(static_cast<QFont::Weight>(weight));
    font.setStyleStrategy(QFont::PreferAntialias);
    return font;
}

}  // namespace

CRavelinDlg::CRavelinDlg(SystemPaths paths, MessageOwner* messages, Launcher* launcher, QWidget* parent)
    : CRavelinDlg(std::move(paths), MainWindowSeams{messages, launcher, nullptr, {}, {}, nullptr}, parent) {}

CRavelinDlg::CRavelinDlg(SystemPaths paths, MainWindowSeams seams, QWidget* parent)
    : QDialog(parent),
      m_paths(std::move(paths)),
      m_pOwnLauncher(seams.launcher == nullptr ? std::make_unique<DesktopLauncher>() : nullptr),
      m_pLauncher(seams.launcher == nullptr ? m_pOwnLauncher.get() : seams.launcher),
      m_pOwnFileChooser(seams.fileChooser == nullptr ? std::make_unique<QtFileChooser>() : nullptr),
      m_pFileChooser(seams.fileChooser == nullptr ? m_pOwnFileChooser.get() : seams.fileChooser),
      m_loginDlgFactory(std::move(seams.loginDlgFactory)),
      m_endProcess(std::move(seams.endProcess)),
      m_reportFiles(seams.reportFiles == nullptr ? FileSystem::Default() : *seams.reportFiles),
      m_messages(this, seams.messages),
      m_store(m_paths.settingsFile),
      m_hIcon(Pictures::IconFamily(res::kIconApplication)),
      m_settings(m_store, seams.messages, this, m_pLauncher) {
    // The window and its controls, as the template describes them.
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint);
    setSizeGripEnabled(false);
    if (const res::DialogTemplate* dialog = res::FindDialogTemplate(res::kDialogMain)) {
        setWindowTitle(QString::fromUtf8(dialog->caption));
        DialogBuilder(*dialog).Build(*this);
    }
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
    // A worker still uses this window and its list; it must end before they go.
    WaitForWorkers();
}

void CRavelinDlg::DoDataExchange() {
    auto bind = [this](auto*& member, int id) { DialogBuilder::Bind(*this, member, id); };
    bind(m_btnOk, res::kIdRefreshStatus);
    bind(m_btnReport, res::kIdReport);
    bind(m_btnSettings, res::kIdSettings);
    bind(m_btnRefresh, res::kIdRefresh);
    bind(m_btnBlock, res::kIdBlock);
    bind(m_btnBlockAll, res::kIdBlockAll);
    bind(m_btnUnblockAll, res::kIdUnblockAll);
    bind(m_btnUnblock, res::kIdUnblock);
    bind(m_list, res::kIdNetworkList);
    m_lnkHelp = DialogBuilder::SubclassLabel<CStaticHyperLink>(*this, res::kIdHelpLink);
    m_lnkAbout = DialogBuilder::SubclassLabel<CStaticHyperLink>(*this, res::kIdAboutLink);
    bind(m_banner, res::kIdBanner);
    bind(m_separator, res::kIdSeparator);
}

void CRavelinDlg::ConnectCommands() {
    connect(m_btnOk, &CxShadeButton::clicked, this, &CRavelinDlg::OnOK);
    connect(m_btnReport, &CxShadeButton::clicked, this, &CRavelinDlg::OnReport);
    connect(m_btnRefresh, &CxShadeButton::clicked, this, &CRavelinDlg::OnRefresh);
    connect(m_btnBlock, &CxShadeButton::clicked, this, &CRavelinDlg::OnBlock);
    connect(m_btnUnblock, &CxShadeButton::clicked, this, &CRavelinDlg::OnUnblock);
    connect(m_btnBlockAll, &CxShadeButton::clicked, this, &CRavelinDlg::OnBlockAll);
    connect(m_btnUnblockAll, &CxShadeButton::clicked, this, &CRavelinDlg::OnUnblockAll);
    connect(m_btnSettings, &CxShadeButton::clicked, this, &CRavelinDlg::OnSettings);
    connect(m_list, &CEnhancedListCtrl::rightClick, this, &CRavelinDlg::OnListRightClick);
    connect(m_list, &QTreeWidget::itemSelectionChanged, this, &CRavelinDlg::OnListItemChanged);
}

QWidget* CRavelinDlg::Control(int id) const {
    return DialogBuilder::Control(*this, id);
}

QAction* CRavelinDlg::MenuAction(int command) const { return m_menuActions.value(command, nullptr); }

// ---------------------------------------------------------------------------------------
// Start-up

int CRavelinDlg::DoModal() {
    if (!OnInitDialog()) return kEndProcess;
    return exec();
}

bool CRavelinDlg::OnInitDialog() {
    // The About item (string 101) belongs to the window's system menu, which Qt does not
    // offer; so it is left out, as if its text were empty. The "About" link stays.

    setWindowIcon(m_hIcon);
    Random::Seed(TickCount());

    NetworkModel& model = m_settings.m_model;
    model.InitCatalogue();
    m_store.LoadSettings(model, m_messages);
    if (model.loginPassword[0] != '\0' && RunLoginGate() != CLoginDlg::kIdOk) {
        // Anything but the right password ends the run before the window shows.
        m_endProcess(kLoginRefusedExitCode);
        return false;
    }

    SetUpNetworkList();
    RefreshStatusList(*m_list, model);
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
    return true;
}

int CRavelinDlg::RunLoginGate() {
    const std::unique_ptr<CLoginDlg> gate = m_loginDlgFactory(this, m_settings.m_model.loginPassword);
    return gate != nullptr ? gate->DoModal() : CLoginDlg::kIdCancel;
}

void CRavelinDlg::SetUpNetworkList() {
    CEnhancedListCtrl& list = *m_list;
    list.SetExtendedStyle(CEnhancedListCtrl::kStyleInfoTip | CEnhancedListCtrl::kStyleFullRowSelect |
                          CEnhancedListCtrl::kStyleHeaderDragDrop);
    list.AppendColumn("Social Network", 370);
    list.AppendColumn("Current Status", kStatusWidthWide);
    list.AppendColumn("", 0);
    list.AppendColumn("", 0);
    list.m_nFixedColumns[list.m_nFixedColumnCount++] = kColumnPending;
    list.m_nFixedColumns[list.m_nFixedColumnCount++] = kColumnKey;
    list.EnableColorColumns();
    list.m_nSortKinds[kColumnName] = CEnhancedListCtrl::kSortText;
    list.m_nSortKinds[kColumnStatus] = CEnhancedListCtrl::kSortText;
    list.ShowSortMark(kColumnName, true);

    if (!list.m_wndHeader->m_bBound && list.SubclassHeader()) list.m_wndHeader->m_bBound = true;
    list.hide();
    list.m_wndHeader->m_nHeight = kNetworkHeaderHeight;
    list.show();

    m_headerFont = MakeFont(12, 600);
    list.m_wndHeader->setFont(m_headerFont);
    list.m_wndHeader->viewport()->update();

    m_networkImages = {Pictures::Icon(res::kIconNetwork, kNetworkIconSize)};
    list.SetSmallImageList(m_networkImages);
    list.setIconSize(QSize(kNetworkIconSize, kNetworkIconSize));

    list.m_strTip = kNetworkListTip;
}

void CRavelinDlg::FitStatusColumn() {
    m_list->SetColumnWidth(kColumnStatus, m_list->RowCount() > kRowsForNarrowStatus ? kStatusWidthNarrow
                                                                                    : kStatusWidthWide);
}

void CRavelinDlg::SetUpContextMenu() {
    m_bmpBlock = Pictures::Bitmap(res::kBitmapMenuBlock);
    m_bmpUnblock = Pictures::Bitmap(res::kBitmapMenuUnblock);
    m_bmpVisit = Pictures::Bitmap(res::kBitmapMenuVisit);
    m_pPopup = DialogBuilder::BuildMenu(*this, res::kMenuNetworkList, [this](int bitmapId) {
        if (bitmapId == res::kBitmapMenuBlock) return m_bmpBlock;
        if (bitmapId == res::kBitmapMenuUnblock) return m_bmpUnblock;
        return m_bmpVisit;
    }, m_menuActions);
    auto route = [this](int command, void (CRavelinDlg::*handler)()) {
        if (QAction* action = MenuAction(command)) connect(action, &QAction::triggered, this, handler);
    };
    route(res::kMenuBlock, &CRavelinDlg::OnBlock);
    route(res::kMenuUnblock, &CRavelinDlg::OnUnblock);
    route(res::kMenuBlockAll, &CRavelinDlg::OnBlockAll);
    route(res::kMenuUnblockAll, &CRavelinDlg::OnUnblockAll);
    route(res::kMenuVisitWebsite, &CRavelinDlg::OnVisitWebsite);
}

void CRavelinDlg::SetUpLinks() {
    auto open = [this](const std::string& address) { OpenInBrowser(address, *m_pLauncher); };
    m_lnkHelp->SetOpener(open);
    m_lnkAbout->SetOpener(open);
    m_lnkHelp->m_strUrl = HUSHLINE_USER_GUIDE_PAGE;
    m_lnkHelp->SetLinkTip(QString::fromUtf8(kHelpTip));
    // Bold and without the underline each link made for itself.
    m_linkFont = MakeFont(14, 700);
    m_lnkHelp->setFont(m_linkFont);
    m_lnkAbout->setFont(m_linkFont);
    // "About" tells this window, which opens the About box (OnHyperlinkNotify).
    m_lnkAbout->m_bNotifyParent = true;
}

void CRavelinDlg::SetUpButtons() {
    for (const ShadeButtonSetUp& setUp : kButtons) {
        if (auto* button = qobject_cast<CxShadeButton*>(Control(setUp.id))) setUp.ApplyTo(*button);
        // Set up like the others, but it only carries its command.
        if (setUp.id == res::kIdRefresh) m_btnRefresh->hide();
    }
    m_btnOk->hide();
}

// ---------------------------------------------------------------------------------------
// Layout

void CRavelinDlg::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    if (!m_bInitialized || isMinimized()) return;
    LayoutControls();
}

void CRavelinDlg::LayoutControls() {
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
    m_list->setGeometry(13, bh + 20, w - 25, h - bh - 160);
    m_separator->setGeometry(13, h - 75, w - 25, 1);
    const int x0 = (w - 25) / 2 - (2 * bw + 30);
    place(m_btnBlock, x0, h - 120);
    place(m_btnUnblock, x0 + bw + 20, h - 120);
    place(m_btnBlockAll, x0 + 2 * (bw + 20), h - 120);
    place(m_btnUnblockAll, x0 + 3 * (bw + 20), h - 120);
    m_bLayouting = false;
    repaint();
}

void CRavelinDlg::paintEvent(QPaintEvent* /*event*/) {
    // While the controls move, every paint would be overdrawn at once; the layout
    // repaints the whole window when it is done.
    if (m_bLayouting) {
        ++m_nSkippedPaints;
        return;
    }
    if (DialogPainter::Paint(*this, m_background)) ++m_nBackgroundPaints;
}

void CRavelinDlg::changeEvent(QEvent* event) {
    QDialog::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) repaint();
}

// ---------------------------------------------------------------------------------------
// Refresh and closing

void CRavelinDlg::keyPressEvent(QKeyEvent* event) {
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (enter && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        // Enter is command 1, the hidden default button: it refreshes and never closes.
        if (m_btnOk->isEnabled()) OnOK();
        return;
    }
    QDialog::keyPressEvent(event);
}

void CRavelinDlg::accept() { OnOK(); }

void CRavelinDlg::reject() { OnCancel(); }

void CRavelinDlg::OnOK() { RefreshStatusList(*m_list, m_settings.m_model); }

void CRavelinDlg::OnRefresh() { RefreshStatusList(*m_list, m_settings.m_model); }

void CRavelinDlg::OnCancel() {
    if (g_bBlockingBusy.load() == 1) {
        m_messages.ShowMessage(kMessageBusy, MessageIcon::Warning);
        return;
    }
    QDialog::reject();
}

// ---------------------------------------------------------------------------------------
// The list's selection and menu

void CRavelinDlg::OnListItemChanged() {
    if (g_bBlockingBusy.load() != 0) return;
    const int row = m_list->FirstSelectedRow();
    if (row < 0) return;
    const bool blocked = EqualsNoCase(CutToBytes(m_list->Cell(row, kColumnStatus), kCellLimit), kStatusBlocked);
    m_btnUnblock->setEnabled(blocked);
    m_btnBlock->setEnabled(!blocked);
}

void CRavelinDlg::OnListRightClick() {
    if (g_bBlockingBusy.load() != 0) return;
    const int row = m_list->FirstSelectedRow();
    if (row < 0) return;
    const bool blocked = EqualsNoCase(CutToBytes(m_list->Cell(row, kColumnStatus), kCellLimit), kStatusBlocked);
    QAction* block = MenuAction(res::kMenuBlock);
    QAction* unblock = MenuAction(res::kMenuUnblock);
    if (block == nullptr || unblock == nullptr) return;
    block->setIcon(QIcon(m_bmpBlock));
    unblock->setIcon(QIcon(m_bmpUnblock));
    block->setEnabled(!blocked);
    unblock->setEnabled(blocked);
    m_pPopup->exec(QCursor::pos());
}

void CRavelinDlg::OnVisitWebsite() {
    const int row = m_list->FirstSelectedRow();
    if (row < 0) return;
    const std::string nameText = m_list->Cell(row, kColumnName);
    const std::string name = nameText.size() > 1 ? nameText.substr(1) : std::string();
    const std::string key = std::string(CutToBytes(m_list->Cell(row, kColumnKey), kCellLimit));
    for (int i = 0; i < Catalogue::kCount; ++i) {
        if (!EqualsNoCase(Catalogue::Name(i), name)) continue;
        const HostTable table = Catalogue::TableFor(Catalogue::Name(i));
        if (table.count > 0) OpenInBrowser(table.entries[0], *m_pLauncher);
        return;
    }
    if (key.size() >= 4) {
        const std::string firstSite = key.substr(0, key.find(','));
        OpenInBrowser(std::string(CutToBytes("http://" + firstSite, kCellLimit)), *m_pLauncher);
    }
}

// ---------------------------------------------------------------------------------------
// The Settings window

void CRavelinDlg::OnSettings() {
    // A running change works on the model the window edits.
    if (g_bBlockingBusy.load() != 0) return;
    m_settings.m_bListChanged = false;
    m_settings.m_bReapplyNeeded = false;
    m_settings.DoModal();
    if (m_settings.m_bListChanged) RefreshStatusList(*m_list, m_settings.m_model);
    if (m_settings.m_bReapplyNeeded) {
        // Here, on this thread, and without storing the statuses: they have not changed.
        // A failure has shown its message; there is nothing more to do about it.
        HostsRewrite rewrite(*m_list, m_settings.m_model, m_store, m_messages, m_paths);
        rewrite.ApplyBlocking(HostsRewrite::kModeNoSave);
    }
}

// ---------------------------------------------------------------------------------------
// Report and About

void CRavelinDlg::OnReport() {
    const std::optional<FileChooser::Choice> choice = m_pFileChooser->ChooseSavePath(
        this, ReportWriter::kFileName, FileChooser::NameFilters(ReportWriter::kFilter), ReportWriter::Html);
    if (!choice) return;
    // The chosen filter decides the format and the extension, whatever extension was typed.
    std::string path;
    if (!ReportWriter::BuildReportPath(choice->path, choice->filterIndex, path)) return;
    if (!ReportWriter::WriteReport(choice->filterIndex, *m_list, path, m_messages, m_reportFiles)) return;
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
    if (controlId == res::kIdAboutLink) {
        CAboutDlg about(*m_pLauncher, this);
        about.DoModal();
    }
    return 0;
}

// ---------------------------------------------------------------------------------------
// Block commands and the worker

void CRavelinDlg::MarkPending(int row, const char* status) {
    m_list->SetCell(row, kColumnPending, status);
    m_list->SetRowColors(row, kColorBlack, kColorRed);
}

void CRavelinDlg::OnBlock() {
    const int row = m_list->FirstSelectedRow();
    if (row < 0) return;
    MarkPending(row, kStatusBlocked);
    m_list->ClearSelection(row);
    m_list->RepaintNow();
    Pause::Milliseconds(kPauseBeforeWorker);
    StartBlockWorker();
}

void CRavelinDlg::OnUnblock() {
    const int row = m_list->FirstSelectedRow();
    if (row < 0) return;
    MarkPending(row, kStatusNotBlocked);
    m_list->ClearSelection(row);
    m_list->RepaintNow();
    Pause::Milliseconds(kPauseBeforeWorker);
    StartBlockWorker();
}

void CRavelinDlg::OnBlockAll() {
    const int rows = m_list->RowCount();
    for (int row = 0; row < rows; ++row) MarkPending(row, kStatusBlocked);
    m_list->RepaintNow();
    Pause::Milliseconds(kPauseBeforeWorker);
    StartBlockWorker();
}

void CRavelinDlg::OnUnblockAll() {
    const int rows = m_list->RowCount();
    for (int row = 0; row < rows; ++row) MarkPending(row, kStatusNotBlocked);
    m_list->RepaintNow();
    Pause::Milliseconds(kPauseBeforeWorker);
    StartBlockWorker();
}

void CRavelinDlg::StartBlockWorker() {
    ReapWorkers();
    Worker& worker = m_workers.emplace_back();
    try {
        worker.thread = std::thread([this, &worker] {
            BlockWorker(this);
            worker.done.store(true);
        });
    } catch (const std::system_error&) {
        // No thread, no change: the rows keep their marks until the next refresh.
        m_workers.pop_back();
    }
}

unsigned CRavelinDlg::BlockWorker(CRavelinDlg* dialog) {
    CEnhancedListCtrl& list = *dialog->m_list;
    if (list.RowCount() == 0) return 1;
    for (int id : kControlsDisabledByWorker) dialog->EnableControl(id, false);
    g_bBlockingBusy.store(1);

    HostsRewrite rewrite(list, dialog->m_settings.m_model, dialog->m_store, dialog->m_messages, dialog->m_paths);
    const bool applied = rewrite.ApplyBlocking(0);

    const int rows = list.RowCount();
    for (int row = 0; row < rows; ++row) {
        SetSettledColors(list, row);
        list.SetCell(row, kColumnPending, "");
    }
    g_bBlockingBusy.store(0);

    if (applied) dialog->m_messages.ShowMessage(kMessageSuccess, MessageIcon::Information);
    if (list.RowCount() > 0) dialog->EnableControl(res::kIdReport, true);
    for (int id : kControlsEnabledAfterWorker) dialog->EnableControl(id, true);
    return 1;
}

void CRavelinDlg::EnableControl(int id, bool enable) {
    RunInThreadOf(this, [&] {
        if (QWidget* control = Control(id)) control->setEnabled(enable);
    });
}

bool CRavelinDlg::IsWorkerRunning() const {
    for (const Worker& worker : m_workers)
        if (!worker.done.load()) return true;
    return false;
}

void CRavelinDlg::ReapWorkers() {
    for (auto it = m_workers.begin(); it != m_workers.end();) {
        if (!it->done.load()) {
            ++it;
            continue;
        }
        if (it->thread.joinable()) it->thread.join();
        it = m_workers.erase(it);
    }
}

void CRavelinDlg::WaitForWorkers() {
    // The worker reaches the window through this thread, so this thread keeps serving it
    // while it waits.
    while (IsWorkerRunning()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ReapWorkers();
}

}  // namespace hushline::ui
