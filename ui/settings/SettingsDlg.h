#pragma once

#include <QDialog>
#include <QFont>
#include <QList>
#include <QMap>
#include <QPixmap>

#include <cstddef>
#include <memory>
#include <string>

#include "engine/NetworkModel.h"
#include "engine/WebsiteList.h"
#include "ui/controls/PaletteDib.h"
#include "ui/main/WindowMessageOwner.h"

class QAction;
class QLabel;
class QLineEdit;
class QMenu;

namespace hushline {
class SettingsStore;
}

namespace hushline::ui {

class CEnhancedListCtrl;
class CStaticHyperLink;
class CxShadeButton;
class Launcher;

// The Settings window: the custom networks (a name and a website list each) and the login
// password. Adding, updating and removing a network reach settings.db and the model at
// once; the password waits for Save.
//
// The object lives as long as the main window and holds the one NetworkModel of the run.
// Its controls exist only while the window is open: every opening builds them anew from
// template 196 and fills the list from the model again.
class SettingsDlg : public QDialog {
    Q_OBJECT

public:
    static constexpr const char* kCaptionAdd = "Add Now";
    static constexpr const char* kCaptionUpdate = "Update";
    static constexpr const char* kListTip = "Right click here for more options...";
    // Longest texts the edit boxes hold, in bytes: a name fits the model's name slot.
    static constexpr int kNameLimit = NetworkModel::kNameSize - 1;
    static constexpr int kSiteListLimit = static_cast<int>(kMaxWebsiteList);
    static constexpr int kPasswordLimit = 499;
    static constexpr int kFlashMilliseconds = 400;

    // The columns of the list.
    static constexpr int kColumnName = 0;
    static constexpr int kColumnSiteList = 1;
    static constexpr int kColumnStatus = 2;

    // store: settings.db. messages may be null: then the window shows real message boxes;
    // otherwise every message goes there, on the user-interface thread. launcher opens
    // the "See Examples Here" link; null: the desktop.
    explicit SettingsDlg(SettingsStore& store, MessageOwner* messages = nullptr, QWidget* parent = nullptr,
                         Launcher* launcher = nullptr);
    ~SettingsDlg() override;

    // Runs the window modally; QDialog::Accepted after Save, Rejected after Close.
    int DoModal();
    // Builds the window's controls from the template and initialises them, without
    // showing the window. DoModal starts with it; a caller that shows the window itself
    // (a test, for one) starts here.
    void Create();
    bool OnInitDialog();

    // Handlers.
    void OnAddUpdate();
    void OnEditItem();
    void OnRemoveItem();
    void OnCopyName();
    void OnCopyWebsiteList();
    void OnListRightClick();
    void OnEditChange();
    void OnSave();
    void OnClose();

    // Puts byteCount - 1 bytes of text (byteCount counts the terminating zero) on the
    // clipboard as plain text. False when there is no clipboard to put it on.
    static bool CopyTextToClipboard(QWidget* owner, const char* text, std::size_t byteCount);

    // Inspection, for the owner and for tests; null while the window has no controls.
    QWidget* Control(int id) const;
    CEnhancedListCtrl* List() const { return m_list; }
    QMenu* ContextMenu() const { return m_pPopup; }
    QAction* MenuAction(int command) const { return m_menuActions.value(command, nullptr); }
    // The background picture of the last paint.
    const PaletteDib& Background() const { return m_background; }

    NetworkModel m_model;
    bool m_bUnsavedEdits = false;
    bool m_bConfirmRemove = true;
    int m_nEditRow = -1;
    bool m_bListChanged = false;
    bool m_bReapplyNeeded = false;

protected:
    void accept() override;
    void reject() override;
    // Enter presses the default button, as Qt would for a QPushButton.
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void DestroyControls();
    void DoDataExchange();
    void ConnectCommands();
    void SetUpList();
    void SetUpContextMenu();
    void SetUpButtons();
    void SetUpLinks();
    bool IsUpdateMode() const;
    int FindEditedRow() const;
    bool NameTakenByOtherRow(const std::string& name, int exceptRow) const;
    std::string RowName(int row) const;
    void Flash(int row, std::uint32_t textColor, std::uint32_t backColor);
    void BackToAddMode();

    SettingsStore& m_store;
    WindowMessageOwner m_messages;
    std::unique_ptr<Launcher> m_pOwnLauncher;
    Launcher* m_pLauncher;
    PaletteDib m_background;

    QFont m_headerFont;
    QList<QPixmap> m_images;
    QPixmap m_bmpCopy;
    QPixmap m_bmpRemove;
    QPixmap m_bmpEdit;
    QMenu* m_pPopup = nullptr;
    QMap<int, QAction*> m_menuActions;
    // The stored name of the network that the last Edit loaded: Update finds its row by
    // it, since a click on a header may have re-sorted the rows since.
    std::string m_strEditName;
    bool m_bEditNameKnown = false;

    CEnhancedListCtrl* m_list = nullptr;
    CxShadeButton* m_btnAddUpdate = nullptr;
    CxShadeButton* m_btnSave = nullptr;
    CxShadeButton* m_btnClose = nullptr;
    QLineEdit* m_editName = nullptr;
    QLineEdit* m_editSiteList = nullptr;
    QLineEdit* m_editPassword = nullptr;
    QLabel* m_lblName = nullptr;
    CStaticHyperLink* m_lnkExamples = nullptr;
};

}  // namespace hushline::ui
