#pragma once

#include <QDialog>
#include <QFont>
#include <QIcon>
#include <QList>
#include <QMap>
#include <QPixmap>
#include <QSize>

#include <atomic>
#include <list>
#include <memory>
#include <string>
#include <thread>

#include "platform/SystemPaths.h"
#include "store/SettingsStore.h"
#include "ui/controls/PaletteDib.h"
#include "ui/main/MainWindowSeams.h"
#include "ui/main/WindowMessageOwner.h"
#include "ui/settings/SettingsDlg.h"

class QAction;
class QFrame;
class QLabel;
class QMenu;

namespace hushline {
class MessageOwner;
}

namespace hushline::ui {

class CEnhancedListCtrl;
class CStaticHyperLink;
class CxShadeButton;
class FileChooser;
class Launcher;

// The main window: the banner, the list of networks with their statuses, the block
// commands and the buttons to the Settings window and the report. It holds the Settings
// object and with it the one NetworkModel of the run.
class CRavelinDlg : public QDialog {
    Q_OBJECT

public:
    static constexpr const char* kTitle = "Tessaly Hushline Enterprise Edition";
    static constexpr const char* kNetworkListTip = "Right click here for more options...";
    static constexpr const char* kMessageSuccess =
        "Successfully Blocked/Unblocked selected Social Networks on your computer.You can close this software now, no need to run it in the background.\n\nYou may have to close and reopen the applications (like Firefox, Chrome, IE etc) for changes to take effect.";
    static constexpr const char* kMessageBusy =
        "Social Network Blocking operation is in progress... Please wait for a while & try again";
    static constexpr int kMinimumWidth = 760;
    static constexpr int kMinimumHeight = 580;
    // DoModal's result when the start-up ended the run before the window was shown.
    static constexpr int kEndProcess = -1;
    static constexpr int kIdOk = 1;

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

    // The network list.
    void SetUpNetworkList();
    void FitStatusColumn();

    // Applies the marked rows on the worker thread.
    static unsigned BlockWorker(CRavelinDlg* dialog);

    // Inspection, for the owner and for tests.
    QWidget* Control(int id) const;
    CEnhancedListCtrl& List() const { return *m_list; }
    QMenu& ContextMenu() const { return *m_pPopup; }
    QAction* MenuAction(int command) const;
    const NetworkModel& Model() const { return m_settings.m_model; }
    SettingsDlg& Settings() { return m_settings; }
    bool IsInitialized() const { return m_bInitialized; }
    QSize MeasuredBlockSize() const { return m_sizeBlock; }
    QSize MeasuredReportSize() const { return m_sizeReport; }
    QSize MeasuredBannerSize() const { return m_sizeBanner; }
    // Whether a worker has been started and has not finished yet.
    bool IsWorkerRunning() const;
    bool IsLayouting() const { return m_bLayouting; }
    // Paint requests that drew the background, and those skipped during a layout.
    int BackgroundPaints() const { return m_nBackgroundPaints; }
    int SkippedPaints() const { return m_nSkippedPaints; }
    const PaletteDib& Background() const { return m_background; }

protected:
    bool event(QEvent* event) override;
    void reject() override;
    void accept() override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    struct Worker {
        std::thread thread;
        std::atomic<bool> done{false};
    };

    void DoDataExchange();
    void ConnectCommands();
    void SetUpContextMenu();
    void SetUpLinks();
    void SetUpButtons();
    void LayoutControls();
    int RunLoginGate();
    void MarkPending(int row, const char* status);
    void StartBlockWorker();
    void ReapWorkers();
    void WaitForWorkers();
    void EnableControl(int id, bool enable);

    SystemPaths m_paths;
    std::unique_ptr<Launcher> m_pOwnLauncher;
    Launcher* m_pLauncher;
    std::unique_ptr<FileChooser> m_pOwnFileChooser;
    FileChooser* m_pFileChooser;
    LoginDlgFactory m_loginDlgFactory;
    ProcessExit m_endProcess;
    FileSystem& m_reportFiles;
    WindowMessageOwner m_messages;
    SettingsStore m_store;

    QIcon m_hIcon;
    QFont m_headerFont;
    QFont m_linkFont;
    QList<QPixmap> m_networkImages;
    SettingsDlg m_settings;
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
    int m_nBackgroundPaints = 0;
    int m_nSkippedPaints = 0;

    QLabel* m_banner = nullptr;
    CxShadeButton* m_btnOk = nullptr;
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
};

}  // namespace hushline::ui
