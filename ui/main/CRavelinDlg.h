#pragma once

#include <QDialog>
#include <QFont>
#include <QIcon>
#include <QMap>
#include <QPixmap>
#include <QSize>

#include <atomic>
#include <list>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/HostsRewrite.h"
#include "engine/NetworkModel.h"
#include "engine/NetworkRow.h"
#include "platform/SystemPaths.h"
#include "store/SettingsStore.h"
#include "ui/controls/ListSortState.h"
#include "ui/controls/PaletteDib.h"
#include "ui/main/MainWindowSeams.h"
#include "ui/main/WindowMessageOwner.h"
#include "ui/settings/SettingsDlg.h"

class QAction;
class QFrame;
class QLabel;
class QFileSystemWatcher;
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

// The main window: the banner, the list of networks with their statuses, the block
// commands and the buttons to the Settings window and the report. It owns the one
// NetworkModel of the run and lends it to the Settings window. A block command runs the
// engine's BlockChange on a worker thread with a copy of the list's rows and of the model,
// and takes the result back once it is done; while a change runs, no other starts.
class CRavelinDlg : public QDialog {
    Q_OBJECT

public:
    static constexpr const char* kTitle = "Tessaly Hushline Enterprise Edition";
    static constexpr const char* kNetworkListTip = "Right click here for more options...";
    static constexpr int kMinimumWidth = 760;
    static constexpr int kMinimumHeight = 580;
    // DoModal's result when the start-up ended the run before the window was shown.
    static constexpr int kEndProcess = -1;
    static constexpr int kIdOk = 1;
    // The command of the About item in the system menu (Windows).
    static constexpr unsigned kAboutCommand = 16;

    // messages and launcher may be null: then the window shows real message boxes and
    // uses the desktop. A messages object given here receives every message on the
    // user-interface thread.
    explicit CRavelinDlg(SystemPaths paths, MessageOwner* messages = nullptr, Launcher* launcher = nullptr,
                         QWidget* parent = nullptr);
    CRavelinDlg(SystemPaths paths, MainWindowSeams seams, QWidget* parent = nullptr);
    ~CRavelinDlg() override;

    // Initialises the dialog and runs it modally. kEndProcess when the login gate ended
    // the run: the window has not been shown.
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

    // LinkNotifyMessage (1125) from a link: the "About" link opens the About box.
    int OnHyperlinkNotify(int controlId, int parameter);
    // A system-menu command (WM_SYSCOMMAND): the About item opens the About box and is
    // handled (true); every other command is left to the system (false).
    bool OnSysCommand(unsigned command);

    // The network list.
    void SetUpNetworkList();
    void FitStatusColumn();

    // Applies a change on the worker thread: the engine's block change on the copied
    // rows and model, handed back to the window when it is done.
    struct BlockJob;
    static unsigned BlockWorker(CRavelinDlg* dialog, const std::shared_ptr<BlockJob>& job);

    // Inspection, for the owner and for tests.
    QWidget* Control(int id) const;
    CEnhancedListCtrl& List() const { return *m_list; }
    QMenu& ContextMenu() const { return *m_pPopup; }
    QAction* MenuAction(int command) const;
    const NetworkModel& Model() const { return m_model; }
    SettingsDlg& Settings() { return m_settings; }
    bool IsInitialized() const { return m_bInitialized; }
    QSize MeasuredBlockSize() const { return m_sizeBlock; }
    QSize MeasuredReportSize() const { return m_sizeReport; }
    QSize MeasuredBannerSize() const { return m_sizeBanner; }
    // Whether a change runs: from the moment a block command is accepted until its result
    // is shown.
    bool IsChangeRunning() const { return m_bBusy.load(); }
    // Whether a worker thread has been started and its change is not shown yet.
    bool IsWorkerRunning() const;
    bool IsLayouting() const { return m_bLayouting; }
    const PaletteDib& Background() const { return m_background; }

protected:
    bool event(QEvent* event) override;
    void reject() override;
    void accept() override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
#ifdef _WIN32
    // WM_SYSCOMMAND of the About item.
    bool nativeEvent(const QByteArray& eventType, void* message, qintptr* result) override;
#endif

private:
    void RunAboutBox();
    // A worker thread and the change it works on; `done` (set last, with release order)
    // tells the window's poll that the job may be read.
    struct Worker {
        std::thread thread;
        std::shared_ptr<BlockJob> job;
        std::atomic<bool> done{false};
        bool shown = false;
    };

    void DoDataExchange();
    void ConnectCommands();
    void SetUpContextMenu();
    void SetUpLinks();
    void SetUpButtons();
    void LayoutControls();
    int RunLoginGate();
    void MarkPending(int row, const char* status);
    // Accepts a change: busy, and the commands off until FinishChange.
    void BeginChange();
    void StartBlockWorker();
    // Back on this thread with the worker's result: the rows settle, the messages show,
    // the commands come back.
    void FinishChange(const std::shared_ptr<BlockJob>& job);
    // Busy no more; the success message when the change was written and stored; the
    // commands back as the worker leaves them.
    void EndChange(bool succeeded);
    // The list after a change: the rows settled in place (the first selected one
    // deselected when the hosts file was written), or rebuilt from the model when the
    // networks themselves changed elsewhere.
    void ShowRows(const std::vector<NetworkRow>& rows, bool written);
    // Watches settings.db and the hosts file (and their folders, since a replacement swaps
    // the file) for changes made by another window or command.
    void WatchStoredState();
    // After such a change: the model read anew and, when its networks differ, the list
    // rebuilt. Waits while a change of this window runs or the Settings window is open.
    void OnStoredStateChanged();
    // Shows the result of every worker that is done; run by a short poll while one works.
    void ShowFinishedWorkers();
    void ReapWorkers();
    void WaitForWorkers();
    void EnableControl(int id, bool enable);

    SystemPaths m_paths;
    FileSystem& m_files;
    std::unique_ptr<Launcher> m_pOwnLauncher;
    Launcher* m_pLauncher;
    std::unique_ptr<FileChooser> m_pOwnFileChooser;
    FileChooser* m_pFileChooser;
    LoginDlgFactory m_loginDlgFactory;
    ProcessExit m_endProcess;
    FileSystem& m_reportFiles;
    WindowMessageOwner m_messages;
    SettingsStore m_store;

    QIcon m_appIcon;
    QFont m_linkFont;
    NetworkModel m_model;
    ListSortState m_sortState;
    SettingsDlg m_settings;
    // Set on this thread when a change is accepted, cleared when its result is shown.
    std::atomic<bool> m_bBusy{false};
    bool m_bInitialized = false;
    bool m_bLayouting = false;
    QSize m_sizeBlock;
    QSize m_sizeReport;
    QSize m_sizeBanner;
    QPixmap m_bmpBlock;
    QPixmap m_bmpUnblock;
    QPixmap m_bmpVisit;
    QMenu* m_pPopup = nullptr;
    QMap<int, QAction*> m_menuActions;
    PaletteDib m_background;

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
    QFrame* m_separator = nullptr;

    std::list<Worker> m_workers;
    QTimer* m_workerPoll = nullptr;
    QFileSystemWatcher* m_watcher = nullptr;
    QTimer* m_watchSettle = nullptr;
    bool m_bStoredStateChanged = false;
};

}  // namespace hushline::ui
