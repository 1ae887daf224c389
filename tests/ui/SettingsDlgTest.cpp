// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <array>
#include <cstdio>

#include "engine/MessageTexts.h"
#include "res/ResourceIds.h"
#include "platform/FileSystem.h"
#include "engine/Actions.h"
#include "store/SettingsStore.h"
#include "tests/support/FileBytes.h"
#include "tests/support/SqlQuery.h"
#include "tests/ui/UiTestSupport.h"
#include "ui/controls/CEnhancedListCtrl.h"
#include "ui/controls/CHeaderCtrlEx.h"
#include "ui/controls/CxShadeButton.h"
#include "ui/settings/SettingsDlg.h"

namespace hushline::ui {
namespace {

using namespace test;
using hushline::test::Exec;
using hushline::test::One;
using hushline::test::Query;
using Custom = std::vector<std::pair<std::string, std::string>>;
// A list row as the user sees it: name (without the leading space), website list, status.
using Row = std::array<std::string, 3>;

// The wording is spelled out in this test instead of being taken from a shared constant, so a
// change to the text has to be repeated here. It is expected when an add, an update or a removal
// finds settings.db gone.
constexpr const char* kStoreNotFound =
    "Settings.db file not found. Please check again or relaunch this application to create new Settings file.";
// Expected when Save finds settings.db gone while storing a changed password. The two literals
// join into one string, so the blank that ends the first half is part of the text being compared.
constexpr const char* kStorePasswordNotFound =
    "Settings.db file not found for saving new changes. Please check again or relaunch this application to create "
    "new Settings file.";

// The order and the letter case are chosen so that file order and list order differ. The file and
// the model keep Gamma, alpha, Beta, while the list shows alpha, Beta, Gamma. Beta is therefore
// row 1 in the list but index 2 in Stored() and Modelled().
const Custom kThree = {{"Gamma", "gamma.com"}, {"alpha", "alpha.com,www.alpha.com"}, {"Beta", "beta.org"}};

// The Settings window on its own, over a settings file in a temporary directory, shown
// without a modal run so that the test drives it from outside.
class SettingsDialog : public ::testing::Test {
public:
    // Prepares the settings file, then builds the store, the actions and the window on top of it,
    // and shows the window last. The ASSERT macros in here leave only Open, not the calling test.
    // A test that opens a second time calls Reset first, which supplies a new directory.
    void Open(const Custom& custom = {}, const std::string& password = "") {
        PrepareSettings(dir->Paths(), {}, custom);
        store = std::make_unique<SettingsStore>(dir->Paths().settingsFile, FileSystem::Default());
        if (!password.empty()) {
            // The password is saved through a throwaway model. The fixture's own model can then
            // get it only from the file, by way of LoadSettings below, as it would at a real
            // start.
            auto first = std::make_unique<NetworkModel>();
            first->InitCatalogue();
            store->LoadSettings(*first);
            ASSERT_EQ(store->SaveLoginPassword(*first, password), StoreOutcome::Saved);
        }
        actions = std::make_unique<Actions>(FileSystem::Default(), *store, dir->Paths());
        dialog = std::make_unique<SettingsDlg>(*model, *actions, &messages);
        // Reset does not replace the model, so in table tests it still holds the previous case's
        // networks and password here. Initialising and loading it again, before the window is
        // shown, is what puts this case's data in place.
        model->InitCatalogue();
        ASSERT_EQ(store->LoadSettings(*model), LoadOutcome::Loaded);
        dialog->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
        // Looked up after the window is shown, because the controls belong to a showing of the
        // window. Once the dialog has been closed through done(), ControlOf finds no list until it
        // runs again.
        list = ControlOf<CEnhancedListCtrl>(*dialog, res::kIdCustomList);
        ASSERT_NE(list, nullptr);
    }

    // The cast gives null when the control does not exist or is of another class, and callers use
    // the result without a check. The id must therefore name an edit box of a window that has its
    // controls.
    QLineEdit* Edit(int id) const { return qobject_cast<QLineEdit*>(ControlOf(*dialog, id)); }
    CxShadeButton* Button(int id) const { return qobject_cast<CxShadeButton*>(ControlOf(*dialog, id)); }
    void Click(int id) { QTest::mouseClick(ControlOf(*dialog, id), Qt::LeftButton); }
    void Fill(const std::string& name, const std::string& siteList) {
        Edit(res::kIdNameEdit)->setText(QString::fromStdString(name));
        Edit(res::kIdSiteListEdit)->setText(QString::fromStdString(siteList));
    }
    void Select(const std::string& name) { SelectRows(*list, {name}); }
    // Triggers the menu's action directly, without popping the menu up. This also lets a test run
    // a command while no row is selected, a state in which a right click would not open the menu.
    void Command(int command) { MenuActionOf(*dialog, command)->trigger(); }
    // Whether Close would ask about changes not saved: it is tried and answered No, and a
    // window it closed is shown again.
    bool AsksBeforeClosing() {
        // The number of messages is noted first, so that a question recorded earlier in the test
        // is not taken for a new one.
        const std::size_t before = messages.messages.size();
        messages.answers.push_back(MessageAnswer::No);
        const bool wasVisible = dialog->isVisible();
        // The No queued above keeps a window with unsaved changes open. Clearing the answers
        // afterwards drops an unused No, but also whatever the test itself had queued, so answers
        // have to be set after calling this helper.
        dialog->OnClose();
        messages.answers.clear();
        const bool asked = messages.messages.size() > before && messages.messages.back().text == kMessageCloseUnsaved;
        // The question is taken out of the record again, so that a later comparison with Texts()
        // sees only what the test itself provoked.
        if (asked) messages.messages.pop_back();
        // With nothing unsaved, OnClose hides the window without asking, and the rest of the test
        // still needs it. A window that was already hidden, for example after Save, is left
        // hidden.
        if (wasVisible && !dialog->isVisible()) dialog->show();
        return asked;
    }

    std::vector<Row> Rows() const {
        std::vector<Row> rows;
        // Cutting the first character undoes the blank that column 0 puts before the name. Each
        // row needs at least that blank, because substr(1) throws on an empty string.
        for (int row = 0; row < list->RowCount(); ++row)
            rows.push_back({list->Cell(row, 0).substr(1), list->Cell(row, 1), list->Cell(row, 2)});
        return rows;
    }
    // settings.db's custom networks, in the order the file keeps them.
    std::vector<Row> Stored() const {
        // Reads the file with its own SQL query instead of going through the store, so the result
        // shows what was really written. rowid gives the order of insertion, independent of how
        // the list is sorted.
        std::vector<Row> rows;
        for (const auto& r : Query(dir->Paths().settingsFile, "SELECT Name, SiteList, Status FROM CustomSites ORDER BY rowid"))
            rows.push_back({r[0], r[1], r[2]});
        return rows;
    }
    std::vector<Row> Modelled() const {
        // The numeric status is turned into text so that these rows can be compared directly with
        // Stored() and Rows(), where it is text already.
        std::vector<Row> rows;
        const NetworkModel& modelled = *model;
        for (std::uint32_t j = 0; j < modelled.customCount; ++j)
            rows.push_back({modelled.customNames[j], modelled.customSiteLists[j],
                            std::to_string(modelled.customStatus[j])});
        return rows;
    }
    std::vector<std::string> Texts() const { return messages.Texts(); }
    std::string Caption() const { return Button(res::kIdAddUpdate)->text().toStdString(); }
    std::string Text(int id) const { return Edit(id)->text().toStdString(); }

    // A fresh start for the next case of a table: new files, no window, no messages.
    void Reset() {
        // The window goes first because it works on the store through the actions. The model stays
        // and is filled anew by the next Open.
        dialog.reset();
        store.reset();
        list = nullptr;
        dir = std::make_unique<TempDir>();
        messages.messages.clear();
        messages.answers.clear();
    }

    // Members are destroyed in reverse order of declaration: first the window, then the model, the
    // actions, the store and the message recorder, and the directory last. Moving a line here can
    // leave the window referring to something already destroyed.
    std::unique_ptr<TempDir> dir = std::make_unique<TempDir>();
    // Stands in for the message boxes: it records each message shown and replies from the answers
    // queued by the test.
    RecordingMessageOwner messages;
    std::unique_ptr<SettingsStore> store;
    std::unique_ptr<Actions> actions;
    std::unique_ptr<NetworkModel> model = std::make_unique<NetworkModel>();
    std::unique_ptr<SettingsDlg> dialog;
    // Not owned. It points into the window and has to be fetched again whenever the window is
    // rebuilt or run again.
    CEnhancedListCtrl* list = nullptr;
};

// ---------------------------------------------------------------------------------------
// Opening

TEST_F(SettingsDialog, OpeningShowsTheCustomNetworksSortedByNameAndThePassword) {
    Open(kThree, "secret");
    EXPECT_EQ(dialog->windowTitle().toStdString(), "Settings - Hushline");
    // The sort ignores letter case. In plain character order the capitals would come first and
    // alpha would end up last.
    EXPECT_EQ(Rows(), (std::vector<Row>{{"alpha", "alpha.com,www.alpha.com", "0"},
                                        {"Beta", "beta.org", "0"},
                                        {"Gamma", "gamma.com", "0"}}));
    for (int row = 0; row < list->RowCount(); ++row) {
        // The row data is numbered in sorted order, not in file order: alpha is the second network
        // in the file, yet its row carries 0.
        EXPECT_EQ(list->ItemData(row), row);
        EXPECT_FALSE(list->RowImage(row).isNull()) << "every row shows the network icon";
    }
    EXPECT_EQ(list->Cell(0, 0), " alpha") << "column 0 is one space and the name";
    // Name, website list and status are followed by two columns that hold the row's colours. The
    // colour check below passes indexes 3 and 4 because it counts from zero.
    EXPECT_EQ(list->columnCount(), 5);
    EXPECT_EQ(list->headerItem()->text(0).toStdString(), "Social Network Name");
    EXPECT_EQ(list->headerItem()->text(1).toStdString(), "Website List");
    EXPECT_EQ(list->columnWidth(0), 200);
    EXPECT_EQ(list->columnWidth(1), 325);
    EXPECT_TRUE(list->IsTrackRefused(2)) << "the status column cannot be dragged open";
    EXPECT_TRUE(DrawsColorsFrom(*list, 3, 4)) << "back colour in the fourth column, text in the fifth";
    EXPECT_EQ(list->Header().Height(), 26);
    EXPECT_EQ(list->TooltipText(), "Right click here for more options...");
    EXPECT_EQ(list->selectionMode(), QAbstractItemView::SingleSelection);

    EXPECT_EQ(Caption(), "Add Now");
    EXPECT_EQ(Text(res::kIdPasswordEdit), "secret");
    EXPECT_EQ(Edit(res::kIdPasswordEdit)->echoMode(), QLineEdit::Password);
    EXPECT_TRUE(Button(res::kIdSave)->IsDefault()) << "Enter acts as Save";
    // Filling the password box while opening must not count as a change, or each close would ask
    // about unsaved changes.
    EXPECT_FALSE(AsksBeforeClosing());
    const auto* label = qobject_cast<QLabel*>(ControlOf(*dialog, res::kIdSiteListLabel));
    EXPECT_EQ(label->text().toStdString(), std::string("Website List (eg: ") + kWebsiteListExample + "):");
    EXPECT_EQ(qobject_cast<QLabel*>(ControlOf(*dialog, res::kIdExamplesLink))->text().toStdString(), "See Examples Here");
}

TEST_F(SettingsDialog, TheListMenuHoldsTheFourCommandsWithTheirPictures) {
    Open(kThree);
    // findChild returns the first menu it meets among the window's descendants, so a second QMenu
    // added to the window could make this test look at the wrong one.
    QMenu* menu = dialog->findChild<QMenu*>();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->title().toStdString(), "Menu_Source");
    std::vector<std::string> items;
    for (QAction* action : menu->actions()) {
        // Separators are written as "-" so that one comparison covers both the order of the
        // commands and the lines between them.
        items.push_back(action->isSeparator() ? "-" : action->text().toStdString());
        if (!action->isSeparator()) {
            EXPECT_FALSE(action->icon().isNull()) << action->text().toStdString();
        }
    }
    EXPECT_EQ(items, (std::vector<std::string>{"Edit", "-", "Remove", "-", "Copy Social Name", "-",
                                               "Copy Website List"}));
    for (int command : {res::kMenuEdit, res::kMenuRemove, res::kMenuCopyName, res::kMenuCopyWebsiteList})
        EXPECT_NE(MenuActionOf(*dialog, command), nullptr) << command;
}

TEST_F(SettingsDialog, TheMenuOpensOnARightClickOnlyWhenARowIsSelected) {
    Open(kThree);
    // Returns whether a popup menu appeared. An open menu can hold up sendEvent until it is
    // closed, so the code that detects and closes it is queued on a timer before the event is
    // sent.
    auto rightClick = [&] {
        // Shared with the timer's lambda, so the flag stays valid even if the timer were to fire
        // after this function has returned.
        auto shown = std::make_shared<bool>(false);
        QTimer::singleShot(0, [shown] {
            if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
                *shown = true;
                menu->close();
            }
        });
        const QPoint pos(20, 5);
        // The context menu event goes straight to the viewport, without the mouse press that would
        // precede it in real use. The selection is therefore exactly what the test set beforehand.
        QContextMenuEvent event(QContextMenuEvent::Mouse, pos, list->viewport()->mapToGlobal(pos));
        QCoreApplication::sendEvent(list->viewport(), &event);
        // When no menu opened, the timer is still waiting. Running it now keeps it from firing
        // during the next right click.
        QCoreApplication::processEvents();
        return *shown;
    };
    list->clearSelection();
    EXPECT_FALSE(rightClick());
    Select("Beta");
    EXPECT_TRUE(rightClick());
}

// ---------------------------------------------------------------------------------------
// Add

TEST_F(SettingsDialog, AddStoresTheNetworkAndAppendsItsRowUnsorted) {
    struct Case {
        const char* what;
        std::string name;
        std::string siteList;
        std::string storedName;
        std::string storedList;
    };
    // The first letter is capitalised only if it is an ASCII letter at the very start, so " zeta"
    // and "über" stay as typed. In the third list the scheme goes, letters become lower case,
    // blanks are trimmed, and the blank second entry ends the list, which drops ignored.com. The
    // case " zeta" also proves that the row is appended: in plain character order its leading
    // blank would put it before Alpha.
    const Case cases[] = {
        {"capital first letter", "zeta net", "Zeta.com", "Zeta net", "zeta.com"},
        {"leading blank kept, letter as typed", " zeta", "zeta.com", " zeta", "zeta.com"},
        {"list normalised", "Zeta", " HTTP://WWW.Zeta.com , ,ignored.com", "Zeta", "www.zeta.com"},
        {"letters beyond ASCII kept", "über", "uber.de,www.uber.de", "über", "uber.de,www.uber.de"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Reset();
        Open({{"Alpha", "alpha.com"}});
        Fill(c.name, c.siteList);
        Click(res::kIdAddUpdate);

        EXPECT_TRUE(messages.messages.empty()) << (Texts().empty() ? "" : Texts()[0]);
        const Row added{c.storedName, c.storedList, "0"};
        EXPECT_EQ(Rows(), (std::vector<Row>{{"Alpha", "alpha.com", "0"}, added})) << "appended at the end";
        // Checked directly after the click, so the row's flash has to be finished by the time the
        // click has been handled.
        EXPECT_EQ(ColorsOf(*list, 1), "black on white") << "the flash is over";
        EXPECT_EQ(list->ItemData(1), 1);
        EXPECT_EQ(list->FirstSelectedRow(), -1) << "the new row is not selected";
        EXPECT_EQ(Stored(), (std::vector<Row>{{"Alpha", "alpha.com", "0"}, added}));
        EXPECT_EQ(Modelled(), (std::vector<Row>{{"Alpha", "alpha.com", "0"}, added}));
        EXPECT_EQ(Text(res::kIdNameEdit), "");
        EXPECT_EQ(Text(res::kIdSiteListEdit), "");
        EXPECT_EQ(Caption(), "Add Now");
        // The two flags differ on purpose: the list of networks has changed, but a network with
        // status 0 gives no reason to write the hosts file again.
        EXPECT_TRUE(dialog->ListChanged());
        EXPECT_FALSE(dialog->ReapplyNeeded()) << "a new network is not blocked";
        EXPECT_FALSE(AsksBeforeClosing());
    }
}

TEST_F(SettingsDialog, AddRefusesWhatItCannotStoreAndKeepsEverythingAsItWas) {
    struct Case {
        const char* what;
        std::string name;
        std::string siteList;
        std::string message;
        bool focusOnList;
    };
    // Each row expects exactly one message. The last three show that names are compared without
    // regard to letter case and surrounding blanks, even though a leading blank is kept when a
    // name is stored: " Beta " collides with Beta.
    const Case cases[] = {
        {"empty name", "", "zeta.com", kMessageIncomplete, false},
        {"empty list", "Zeta", "", kMessageIncomplete, false},
        {"list without a dot", "Zeta", "zeta", kMessageInvalidList, true},
        {"list with a path", "Zeta", "zeta.com/news", kMessageInvalidList, true},
        {"list of blanks", "Zeta", " , ", kMessageInvalidList, true},
        {"list the next load would skip", "Zeta", "2", kMessageInvalidList, true},
        {"name taken, other case", "bETA", "beta.net", kMessageNameTaken, false},
        {"name taken after the capital", "beta", "beta.net", kMessageNameTaken, false},
        {"name taken, blanks around it", " Beta ", "beta.net", kMessageNameTaken, false},
    };
    // One window serves all the cases, because a refused add must leave no trace. The rows and the
    // stored networks taken here have to match after each of them.
    Open(kThree);
    const std::vector<Row> rows = Rows();
    const std::vector<Row> stored = Stored();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        messages.messages.clear();
        Fill(c.name, c.siteList);
        // The keyboard starts in the name box, so finding it in the website list box afterwards
        // proves that the refusal moved it there.
        Edit(res::kIdNameEdit)->setFocus();
        Click(res::kIdAddUpdate);
        ASSERT_EQ(Texts(), std::vector<std::string>{c.message});
        EXPECT_EQ(messages.messages[0].icon, MessageIcon::Warning);
        EXPECT_EQ(messages.messages[0].buttons, MessageButtons::Ok);
        EXPECT_EQ(Rows(), rows);
        EXPECT_EQ(Stored(), stored);
        EXPECT_EQ(Text(res::kIdNameEdit), c.name) << "the typed texts stay for correction";
        EXPECT_EQ(Text(res::kIdSiteListEdit), c.siteList);
        EXPECT_EQ(Caption(), "Add Now");
        EXPECT_TRUE(AsksBeforeClosing());
        EXPECT_FALSE(dialog->ListChanged());
        if (c.focusOnList) {
            EXPECT_EQ(dialog->focusWidget(), Edit(res::kIdSiteListEdit));
        }
    }
}

// A name pasted with a tab, a line break or another control character in it is refused by
// both Add and Update, with the keyboard back in the name box to mend it.
TEST_F(SettingsDialog, AddAndUpdateRefuseANameHoldingAControlCharacter) {
    Open(kThree);
    const std::vector<Row> stored = Stored();
    // Adding is tried first, while no network is loaded for editing. A single Edit is then enough
    // for all the update cases, since a refused update stays in Update mode.
    for (const bool update : {false, true}) {
        if (update) {
            Select("Gamma");
            Command(res::kMenuEdit);
        }
        // Besides tab, line feed and carriage return, the names cover the escape character and
        // 0x7f, which lies outside the range below the blank and would slip past a check of that
        // range alone.
        for (const std::string name : {"Ze\tta", "Two\nLines", "Zeta\r", "\x1b[1mZeta", "Zeta\x7f"}) {
            SCOPED_TRACE(testing::PrintToString(name) + (update ? " (update)" : " (add)"));
            messages.messages.clear();
            const std::vector<Row> rows = Rows();
            Fill(name, "zeta.com");
            // Guards the test itself: if the edit box had dropped or replaced the control
            // character, the name would be harmless and the refusal below would not be tested.
            ASSERT_EQ(Text(res::kIdNameEdit), name) << "the box holds what was pasted";
            Edit(res::kIdSiteListEdit)->setFocus();
            Click(res::kIdAddUpdate);
            ASSERT_EQ(Texts(), std::vector<std::string>{kMessageNameControlCharacter});
            EXPECT_EQ(messages.messages[0].icon, MessageIcon::Warning);
            EXPECT_EQ(dialog->focusWidget(), Edit(res::kIdNameEdit));
            EXPECT_EQ(Rows(), rows);
            EXPECT_EQ(Stored(), stored);
            EXPECT_EQ(Caption(), update ? "Update" : "Add Now");
            EXPECT_FALSE(dialog->ListChanged());
        }
    }
}

// What the window stores beyond ASCII is what the command line of the same build takes:
// a name typed here is the same network there, a password saved here lets it in.
TEST_F(SettingsDialog, NamesAndPasswordsBeyondAsciiAreTheCommandLinesToo) {
    Open();
    // The block command run below works with a hosts file, so one is put in the temporary
    // directory first.
    hushline::test::WriteBytes(dir->Paths().hostsFile, "127.0.0.1 localhost\n");
    // "Café Crème 微博"
    const std::string name = "Caf\xc3\xa9 Cr\xc3\xa8me \xe5\xbe\xae\xe5\x8d\x9a";
    // The name is spelled as UTF-8 bytes, which keeps the test independent of the encoding the
    // compiler assumes for the source.
    Fill(name, "cafe.example");
    Click(res::kIdAddUpdate);
    ASSERT_EQ(Stored(), (std::vector<Row>{{name, "cafe.example", "0"}}));
    // Names match ignoring the case of ASCII letters only.
    const std::string otherCase = "CAF\xc3\xa9 CR\xc3\xa8ME \xe5\xbe\xae\xe5\x8d\x9a";
    // Only the ASCII letters change case between the two spellings; the bytes of é and è are the
    // same in both. Status 1 in the file afterwards shows that the command line found the network
    // added by the window.
    ASSERT_EQ(RunCommandLine(dir->Paths(), {QStringLiteral("block"), QString::fromStdString(otherCase)}), 0);
    EXPECT_EQ(Stored(), (std::vector<Row>{{name, "cafe.example", "1"}}));

    // "Crème brûlée ✓"
    const std::string password = "Cr\xc3\xa8me br\xc3\xbbl\xc3\xa9" "e \xe2\x9c\x93";
    // The password literal is split before its final "e" word ending because a hex escape takes
    // all the hex digits that follow: without the break, \xa9 and the e would be read as one
    // number.
    Edit(res::kIdPasswordEdit)->setText(QString::fromStdString(password));
    Click(res::kIdSave);
    ASSERT_EQ(Texts(), std::vector<std::string>{kMessagePasswordSaved});
    EXPECT_EQ(RunCommandLine(dir->Paths(), {QStringLiteral("status")}, password + "\n"), 0);
    // The same words without their accents have to fail, so the comparison does not fold accented
    // letters to plain ones.
    EXPECT_EQ(RunCommandLine(dir->Paths(), {QStringLiteral("status")}, "Creme brulee \xe2\x9c\x93\n"), 1);
}

TEST_F(SettingsDialog, AddThatTheFileRefusesShowsBothMessages) {
    Open(kThree);
    // Deleting the file under an open window makes the next write fail. The store's message comes
    // first and the window's own second, and neither the list nor the model may have gained a row.
    std::remove(dir->Paths().settingsFile.c_str());
    Fill("Zeta", "zeta.com");
    Click(res::kIdAddUpdate);
    EXPECT_EQ(Texts(), (std::vector<std::string>{kStoreNotFound, kMessageAddFailed}));
    EXPECT_EQ(messages.messages[1].icon, MessageIcon::Error);
    EXPECT_EQ(list->RowCount(), 3);
    EXPECT_EQ((*model).customCount, 3u);
    EXPECT_EQ(Text(res::kIdNameEdit), "Zeta");
    EXPECT_FALSE(dialog->ListChanged());
}

TEST_F(SettingsDialog, The101stNetworkIsRefusedWithTheAddMessageAlone) {
    Custom hundred;
    // Fills the model to its limit of 100 with Net0 to Net99, so that Zeta would be the 101st.
    for (int i = 0; i < NetworkModel::kMaxCustom; ++i)
        hundred.emplace_back("Net" + std::to_string(i), "n" + std::to_string(i) + ".com");
    Open(hundred);
    ASSERT_EQ(list->RowCount(), 100);
    Fill("Zeta", "zeta.com");
    Click(res::kIdAddUpdate);
    // No message about the file appears here, unlike when settings.db is gone: the add fails on
    // the full model and the window reports it alone.
    EXPECT_EQ(Texts(), std::vector<std::string>{kMessageAddFailed});
    EXPECT_EQ(One(dir->Paths().settingsFile, "SELECT count(*) FROM CustomSites"), "100");
}

TEST_F(SettingsDialog, TheNameBoxHoldsAtMost99BytesAndNeverHalfACharacter) {
    Open();
    QLineEdit* name = Edit(res::kIdNameEdit);
    // "é" is two bytes: 60 of them are 120 bytes, cut to 49 whole characters (98 bytes).
    name->setText(QString(60, QChar(0xE9)));
    EXPECT_EQ(name->text(), QString(49, QChar(0xE9)));
    name->clear();
    QTest::keyClicks(name, QString(99, 'a'));
    QTest::keyClicks(name, "bc");
    EXPECT_EQ(name->text(), QString(99, 'a')) << "typing at the limit is refused";
    // Pasted into the middle: the pasted text loses its tail, the rest stays.
    name->setText(QString(90, 'a'));
    // The box holds 90 bytes, so 9 of the 16 pasted ones fit, "012345678". With 10 letters before
    // them and 80 after them the result is exactly 99 bytes.
    name->setCursorPosition(10);
    QApplication::clipboard()->setText(QStringLiteral("0123456789ABCDEF"));
    name->paste();
    EXPECT_EQ(name->text(), QString(10, 'a') + "012345678" + QString(80, 'a'));

    name->setText(QString(60, QChar(0xE9)));
    Edit(res::kIdSiteListEdit)->setText("e.com");
    Click(res::kIdAddUpdate);
    // at(0) throws if the add stored nothing, which fails the test instead of reading beyond the
    // end of an empty vector.
    const std::string stored = Stored().at(0)[0];
    EXPECT_EQ(stored.size(), 98u);
    EXPECT_EQ(stored, QString(49, QChar(0xE9)).toStdString());
    EXPECT_EQ(std::string((*model).customNames[0]), stored) << "the model and the file agree";

    // The other two boxes have limits of their own, 999 for the website list and 499 for the
    // password. A longer text is cut to fit, not refused as a whole.
    Edit(res::kIdSiteListEdit)->setText(QString(1200, 'x'));
    EXPECT_EQ(Edit(res::kIdSiteListEdit)->text().size(), 999);
    Edit(res::kIdPasswordEdit)->setText(QString(600, 'p'));
    EXPECT_EQ(Edit(res::kIdPasswordEdit)->text().size(), 499);
}

// ---------------------------------------------------------------------------------------
// Edit and Update

TEST_F(SettingsDialog, EditLoadsTheSelectedRowFromTheMenuAndFromADoubleClick) {
    Open(kThree);
    // Run without a selection, the command has to leave the boxes empty and the mode unchanged.
    Command(res::kMenuEdit);
    EXPECT_EQ(Caption(), "Add Now") << "nothing selected, nothing loaded";
    EXPECT_FALSE(AsksBeforeClosing());

    Select("Beta");
    Command(res::kMenuEdit);
    EXPECT_EQ(Text(res::kIdNameEdit), "Beta");
    EXPECT_EQ(Text(res::kIdSiteListEdit), "beta.org");
    EXPECT_EQ(Caption(), "Update");
    EXPECT_EQ(dialog->focusWidget(), Edit(res::kIdNameEdit));
    // Loading a network fills the boxes, and that alone counts as unsaved, even though nothing has
    // been altered yet.
    EXPECT_TRUE(AsksBeforeClosing());

    // Row 2 is Gamma in the sorted list. The boxes still hold Beta, so the double click also shows
    // that a second load replaces the first.
    const QRect gamma = list->visualItemRect(list->topLevelItem(2));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, gamma.center());
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, gamma.center());
    EXPECT_EQ(Text(res::kIdNameEdit), "Gamma");
}

TEST_F(SettingsDialog, UpdateStoresTheChangeAndTellsWhetherTheHostsFileMustFollow) {
    struct Case {
        const char* what;
        std::string name;
        std::string siteList;
        Row row;  // Beta's row afterwards
        bool reapply;
    };
    // What decides is the website list after it has been normalised. "BETA.org" becomes beta.org,
    // equals the stored list and asks for no reapply, whereas adding Beta.net does. A changed name
    // alone never asks for one here. The status in these rows is not used; the expected rows are
    // built with 1.
    const Case cases[] = {
        {"name only", "Bravo", "beta.org", {"Bravo", "beta.org", "0"}, false},
        {"list only", "Beta", "beta.org,Beta.net", {"Beta", "beta.org,beta.net", "0"}, true},
        {"both", "bravo", "bravo.org", {"Bravo", "bravo.org", "0"}, true},
        {"letter case of the name", "BETA", "beta.org", {"BETA", "beta.org", "0"}, false},
        {"letter case of the list", "Beta", "BETA.org", {"Beta", "beta.org", "0"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Reset();
        Open(kThree);
        // Beta's status is set to 1 in the file, the model and the list alike, because the window
        // has already loaded its data. This makes it visible whether an update resets the status.
        Exec(dir->Paths().settingsFile, "UPDATE CustomSites SET Status = 1 WHERE Name = 'Beta'");
        (*model).customStatus[(*model).FindCustom("Beta")] = 1;
        list->SetCell(1, 2, "1");
        Select("Beta");
        Command(res::kMenuEdit);
        Fill(c.name, c.siteList);
        Click(res::kIdAddUpdate);

        EXPECT_TRUE(messages.messages.empty());
        EXPECT_EQ(Rows(), (std::vector<Row>{{"alpha", "alpha.com,www.alpha.com", "0"},
                                            {c.row[0], c.row[1], "1"},
                                            {"Gamma", "gamma.com", "0"}}))
            << "the row stays in its place";
        EXPECT_EQ(ColorsOf(*list, 1), "black on white");
        EXPECT_EQ(list->FirstSelectedRow(), -1);
        const Row stored{c.row[0], c.row[1], "1"};
        // Index 2, not 1: the file and the model keep Beta in third place, while the list shows it
        // in the second row.
        EXPECT_EQ(Stored().at(2), stored) << "the status stays";
        EXPECT_EQ(Modelled().at(2), stored);
        EXPECT_EQ(Caption(), "Add Now");
        EXPECT_EQ(Text(res::kIdNameEdit), "");
        EXPECT_TRUE(dialog->ListChanged());
        EXPECT_EQ(dialog->ReapplyNeeded(), c.reapply);
        EXPECT_FALSE(AsksBeforeClosing());
    }
}

// The timetable's entries follow what the window does to a network they name.
TEST_F(SettingsDialog, UpdateAndRemoveCarryTheTimetableAlong) {
    Open(kThree);
    // One entry names Beta together with another network, the other names it alone and in lower
    // case. The second also shows that names in the timetable are matched without regard to letter
    // case.
    for (const std::vector<std::string>& names :
         {std::vector<std::string>{"Beta", "Twitter"}, std::vector<std::string>{"beta"}}) {
        ScheduleEntry entry;
        entry.networks = names;
        entry.days = ScheduleEntry::kEveryDay;
        entry.startMinute = 540;
        entry.endMinute = 1020;
        ASSERT_EQ(store->Schedule().AddScheduleEntry(entry), StoreOutcome::Saved);
    }
    const std::string networks = "SELECT Id, Networks FROM Schedule ORDER BY Id";
    Select("Beta");
    Command(res::kMenuEdit);
    Fill("Bravo", "beta.org");
    Click(res::kIdAddUpdate);
    EXPECT_TRUE(messages.messages.empty());
    // The rename reaches both entries and writes the new spelling. Names within an entry are
    // separated by a line feed, and Twitter stays untouched.
    EXPECT_EQ(Query(dir->Paths().settingsFile, networks),
              (hushline::test::Rows{{"1", "Bravo\nTwitter"}, {"2", "Bravo"}}));

    messages.answers = {MessageAnswer::Yes};
    Select("Bravo");
    Command(res::kMenuRemove);
    EXPECT_EQ(Texts(), std::vector<std::string>{kMessageRemoveConfirm});
    // Entry 1 still has Twitter and survives. Entry 2 named nothing but the removed network, so it
    // is deleted as a whole.
    EXPECT_EQ(Query(dir->Paths().settingsFile, networks), (hushline::test::Rows{{"1", "Twitter"}}));
}

TEST_F(SettingsDialog, UpdateWithNothingChangedStoresNothing) {
    Open(kThree);
    Select("Gamma");
    Command(res::kMenuEdit);
    // Plants a different website list in the file without the window knowing. If Update wrote the
    // unchanged texts, this marker would be overwritten with gamma.com.
    Exec(dir->Paths().settingsFile, "UPDATE CustomSites SET SiteList = 'changed.behind.its.back' WHERE Name = 'Gamma'");
    Click(res::kIdAddUpdate);
    EXPECT_TRUE(messages.messages.empty());
    EXPECT_EQ(One(dir->Paths().settingsFile, "SELECT SiteList FROM CustomSites WHERE Name = 'Gamma'"),
              "changed.behind.its.back")
        << "nothing was written";
    // Pressing Update marks the list as changed even though nothing was written, while the hosts
    // file need not follow.
    EXPECT_TRUE(dialog->ListChanged());
    EXPECT_FALSE(dialog->ReapplyNeeded());
    EXPECT_EQ(Caption(), "Add Now");
}

TEST_F(SettingsDialog, UpdateRefusesTheNameOfAnotherNetwork) {
    Open(kThree);
    Select("Gamma");
    Command(res::kMenuEdit);
    // All three spellings match the stored alpha once letter case and the trailing blank are
    // ignored. Edit is chosen once before the loop, because each refusal keeps Gamma loaded.
    for (const char* name : {"Alpha", "ALPHA ", "alpha"}) {
        SCOPED_TRACE(name);
        messages.messages.clear();
        Fill(name, "gamma.com");
        Click(res::kIdAddUpdate);
        EXPECT_EQ(Texts(), std::vector<std::string>{kMessageNameTaken});
        EXPECT_EQ(Caption(), "Update") << "a failed update keeps the mode";
        EXPECT_EQ(Stored(), (std::vector<Row>{{"Gamma", "gamma.com", "0"},
                                              {"alpha", "alpha.com,www.alpha.com", "0"},
                                              {"Beta", "beta.org", "0"}}));
    }
}

TEST_F(SettingsDialog, UpdateThatTheFileRefusesShowsBothMessagesAndKeepsTheMode) {
    Open(kThree);
    Select("Gamma");
    Command(res::kMenuEdit);
    std::remove(dir->Paths().settingsFile.c_str());
    Fill("Gamma", "gamma.net");
    Click(res::kIdAddUpdate);
    // The store reports its failure first and the window adds its own message. The typed list
    // stays in its box, while row 2 of the list still shows the old one.
    EXPECT_EQ(Texts(), (std::vector<std::string>{kStoreNotFound, kMessageUpdateFailed}));
    EXPECT_EQ(messages.messages[1].icon, MessageIcon::Error);
    EXPECT_EQ(Caption(), "Update");
    EXPECT_EQ(Text(res::kIdSiteListEdit), "gamma.net");
    EXPECT_EQ(list->Cell(2, 1), "gamma.com");
    EXPECT_FALSE(dialog->ListChanged());
    EXPECT_FALSE(dialog->ReapplyNeeded());
}

TEST_F(SettingsDialog, UpdateAfterAHeaderClickActsOnTheNetworkThatEditLoaded) {
    Open(kThree);
    // Edit has to remember the network, not the row number. After the sort below, row 0 is Gamma,
    // so an update that went by row would change the wrong network.
    Select("alpha");  // row 0
    Command(res::kMenuEdit);
    ASSERT_EQ(Text(res::kIdNameEdit), "alpha");

    // A click on "Social Network Name" sorts descending: alpha moves to the last row.
    QHeaderView* header = list->header();
    // Aims 20 pixels into the section and at half its height, clear of the edge where a press
    // would start resizing the column.
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                      QPoint(header->sectionViewportPosition(0) + 20, header->height() / 2));
    ASSERT_EQ(RowNames(*list), (std::vector<std::string>{"Gamma", "Beta", "alpha"}));
    Select("Beta");  // another selection does not matter either

    Fill("Alpha", "alpha.org");
    Click(res::kIdAddUpdate);
    EXPECT_TRUE(messages.messages.empty());
    // The updated row stays last, where the header click had put it, and the file keeps the
    // network in second place. Neither is sorted again.
    EXPECT_EQ(Rows(), (std::vector<Row>{{"Gamma", "gamma.com", "0"}, {"Beta", "beta.org", "0"}, {"Alpha", "alpha.org", "0"}}));
    EXPECT_EQ(Stored(), (std::vector<Row>{{"Gamma", "gamma.com", "0"}, {"Alpha", "alpha.org", "0"}, {"Beta", "beta.org", "0"}}));
    EXPECT_TRUE(dialog->ReapplyNeeded());
}

// ---------------------------------------------------------------------------------------
// Remove

TEST_F(SettingsDialog, RemoveAsksOnlyTheFirstTimeEvenAfterANo) {
    Open(kThree);
    messages.answers = {MessageAnswer::No};
    Select("Beta");
    Command(res::kMenuRemove);
    ASSERT_EQ(Texts(), std::vector<std::string>{kMessageRemoveConfirm});
    EXPECT_EQ(messages.messages[0].icon, MessageIcon::Warning);
    EXPECT_EQ(messages.messages[0].buttons, MessageButtons::YesNo);
    EXPECT_EQ(list->RowCount(), 3) << "No keeps the network";
    EXPECT_EQ(Stored().size(), 3u);
    EXPECT_FALSE(dialog->ListChanged());

    // Beta is still selected after the No, so the second command needs no new selection. It
    // removes the network without a question, because the question counts as asked whatever the
    // answer was.
    Command(res::kMenuRemove);
    EXPECT_EQ(Texts().size(), 1u) << "not asked again";
    EXPECT_EQ(RowNames(*list), (std::vector<std::string>{"alpha", "Gamma"}));
    EXPECT_EQ(Stored(), (std::vector<Row>{{"Gamma", "gamma.com", "0"}, {"alpha", "alpha.com,www.alpha.com", "0"}}));
    EXPECT_EQ(Modelled(), Stored());
    EXPECT_TRUE(dialog->ListChanged());
    EXPECT_TRUE(dialog->ReapplyNeeded());
    // The rows are renumbered after a removal. Gamma carried 2 and now carries 1, in step with the
    // two networks left.
    for (int row = 0; row < list->RowCount(); ++row) EXPECT_EQ(list->ItemData(row), row);

    // Nor at the next opening of the window.
    dialog->done(QDialog::Rejected);
    // Registered before DoModal, which does not return until the window is closed. The callback
    // therefore does all the work on the reopened window and ends the run itself.
    WhenShown<SettingsDlg>([&](SettingsDlg& reopened) {
        // Select and RowNames work on the fixture's list pointer, which still refers to the
        // earlier showing and has to be moved to the new control.
        list = ControlOf<CEnhancedListCtrl>(reopened, res::kIdCustomList);
        ASSERT_NE(list, nullptr);
        Select("Gamma");
        Command(res::kMenuRemove);
        EXPECT_EQ(Texts().size(), 1u);
        EXPECT_EQ(RowNames(*list), std::vector<std::string>{"alpha"});
        reopened.done(QDialog::Rejected);
    });
    dialog->DoModal();
    EXPECT_EQ(ControlOf(*dialog, res::kIdCustomList), nullptr) << "its controls go with the run";
}

TEST_F(SettingsDialog, AfterRemoveTheSelectionMovesAsTheRowsAllow) {
    struct Case {
        const char* what;
        Custom custom;
        std::string removed;
        std::string selectedAfter;  // empty: none
    };
    // The row that moves up into the gap gets selected: without Beta, Gamma becomes row 1.
    // Removing the last of three leaves nothing selected, but of two networks the remaining one is
    // selected even when the last row was removed.
    const Case cases[] = {
        {"last of three", kThree, "Gamma", ""},
        {"middle of three", kThree, "Beta", "Gamma"},
        {"first of three", kThree, "alpha", "Beta"},
        {"second of two", {{"One", "one.com"}, {"Two", "two.com"}}, "Two", "One"},
        {"first of two", {{"One", "one.com"}, {"Two", "two.com"}}, "One", "Two"},
        {"the only one", {{"One", "one.com"}}, "One", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Reset();
        Open(c.custom);
        Select(c.removed);
        Command(res::kMenuEdit);  // also shows that Remove ends the Update mode
        Command(res::kMenuRemove);
        EXPECT_EQ(RowNamed(*list, c.removed), -1);
        const int selected = list->FirstSelectedRow();
        // With no selection the row is -1, so the empty string is compared instead of indexing the
        // names with it.
        EXPECT_EQ(selected < 0 ? std::string() : RowNames(*list)[static_cast<std::size_t>(selected)], c.selectedAfter);
        if (selected >= 0) {
            EXPECT_EQ(list->currentItem(), list->topLevelItem(selected));
            EXPECT_EQ(ColorsOf(*list, selected), "black on white");
        }
        EXPECT_EQ(Caption(), "Add Now");
        EXPECT_EQ(Text(res::kIdNameEdit), "");
        EXPECT_EQ(Text(res::kIdSiteListEdit), "");
        EXPECT_FALSE(AsksBeforeClosing());
    }
}

TEST_F(SettingsDialog, RemoveThatTheFileRefusesChangesNothing) {
    Open(kThree);
    std::remove(dir->Paths().settingsFile.c_str());
    Select("Beta");
    // No answer is queued, yet the removal goes on past its question to the store, so the
    // recorder's reply to an unscripted question counts as consent.
    Command(res::kMenuRemove);
    EXPECT_EQ(Texts(), (std::vector<std::string>{kMessageRemoveConfirm, kStoreNotFound}));
    EXPECT_EQ(list->RowCount(), 3);
    EXPECT_EQ((*model).customCount, 3u);
    EXPECT_FALSE(dialog->ListChanged());
    EXPECT_FALSE(dialog->ReapplyNeeded());
}

// settings.db may hold two networks whose names differ only in letter case: Remove and
// Update change the row that was selected, and no other.
TEST_F(SettingsDialog, RemoveAndUpdateActOnTheSelectedOneOfTwoNamesThatDifferInLetterCase) {
    struct Case {
        const char* what;
        const char* selected;
        bool remove;
        std::vector<Row> stored;
    };
    // A lookup by name that ignored letter case could not tell the two apart and would hit the
    // same network in both cases of a pair. Each pair therefore picks first one and then the
    // other, and the distinct website lists show which was changed.
    const Case cases[] = {
        {"remove the second", "FOO", true, {{"Foo", "foo.example", "0"}}},
        {"remove the first", "Foo", true, {{"FOO", "upper.example", "0"}}},
        {"update the second", "FOO", false, {{"Foo", "foo.example", "0"}, {"FOO", "new.example", "0"}}},
        {"update the first", "Foo", false, {{"Foo", "new.example", "0"}, {"FOO", "upper.example", "0"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Reset();
        Open({{"Foo", "foo.example"}, {"FOO", "upper.example"}});
        // The Yes serves the question before the first removal. The update cases do not use it,
        // and the next Reset discards it.
        messages.answers = {MessageAnswer::Yes};
        Select(c.selected);
        if (c.remove) {
            Command(res::kMenuRemove);
        } else {
            Command(res::kMenuEdit);
            Edit(res::kIdSiteListEdit)->setText(QStringLiteral("new.example"));
            Click(res::kIdAddUpdate);
        }
        EXPECT_EQ(Stored(), c.stored);
        EXPECT_EQ(Modelled(), c.stored);
        std::vector<Row> shown = Rows();
        // Both sides are sorted before comparing, because the test does not fix the order in which
        // the list shows two names that are equal apart from letter case.
        std::sort(shown.begin(), shown.end());
        std::vector<Row> expected = c.stored;
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(shown, expected);
        EXPECT_TRUE(dialog->ReapplyNeeded());
    }
}

// ---------------------------------------------------------------------------------------
// Copy

TEST_F(SettingsDialog, CopyPutsTheNameOrTheWebsiteListOnTheClipboard) {
    // The name begins with a blank of its own, so its cell starts with two. The copy has to lose
    // the one the column adds and keep the one that belongs to the name.
    Open({{" Spaced Out", "a.com,www.a.com"}});
    QClipboard* clipboard = QApplication::clipboard();
    struct Case {
        int command;
        bool selected;
        std::string expected;
    };
    const Case cases[] = {
        {res::kMenuCopyName, true, " Spaced Out"},
        {res::kMenuCopyWebsiteList, true, "a.com,www.a.com"},
        {res::kMenuCopyName, false, "untouched"},
        {res::kMenuCopyWebsiteList, false, "untouched"},
    };
    for (const Case& c : cases) {
        // A known text is placed on the clipboard before each case, so that a command run without
        // a selection can be seen to leave it alone.
        clipboard->setText(QStringLiteral("untouched"));
        if (c.selected) Select(" Spaced Out");
        else list->clearSelection();
        Command(c.command);
        EXPECT_EQ(clipboard->text().toStdString(), c.expected) << c.command << (c.selected ? " selected" : " none");
        EXPECT_TRUE(clipboard->mimeData()->hasText());
        EXPECT_FALSE(clipboard->mimeData()->hasHtml()) << "plain text only";
    }
}

TEST(SettingsClipboard, CopyTextToClipboardTakesTheBytesBeforeTheTerminatingZero) {
    const std::string text = "größe.de";
    // The length is in bytes and includes the terminating zero, hence size() + 1. Letters such as
    // ö take more than one byte in UTF-8, so a count of characters would cut the text short.
    EXPECT_TRUE(SettingsDlg::CopyTextToClipboard(nullptr, text.c_str(), text.size() + 1));
    EXPECT_EQ(QApplication::clipboard()->text().toStdString(), text);
    // A length of zero leaves no room even for the terminating zero, and the call reports failure.
    EXPECT_FALSE(SettingsDlg::CopyTextToClipboard(nullptr, "", 0));
}

// ---------------------------------------------------------------------------------------
// Save and Close

TEST_F(SettingsDialog, SaveStoresThePasswordAndClosesTheWindow) {
    struct Case {
        const char* what;
        std::string before;
        std::string typed;
        bool written;
    };
    // The file is to be written only when the typed password differs from the stored one. Emptying
    // the box counts as a change, and the message and the closing are the same whether or not
    // anything was written.
    const Case cases[] = {
        {"unchanged", "secret", "secret", false},
        {"unchanged and empty", "", "", false},
        {"new", "", "n3w pass", true},
        {"changed", "secret", "other", true},
        {"emptied", "secret", "", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Reset();
        Open({}, c.before);
        messages.messages.clear();
        // quote() turns the stored value into text, so two reads can be compared as strings
        // without interpreting the value.
        const std::string blobBefore =
            One(dir->Paths().settingsFile, "SELECT quote(ValueBinary) FROM Settings WHERE Name = 'bSocialProtection'");
        Edit(res::kIdPasswordEdit)->setText(QString::fromStdString(c.typed));
        Click(res::kIdSave);

        EXPECT_EQ(Texts(), std::vector<std::string>{kMessagePasswordSaved});
        EXPECT_EQ(messages.messages[0].icon, MessageIcon::Information);
        EXPECT_FALSE(dialog->isVisible());
        // Read before AsksBeforeClosing, because that helper runs OnClose, and closing without
        // unsaved changes ends with Rejected.
        EXPECT_EQ(dialog->result(), QDialog::Accepted);
        EXPECT_FALSE(AsksBeforeClosing());
        EXPECT_EQ(std::string((*model).loginPassword), c.typed);
        const std::string blobAfter =
            One(dir->Paths().settingsFile, "SELECT quote(ValueBinary) FROM Settings WHERE Name = 'bSocialProtection'");
        EXPECT_EQ(blobAfter != blobBefore, c.written);
        // What the next start reads: an empty password asks for no login.
        auto model = std::make_unique<NetworkModel>();
        // This local model hides the fixture's member of the same name. It starts out without the
        // window's data, so the password compared below must have come from the file.
        model->InitCatalogue();
        store->LoadSettings(*model);
        EXPECT_EQ(std::string(model->loginPassword), c.typed);
    }
}

TEST_F(SettingsDialog, EnterInAnEditBoxActsAsSave) {
    Open({}, "secret");
    QLineEdit* password = Edit(res::kIdPasswordEdit);
    password->setText("typed");
    // The key goes to the name box, not to the box that was changed, to show that Enter reaches
    // the default button from elsewhere in the window.
    QTest::keyClick(Edit(res::kIdNameEdit), Qt::Key_Return);
    EXPECT_EQ(Texts(), std::vector<std::string>{kMessagePasswordSaved});
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(std::string((*model).loginPassword), "typed");
}

TEST_F(SettingsDialog, SaveWhenTheFileCannotBeOpenedKeepsTheWindowOpen) {
    Open({}, "secret");
    std::remove(dir->Paths().settingsFile.c_str());
    Edit(res::kIdPasswordEdit)->setText("other");
    Click(res::kIdSave);
    // When the file is gone, Save stops with the store's message alone. The window stays open with
    // the typed password, and the model keeps the old one.
    EXPECT_EQ(Texts(), std::vector<std::string>{kStorePasswordNotFound});
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_TRUE(AsksBeforeClosing());
    EXPECT_EQ(std::string((*model).loginPassword), "secret");
}

TEST_F(SettingsDialog, SaveThatFailsSaysSoAndStillClosesTheWindow) {
    Open({}, "secret");
    // The file still opens but has no table to write to, which leads to the other kind of failure:
    // the window reports it and closes with Accepted all the same.
    Exec(dir->Paths().settingsFile, "DROP TABLE Settings");
    Edit(res::kIdPasswordEdit)->setText("other");
    Click(res::kIdSave);
    EXPECT_EQ(Texts(), std::vector<std::string>{kMessagePasswordNotSaved});
    EXPECT_EQ(messages.messages[0].icon, MessageIcon::Warning);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_EQ(std::string((*model).loginPassword), "secret");
    // The typed password still differs from the model's, so it counts as unsaved even though the
    // window has closed. The helper does not show the window again, since it was hidden before the
    // call.
    EXPECT_TRUE(AsksBeforeClosing());
}

TEST_F(SettingsDialog, CloseAsksOnlyWhenSomethingWasTyped) {
    struct Case {
        const char* what;
        std::function<void(SettingsDialog&)> before;
        std::function<void(SettingsDlg&)> close;
        bool asks;
    };
    auto closeButton = [](SettingsDlg& d) { QTest::mouseClick(ControlOf(d, res::kIdClose), Qt::LeftButton); };
    auto escape = [](SettingsDlg& d) { QTest::keyClick(&d, Qt::Key_Escape); };
    // close() takes the route of the title bar's close box, so the question has to come from there
    // as well as from the button and from Esc.
    auto closeBox = [](SettingsDlg& d) { d.close(); };
    auto nothing = [](SettingsDialog&) {};
    auto typeName = [](SettingsDialog& t) { QTest::keyClicks(t.Edit(res::kIdNameEdit), "x"); };
    // One more character in the box that holds "secret" is enough to make it differ from the saved
    // password.
    auto typePassword = [](SettingsDialog& t) { QTest::keyClicks(t.Edit(res::kIdPasswordEdit), "x"); };
    auto edit = [](SettingsDialog& t) {
        t.Select("Beta");
        t.Command(res::kMenuEdit);
    };
    // A successful add stores the texts and empties both boxes, so nothing is left unsaved and
    // closing must not ask.
    auto addThenNothing = [](SettingsDialog& t) {
        t.Fill("Zeta", "zeta.com");
        t.Click(res::kIdAddUpdate);
    };
    const Case cases[] = {
        {"right after opening, button", nothing, closeButton, false},
        {"right after opening, Esc", nothing, escape, false},
        {"right after opening, close box", nothing, closeBox, false},
        {"after an add", addThenNothing, closeButton, false},
        {"name typed, button", typeName, closeButton, true},
        {"password typed, Esc", typePassword, escape, true},
        {"after Edit, close box", edit, closeBox, true},
    };
    for (const Case& c : cases) {
        // Each way of closing is tried with both answers. Where no question is expected, the
        // queued answer is simply left over and Reset drops it.
        for (MessageAnswer answer : {MessageAnswer::No, MessageAnswer::Yes}) {
            SCOPED_TRACE(std::string(c.what) + (answer == MessageAnswer::Yes ? ", Yes" : ", No"));
            Reset();
            Open(kThree, "secret");
            c.before(*this);
            // Drops whatever the preparation step recorded, so that the comparison below sees the
            // messages of closing alone.
            messages.messages.clear();
            messages.answers = {answer};
            c.close(*dialog);
            if (!c.asks) {
                EXPECT_TRUE(messages.messages.empty());
                EXPECT_FALSE(dialog->isVisible());
                EXPECT_EQ(dialog->result(), QDialog::Rejected);
                continue;
            }
            ASSERT_EQ(Texts(), std::vector<std::string>{kMessageCloseUnsaved});
            EXPECT_EQ(messages.messages[0].icon, MessageIcon::Warning);
            EXPECT_EQ(messages.messages[0].buttons, MessageButtons::YesNo);
            EXPECT_EQ(dialog->isVisible(), answer == MessageAnswer::No);
            if (answer == MessageAnswer::Yes) {
                EXPECT_EQ(dialog->result(), QDialog::Rejected);
                // Yes means closing without saving: the file still holds the three networks it
                // started with, and the typed text is lost.
                EXPECT_EQ(One(dir->Paths().settingsFile, "SELECT count(*) FROM CustomSites"), "3");
            }
        }
    }
}

}  // namespace
}  // namespace hushline::ui
