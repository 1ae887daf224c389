// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFont>
#include <QIcon>
#include <QPixmap>
#include <QSize>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/Actions.h"
#include "engine/networks/NetworkModel.h"
#include "engine/networks/NetworkRow.h"
#include "engine/OutcomeMessages.h"
#include "platform/SystemPaths.h"
#include "ui/controls/ListSortState.h"
#include "ui/controls/ShadedDialog.h"
#include "ui/main/ChangeRunner.h"
#include "ui/main/DialogWorker.h"
#include "ui/main/MainWindowSeams.h"
#include "ui/main/WindowMessageOwner.h"
#include "ui/main/WindowServices.h"
#include "ui/settings/SettingsDlg.h"

class QAction;
class QFrame;
class QLabel;
class QMenu;
class QTimer;

namespace hushline {
class FileSystem;
class MessageOwner;
}  // namespace hushline

namespace hushline::ui {

class CEnhancedListCtrl;
class CStaticHyperLink;
class CxShadeButton;
class FileChooser;
class Launcher;
class StoredStateWatcher;

// The main window: the banner, the list of networks with their statuses, the block
// commands and the buttons to the Settings window and the report. It owns the one
// NetworkModel of the run and lends it to the Settings window. Every rewrite of the hosts
// file runs on a worker (ChangeRunner) with copies of the list's rows and of the model, and
// the window takes the result back once it is done; while a change runs, no other starts.
// Changes made by other windows and commands reach it through a StoredStateWatcher.
class CRavelinDlg : public ShadedDialog {
    Q_OBJECT

public:
    static constexpr const char* kTitle = "Tessaly Hushline Enterprise Edition";
    static constexpr const char* kNetworkListTip = "Right click here for more options...";
    static constexpr int kMinimumWidth = 760;
    static constexpr int kMinimumHeight = 580;
    // DoModal's result when the start-up ended the run before the window was shown.
    static constexpr int kEndProcess = -1;
    // The command of the About item in the system menu (Windows).
    static constexpr unsigned kAboutCommand = 16;

    // The window on its services (MainWindowSetup::Build builds both, as the program starts it),
    // which it owns from then on. Of the seams it takes the messages, the launcher, the
    // Save dialog, the login gate, the end of the process and the report files; every one
    // left empty is the real thing (message boxes, the desktop, ...).
    CRavelinDlg(std::unique_ptr<WindowServices> services, MainWindowSeams seams, QWidget* parent = nullptr);
    ~CRavelinDlg() override;

    // Initialises the dialog and runs it modally. kEndProcess when the login gate ended
    // the run, or settings.db may not be used (run as root where others could change it):
    // the window has not been shown.
    int DoModal();
    // The start-up of the window; false when the run is to end at once.
    bool OnInitDialog();

    // Commands.
    void OnOK();
    void OnRefresh();
    void OnCancel();
    void OnBlock();
    void OnUnblock();
    void OnBlockAll();
    void OnUnblockAll();
    void OnVisitWebsite();
    void OnSettings();
    void OnListItemChanged();
    void OnListRightClick();
    void OnReport();
    // The timed block of the selected networks (or all), the timetable and the options.
    void OnTimedBlock();
    void OnTimetable();
    void OnOptions();

    // The hidden column whose text the list draws beside each status: what holds the
    // network (until when, a lock, a timetable).
    static constexpr int kColumnHold = 6;

    // LinkNotifyMessage (1125) from a link: the "About" link opens the About box.
    int OnHyperlinkNotify(int controlId, int parameter);
    // A system-menu command (WM_SYSCOMMAND): the About item opens the About box and is
    // handled (true); every other command is left to the system (false).
    bool OnSysCommand(unsigned command);

protected:
    bool event(QEvent* event) override;
    void reject() override;
    void accept() override;
    bool OnEnter() override;
    bool PaintsBackground() const override { return !m_bLayouting; }
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
#ifdef _WIN32
    // WM_SYSCOMMAND of the About item.
    bool nativeEvent(const QByteArray& eventType, void* message, qintptr* result) override;
#endif

private:
    // What one change works on and hands back.
    struct Job;
    // Which rows a block command marks.
    enum class Rows { Selected, All };

    void RunAboutBox();

    void DoDataExchange();
    void ConnectCommands();
    void SetUpNetworkList();
    void FitStatusColumn();
    void SetUpContextMenu();
    void SetUpLinks();
    void SetUpButtons();
    void LayoutControls();
    int RunLoginGate();
    // The status shown in the first selected row, or null without a selection.
    std::optional<bool> SelectedRowBlocked() const;
    // The four block commands: the rows marked with the status, a pause, the worker.
    void MarkAndApply(Rows which, const char* status);
    void MarkPending(int row, const char* status);
    // Accepts a change: busy, and the commands off until EndChange.
    void BeginChange();
    // Runs the job on a worker: a block change (the statuses stored), a rewrite after
    // the Settings window (not stored), or a timed block (`timed`).
    void StartChange(bool reapply, std::optional<ScheduleEntry> timed = std::nullopt);
    // Back on this thread with the worker's result: the rows settle, the model follows,
    // the failures show, then the change is over.
    void FinishChange(Job& job);
    // Busy no more; the confirmation, if any; the commands back.
    void EndChange(const OutcomeMessages::Messages& messages);
    // The list after a change: the rows settled in place (the first selected one
    // deselected when the hosts file was written), or rebuilt from the model when the
    // networks themselves changed elsewhere.
    void ShowRows(const std::vector<NetworkRow>& rows, bool written);
    // After a change made elsewhere: the model read anew and, when its networks differ,
    // the list rebuilt.
    void OnStoredStateChanged();
    // The list rebuilt from the model, with what holds each network.
    void RefreshList();
    // What holds each network, beside its status, read from the timetable anew; shown
    // again by itself when the next of them changes.
    void ShowWhatHolds();
    // The names of the selected rows, in row order.
    std::vector<std::string> SelectedNames() const;
    // hushline-cli on this window's files, as a crontab or a scheduled task runs it.
    std::string CommandLineForHints() const;
    // The model read anew after a dialog changed what is stored, and the list with it.
    void ReloadAfterDialog();
    void EnableControl(int id, bool enable);

    // Declared first, so that it goes last: everything below reaches into it.
    std::unique_ptr<WindowServices> m_pServices;
    const SystemPaths& m_paths;
    FileSystem& m_files;
    // The window's own thread only reads (and the Settings window's changes, which write
    // no hosts file); every change that writes the hosts file, the policies or the fence
    // runs on the worker: the block commands, the rewrite after Settings, and the
    // timetable's and the options' changes (DialogWorker).
    Actions& m_actions;
    Actions& m_workerActions;
    std::unique_ptr<Launcher> m_pOwnLauncher;
    Launcher* m_pLauncher;
    std::unique_ptr<FileChooser> m_pOwnFileChooser;
    FileChooser* m_pFileChooser;
    LoginDlgFactory m_loginDlgFactory;
    ProcessExit m_endProcess;
    FileSystem& m_reportFiles;
    WindowMessageOwner m_messages;
    // Where the dialogs this window opens send their messages: null for their own boxes.
    MessageOwner* m_pMessageSeam;
    // A dialog of the timetable or the options is open: changes made elsewhere wait for it.
    bool m_bDialogOpen = false;
    QTimer* m_pHoldTimer = nullptr;

    QIcon m_appIcon;
    QFont m_linkFont;
    NetworkModel m_model;
    ListSortState m_sortState;
    SettingsDlg m_settings;
    ChangeRunner m_runner;
    // The worker as the timetable and the options reach it.
    DialogWorker m_dialogWorker;
    StoredStateWatcher* m_watcher = nullptr;
    bool m_bInitialized = false;
    bool m_bLayouting = false;
    QSize m_sizeBlock;
    QSize m_sizeReport;
    QSize m_sizeBanner;
    QPixmap m_bmpBlock;
    QPixmap m_bmpUnblock;
    QMenu* m_pPopup = nullptr;

    QLabel* m_banner = nullptr;
    CxShadeButton* m_btnRefreshStatus = nullptr;
    CEnhancedListCtrl* m_list = nullptr;
    CxShadeButton* m_btnReport = nullptr;
    CxShadeButton* m_btnSettings = nullptr;
    CxShadeButton* m_btnRefresh = nullptr;
    CxShadeButton* m_btnBlock = nullptr;
    CxShadeButton* m_btnUnblock = nullptr;
    CxShadeButton* m_btnBlockAll = nullptr;
    CxShadeButton* m_btnUnblockAll = nullptr;
    CStaticHyperLink* m_lnkHelp = nullptr;
    CStaticHyperLink* m_lnkAbout = nullptr;
    CStaticHyperLink* m_lnkOptions = nullptr;
    CxShadeButton* m_btnTimedBlock = nullptr;
    CxShadeButton* m_btnTimetable = nullptr;
    QFrame* m_separator = nullptr;
};

}  // namespace hushline::ui
