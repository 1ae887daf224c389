// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPixmap>

#include <cstddef>
#include <memory>
#include <string>

#include "engine/changes/CustomNetworkChange.h"
#include "engine/networks/NetworkModel.h"
#include "engine/changes/PasswordChange.h"
#include "engine/networks/WebsiteList.h"
#include "ui/controls/ShadedDialog.h"
#include "ui/main/WindowMessageOwner.h"

class QAction;
class QLineEdit;
class QMenu;

namespace hushline {
class Actions;
}

namespace hushline::ui {

class CEnhancedListCtrl;
class CStaticHyperLink;
class CxShadeButton;
class Launcher;
class ListSortState;

// The Settings window: the custom networks (a name and a website list each) and the login
// password. Adding, updating and removing a network reach settings.db and the model at
// once; the password waits for Save.
//
// The object lives as long as the main window and edits the one NetworkModel of the run,
// which the main window owns and lends it. Its controls exist only while the window is
// open: every opening builds them anew from template 196 and fills the list from the
// model again. The rules of a change live in the engine, reached through Actions; the
// window collects the input and shows the outcome.
class SettingsDlg : public ShadedDialog {
    Q_OBJECT

public:
    static constexpr const char* kCaptionAdd = "Add Now";
    static constexpr const char* kCaptionUpdate = "Update";
    static constexpr const char* kListTip = "Right click here for more options...";
    // Longest texts the edit boxes hold, in bytes: a name fits the model's name slot.
    static constexpr int kNameLimit = static_cast<int>(CustomNetworkChange::kMaxNameBytes);
    static constexpr int kSiteListLimit = static_cast<int>(kMaxWebsiteList);
    static constexpr int kPasswordLimit = static_cast<int>(PasswordChange::kMaxPasswordBytes);
    static constexpr int kFlashMilliseconds = 400;

    // The columns of the list.
    static constexpr int kColumnName = 0;
    static constexpr int kColumnSiteList = 1;
    static constexpr int kColumnStatus = 2;

    // model: the run's networks, which the window edits; actions: the engine's front
    // door. messages may be null: then the window shows real message boxes; otherwise
    // every message goes there. launcher opens the "See Examples Here" link; null: the
    // desktop.
    SettingsDlg(NetworkModel& model, Actions& actions, MessageOwner* messages = nullptr, QWidget* parent = nullptr,
                Launcher* launcher = nullptr);
    ~SettingsDlg() override;

    // Runs the window modally; QDialog::Accepted after Save, Rejected after Close. Each
    // run opens it with its controls built anew and takes them away at the end.
    int DoModal();
    bool OnInitDialog();
    // Shown without its controls (at the start of DoModal, or by any other show), the
    // window first builds them from the template and initialises them.
    void setVisible(bool visible) override;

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

    // Sorts its list by the owner's shared state from the next opening on.
    void ShareSortState(ListSortState& state) { m_pSortState = &state; }

    // What the last opening changed, for the owner: it clears them before each opening.
    // A custom network was added, updated or removed: the owner rebuilds its list.
    bool ListChanged() const { return m_bListChanged; }
    // A network went or its website list changed: the owner rewrites the hosts file.
    bool ReapplyNeeded() const { return m_bReapplyNeeded; }
    void ClearChangeFlags() { m_bListChanged = m_bReapplyNeeded = false; }

protected:
    void accept() override;
    void reject() override;

private:
    // Builds the window's controls from the template and initialises them (OnInitDialog).
    void Create();
    void DestroyControls();
    void DoDataExchange();
    void ConnectCommands();
    void SetUpList();
    void SetUpContextMenu();
    void SetUpButtons();
    void SetUpLinks();
    bool IsUpdateMode() const;
    int FindEditedRow() const;
    // After a refused add or update, the keyboard goes to the box whose text was refused.
    void FocusRefusedEdit(CustomNetworkResult result);
    void Flash(int row, std::uint32_t textColor, std::uint32_t backColor);
    void BackToAddMode();

    NetworkModel& m_model;
    Actions& m_actions;
    ListSortState* m_pSortState = nullptr;
    // An edit box changed since the window was set up or since the last successful add,
    // update, remove or save: Close asks first.
    bool m_bUnsavedEdits = false;
    bool m_bConfirmRemove = true;
    // The row the last Edit loaded (-1 before any), kept across openings.
    int m_nEditRow = -1;
    bool m_bListChanged = false;
    bool m_bReapplyNeeded = false;
    WindowMessageOwner m_messages;
    std::unique_ptr<Launcher> m_pOwnLauncher;
    Launcher* m_pLauncher;

    QMenu* m_pPopup = nullptr;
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
    CStaticHyperLink* m_lnkExamples = nullptr;
};

}  // namespace hushline::ui
