// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/settings/SettingsDlg.h"

#include <QAction>
#include <QClipboard>
#include <QCursor>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>

#include "engine/Actions.h"
#include "engine/networks/NetworkRows.h"
#include "engine/MessageTexts.h"
#include "engine/OutcomeMessages.h"
#include "engine/networks/TextUtil.h"
#include "platform/Pause.h"
#include "res/ResourceIds.h"
#include "BuildSettings.h"
#include "ui/controls/ByteLimitValidator.h"
#include "ui/controls/CEnhancedListCtrl.h"
#include "ui/controls/CHeaderCtrlEx.h"
#include "ui/controls/CStaticHyperLink.h"
#include "ui/controls/CxShadeButton.h"
#include "ui/controls/DialogBuilder.h"
#include "ui/controls/DialogPainter.h"
#include "ui/controls/ListSetUp.h"
#include "ui/controls/Pictures.h"
#include "ui/main/DesktopLauncher.h"
#include "ui/main/Launcher.h"
#include "ui/main/WaitCursor.h"
#include "ui/main/WindowMessages.h"

namespace hushline::ui {

namespace {

constexpr int kHeaderHeight = 26;
constexpr int kImageSize = 20;
constexpr int kNameColumnWidth = 200;
constexpr int kSiteListColumnWidth = 325;
// RGB(0,102,255), the background of a row that was just added or updated.
constexpr std::uint32_t kColorChangedBack = 0xFF6600;

constexpr ShadeButtonSetUp kButtons[] = {
    {res::kIdSave, nullptr, 0, 0, "Save the changes you have made to Settings", ShadeVerticalBump, res::kIconSave,
     res::kIconSaveDisabled, res::kIconSaveHover, 8},
    {res::kIdClose, nullptr, 0, 0, "Close it without saving any changes", ShadeVerticalBump, res::kIconCancel,
     res::kIconCancelDisabled, res::kIconCancelHover, 8},
    {res::kIdAddUpdate, nullptr, 0, 0, "Add/Update this Social Network to the List", ShadeVerticalBump,
     res::kIconAdd, res::kIconAddDisabled, res::kIconAddHover, 8},
};

// The labels of the two groups, drawn straight onto the background.
constexpr int kTransparentLabels[] = {res::kIdNameLabel, res::kIdPasswordNote, res::kIdPasswordLabel,
                                      res::kIdSiteListLabel, res::kIdAddNote};

constexpr const char* kExamplesTip = "Click here to see more detailed help on adding new Social Network";
constexpr ColorRef kLinkBlue = Rgb(0, 0, 255);
constexpr ColorRef kLinkRed = Rgb(255, 0, 0);

QString ToQt(const std::string& text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

// An edit box's text, read as the fixed buffer behind it would take it.
std::string EditText(const QLineEdit& edit, std::size_t maxBytes) {
    return std::string(CutToBytes(edit.text().toStdString(), maxBytes));
}

}  // namespace

SettingsDlg::SettingsDlg(NetworkModel& model, Actions& actions, MessageOwner* messages, QWidget* parent,
                         Launcher* launcher)
    : ShadedDialog(parent),
      m_model(model),
      m_actions(actions),
      m_messages(this, messages),
      m_pOwnLauncher(launcher == nullptr ? std::make_unique<DesktopLauncher>() : nullptr),
      m_pLauncher(launcher == nullptr ? m_pOwnLauncher.get() : launcher) {
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    // The paint covers the whole client area; clearing it first would only flicker.
    DialogPainter::SuppressErase(*this);
    setObjectName(QStringLiteral("dialog%1").arg(res::kDialogSettings));
    setModal(true);
}

SettingsDlg::~SettingsDlg() = default;

// ---------------------------------------------------------------------------------------
// The window's life

int SettingsDlg::DoModal() {
    // Showing builds the controls anew (setVisible); exec shows the window.
    DestroyControls();
    const int result = exec();
    DestroyControls();
    return result;
}

void SettingsDlg::setVisible(bool visible) {
    if (visible && m_list == nullptr) Create();
    ShadedDialog::setVisible(visible);
}

void SettingsDlg::Create() {
    DestroyControls();
    // A modal frame: the window keeps the template's size.
    BuildFromTemplate(res::kDialogSettings, Frame::FixedSize);
    DoDataExchange();
    // The buffers behind the boxes: a name fits the model, so settings.db and the model
    // never disagree about a name that was cut.
    m_editName->setValidator(new ByteLimitValidator(kNameLimit, m_editName));
    m_editSiteList->setValidator(new ByteLimitValidator(kSiteListLimit, m_editSiteList));
    m_editPassword->setValidator(new ByteLimitValidator(kPasswordLimit, m_editPassword));
    ConnectCommands();
    OnInitDialog();
}

void SettingsDlg::DestroyControls() {
    const QList<QWidget*> controls = findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
    qDeleteAll(controls);
    m_pPopup = nullptr;
    m_list = nullptr;
    m_btnAddUpdate = m_btnSave = m_btnClose = nullptr;
    m_editName = m_editSiteList = m_editPassword = nullptr;
    m_lnkExamples = nullptr;
}

void SettingsDlg::DoDataExchange() {
    Bind(m_list, res::kIdCustomList);
    Bind(m_btnAddUpdate, res::kIdAddUpdate);
    Bind(m_btnSave, res::kIdSave);
    Bind(m_btnClose, res::kIdClose);
    Bind(m_editName, res::kIdNameEdit);
    Bind(m_editSiteList, res::kIdSiteListEdit);
    Bind(m_editPassword, res::kIdPasswordEdit);
    m_lnkExamples = DialogBuilder::SubclassLabel<CStaticHyperLink>(*this, res::kIdExamplesLink);
    DrawTransparent(kTransparentLabels);
}

void SettingsDlg::ConnectCommands() {
    connect(m_btnAddUpdate, &CxShadeButton::clicked, this, &SettingsDlg::OnAddUpdate);
    connect(m_btnSave, &CxShadeButton::clicked, this, &SettingsDlg::OnSave);
    connect(m_btnClose, &CxShadeButton::clicked, this, &SettingsDlg::OnClose);
    connect(m_list, &QAbstractItemView::doubleClicked, this, &SettingsDlg::OnEditItem);
    connect(m_list, &CEnhancedListCtrl::rightClick, this, &SettingsDlg::OnListRightClick);
    for (QLineEdit* edit : {m_editSiteList, m_editName, m_editPassword})
        connect(edit, &QLineEdit::textChanged, this, &SettingsDlg::OnEditChange);
}

bool SettingsDlg::OnInitDialog() {
    SetUpList();
    SetUpButtons();
    m_btnAddUpdate->setText(QString::fromUtf8(kCaptionAdd));
    m_editPassword->setText(QString::fromUtf8(m_model.loginPassword));

    CEnhancedListCtrl& list = *m_list;
    list.DeleteAllRows();
    for (std::uint32_t j = 0; j < m_model.customCount; ++j) {
        const int row = list.InsertItem(static_cast<int>(j), std::string(" ") + m_model.customNames[j]);
        list.SetCell(row, kColumnSiteList, m_model.customSiteLists[j]);
        list.SetCell(row, kColumnStatus, std::to_string(m_model.customStatus[j]));
        list.SetItemData(row, row);
    }
    list.SortByFirstColumn();

    SetUpContextMenu();
    SetUpLinks();
    // Filling the boxes above counted as edits.
    m_bUnsavedEdits = false;
    return true;
}

void SettingsDlg::SetUpList() {
    if (m_pSortState != nullptr) m_list->ShareSortState(*m_pSortState);
    ListSetUp setUp;
    setUp.columns = {{"Social Network Name", kNameColumnWidth}, {"Website List", kSiteListColumnWidth}, {"", 0}};
    setUp.fixedColumns = {kColumnStatus};
    setUp.textSortColumns = {kColumnName, kColumnSiteList};
    setUp.headerHeight = kHeaderHeight;
    setUp.imageSize = kImageSize;
    setUp.tip = kListTip;
    setUp.ApplyTo(*m_list);
}

void SettingsDlg::SetUpButtons() { ShadedDialog::SetUpButtons(kButtons); }

void SettingsDlg::SetUpLinks() {
    m_lnkExamples->SetOpener([this](const std::string& address) { OpenInBrowser(address, *m_pLauncher); });
    m_lnkExamples->SetUrl(HUSHLINE_SETTINGS_HELP_PAGE);
    m_lnkExamples->SetColours(kLinkBlue, kLinkRed);
    m_lnkExamples->SetLinkTip(QString::fromUtf8(kExamplesTip));
}

void SettingsDlg::SetUpContextMenu() {
    m_pPopup = BuildContextMenu(res::kMenuCustomList, {{res::kMenuEdit, [this] { OnEditItem(); }},
                                                       {res::kMenuRemove, [this] { OnRemoveItem(); }},
                                                       {res::kMenuCopyName, [this] { OnCopyName(); }},
                                                       {res::kMenuCopyWebsiteList, [this] { OnCopyWebsiteList(); }}});
}

// ---------------------------------------------------------------------------------------
// Rows

bool SettingsDlg::IsUpdateMode() const {
    return EqualsNoCase(m_btnAddUpdate->text().toStdString(), "update");
}

int SettingsDlg::FindEditedRow() const {
    if (m_nEditRow == -1) return m_list->FirstSelectedRow();
    // The rows may have been re-sorted since Edit: the network is found by its name.
    const std::string text = " " + m_strEditName;
    const int rows = m_list->RowCount();
    for (int row = 0; row < rows; ++row)
        if (m_list->Cell(row, kColumnName) == text) return row;
    return -1;
}

void SettingsDlg::Flash(int row, std::uint32_t textColor, std::uint32_t backColor) {
    m_list->SetRowColors(row, textColor, backColor);
    m_list->RepaintNow();
    Pause::Milliseconds(kFlashMilliseconds);
}

void SettingsDlg::BackToAddMode() {
    m_editName->clear();
    m_editSiteList->clear();
    m_btnAddUpdate->setText(QString::fromUtf8(kCaptionAdd));
    m_bUnsavedEdits = false;
}

// ---------------------------------------------------------------------------------------
// Handlers

void SettingsDlg::FocusRefusedEdit(CustomNetworkResult result) {
    if (result == CustomNetworkResult::InvalidList) m_editSiteList->setFocus();
    if (result == CustomNetworkResult::ControlInName) m_editName->setFocus();
}

void SettingsDlg::OnAddUpdate() {
    const std::string name = EditText(*m_editName, kNameLimit);
    const std::string siteList = EditText(*m_editSiteList, kSiteListLimit);
    CEnhancedListCtrl& list = *m_list;
    if (!IsUpdateMode()) {
        const CustomNetworkOutcome outcome = WithWaitCursor([&] { return m_actions.AddCustom(m_model, name, siteList); });
        WindowMessages::Show(m_messages, OutcomeMessages::ForAdd(outcome));
        FocusRefusedEdit(outcome.result);
        if (outcome.result != CustomNetworkResult::Done) return;
        // At the end, not sorted into place: the user sees where it went.
        const int row = list.InsertItem(list.RowCount(), NetworkRows::NameCell(outcome.name));
        list.SetCell(row, kColumnSiteList, outcome.siteList);
        list.SetCell(row, kColumnStatus, "0");
        list.scrollToItem(list.topLevelItem(row));
        Flash(row, kColorWhite, kColorChangedBack);
        list.SetRowColors(row, kColorBlack, kColorWhite);
    } else {
        // Without a row to update, the typed values are still checked and the change then
        // finds no network: nothing more is said.
        const int row = FindEditedRow();
        const std::string oldName = row < 0 ? std::string() : list.RowName(row);
        const CustomNetworkOutcome outcome =
            WithWaitCursor([&] { return m_actions.UpdateCustom(m_model, oldName, name, siteList); });
        WindowMessages::Show(m_messages, OutcomeMessages::ForUpdate(outcome, oldName));
        FocusRefusedEdit(outcome.result);
        if (outcome.result != CustomNetworkResult::Done) return;
        if (outcome.rewriteNeeded) m_bReapplyNeeded = true;
        QTreeWidgetItem* item = list.topLevelItem(row);
        list.setCurrentItem(item);
        list.scrollToItem(item);
        list.ClearSelection(row);
        Flash(row, kColorWhite, kColorChangedBack);
        list.SetCell(row, kColumnName, NetworkRows::NameCell(outcome.name));
        list.SetCell(row, kColumnSiteList, outcome.siteList);
        list.SetRowColors(row, kColorBlack, kColorWhite);
    }

    list.viewport()->update();
    m_bListChanged = true;
    BackToAddMode();
}

void SettingsDlg::OnEditItem() {
    const int row = m_list->FirstSelectedRow();
    if (row < 0) return;
    m_nEditRow = row;
    m_strEditName = m_list->RowName(row);
    m_editName->setText(ToQt(m_strEditName));
    m_editSiteList->setText(ToQt(m_list->Cell(row, kColumnSiteList)));
    m_editName->setFocus();
    m_btnAddUpdate->setText(QString::fromUtf8(kCaptionUpdate));
}

void SettingsDlg::OnRemoveItem() {
    CEnhancedListCtrl& list = *m_list;
    const int row = list.FirstSelectedRow();
    if (row < 0) return;
    if (m_bConfirmRemove) {
        // Asked once per run, whatever the answer.
        m_bConfirmRemove = false;
        if (m_messages.ShowMessage(kMessageRemoveConfirm, MessageIcon::Warning, MessageButtons::YesNo) !=
            MessageAnswer::Yes)
            return;
    }
    const std::string name = list.RowName(row);
    const CustomNetworkOutcome outcome = WithWaitCursor([&] { return m_actions.RemoveCustom(m_model, name); });
    WindowMessages::Show(m_messages, OutcomeMessages::ForRemove(outcome, name));
    if (outcome.result != CustomNetworkResult::Done) return;
    m_bListChanged = true;
    if (outcome.rewriteNeeded) m_bReapplyNeeded = true;

    list.ClearSelection(row);
    Flash(row, kColorBlack, kColorRed);
    delete list.takeTopLevelItem(row);
    list.RenumberRows();

    const int rows = list.RowCount();
    const int next = rows == 1 ? 0 : (row < rows ? row : -1);
    if (next >= 0) {
        QTreeWidgetItem* item = list.topLevelItem(next);
        list.setCurrentItem(item);
        item->setSelected(true);
        list.SetRowColors(next, kColorBlack, kColorWhite);
        list.scrollToItem(item);
    }
    list.viewport()->update();
    BackToAddMode();
}

void SettingsDlg::OnCopyName() {
    const int row = m_list->FirstSelectedRow();
    if (row < 0) return;
    const std::string name = m_list->RowName(row);
    CopyTextToClipboard(this, name.c_str(), name.size() + 1);
}

void SettingsDlg::OnCopyWebsiteList() {
    const int row = m_list->FirstSelectedRow();
    if (row < 0) return;
    const std::string siteList = m_list->Cell(row, kColumnSiteList);
    CopyTextToClipboard(this, siteList.c_str(), siteList.size() + 1);
}

bool SettingsDlg::CopyTextToClipboard(QWidget* /*owner*/, const char* text, std::size_t byteCount) {
    // Qt's clipboard belongs to the application, not to a window.
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (clipboard == nullptr || text == nullptr || byteCount == 0) return false;
    auto* data = new QMimeData;
    data->setText(QString::fromUtf8(text, static_cast<qsizetype>(byteCount - 1)));
    clipboard->setMimeData(data);
    return true;
}

void SettingsDlg::OnListRightClick() {
    if (m_list->FirstSelectedRow() < 0 || m_pPopup == nullptr) return;
    m_pPopup->exec(QCursor::pos());
}

void SettingsDlg::OnEditChange() { m_bUnsavedEdits = true; }

void SettingsDlg::OnSave() {
    const std::string password = EditText(*m_editPassword, kPasswordLimit);
    const PasswordChange::Outcome outcome = WithWaitCursor([&] { return m_actions.SavePassword(m_model, password); });
    WindowMessages::Show(m_messages, OutcomeMessages::ForPassword(outcome));
    // The window stays open for another try where one may work.
    if (outcome.MayTryAgain()) return;
    if (outcome.result == PasswordChange::Result::Saved) m_bUnsavedEdits = false;
    QDialog::done(QDialog::Accepted);
}

void SettingsDlg::OnClose() {
    if (m_bUnsavedEdits &&
        m_messages.ShowMessage(kMessageCloseUnsaved, MessageIcon::Warning, MessageButtons::YesNo) != MessageAnswer::Yes)
        return;
    QDialog::done(QDialog::Rejected);
}

void SettingsDlg::accept() { OnSave(); }

void SettingsDlg::reject() { OnClose(); }

}  // namespace hushline::ui
