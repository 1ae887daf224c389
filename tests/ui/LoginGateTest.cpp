// SPDX-License-Identifier: GPL-3.0-or-later
// The login gate: the dialog itself, and the main window's start-up that runs it when a
// password is stored and ends the run when it is not passed.

#include <gtest/gtest.h>

#include <QApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

#include <cstdlib>
#include <filesystem>
#include <functional>

#include "engine/MessageTexts.h"
#include "res/DialogTemplate.h"
#include "res/ResourceIds.h"
#include "platform/FileSystem.h"
#include "store/SettingsStore.h"
#include "tests/support/SqlQuery.h"
#include "tests/ui/UiTestSupport.h"
#include "ui/controls/CEnhancedListCtrl.h"
#include "ui/controls/CxShadeButton.h"
#include "ui/controls/DialogBuilder.h"
#include "ui/main/CLoginDlg.h"
#include "ui/main/MainWindowSetup.h"

namespace hushline::ui {
namespace {

using namespace test;
namespace fs = std::filesystem;

void StorePassword(const SystemPaths& paths, const std::string& password) {
    auto model = std::make_unique<NetworkModel>();
    model->InitCatalogue();
    SettingsStore store(paths.settingsFile, FileSystem::Default());
    store.LoadSettings(*model);
    ASSERT_EQ(store.SaveLoginPassword(*model, password), StoreOutcome::Saved);
}

// What a user does at the gate.
enum class Action { Type, PressEnter, ClickLogin, ClickCancel, PressEscape, CloseBox };
struct Step {
    Action action;
    std::string text = {};  // for Type: replaces the entry
};

// Performs one step on a shown gate, as the user would.
void Perform(CLoginDlg& gate, const Step& step) {
    QLineEdit& edit = (*ControlOf<QLineEdit>(gate, res::kIdLoginPassword));
    switch (step.action) {
        case Action::Type:
            edit.clear();
            // The test's entries outside ASCII are put in whole; keys carry Latin-1 only.
            if (QString::fromStdString(step.text).toLatin1().toStdString() == step.text)
                QTest::keyClicks(&edit, QString::fromStdString(step.text));
            else
                edit.insert(QString::fromStdString(step.text));
            break;
        case Action::PressEnter: QTest::keyClick(&edit, Qt::Key_Return); break;
        case Action::ClickLogin:
            QTest::mouseClick(qobject_cast<CxShadeButton*>(ControlOf(gate, res::kIdLogin)), Qt::LeftButton);
            break;
        case Action::ClickCancel:
            QTest::mouseClick(qobject_cast<CxShadeButton*>(ControlOf(gate, res::kIdLoginCancel)), Qt::LeftButton);
            break;
        case Action::PressEscape: QTest::keyClick(&edit, Qt::Key_Escape); break;
        case Action::CloseBox: gate.close(); break;
    }
}

// Makes the real gate for the main window, with a message recorder, and plays a script
// on it once its modal run has started. A gate the script leaves open is cancelled, so
// that a failing test cannot hang.
struct GateDriver {
    std::vector<Step> script;
    RecordingMessageOwner messages;
    int created = 0;
    QWidget* parent = nullptr;
    std::string password;
    bool leftOpen = false;
    bool modalWhenShown = false;
    bool focusInEdit = false;
    // The main window as the gate found it.
    int rowsAtGate = -1;
    bool mainVisibleAtGate = true;
    // Whether the gate was still open after each step.
    std::vector<bool> openAfterStep;
    // Runs when the gate shows, before the script.
    std::function<void()> atGate;

    LoginDlgFactory Factory() {
        return [this](QWidget* owner, const std::string& stored) {
            ++created;
            parent = owner;
            password = stored;
            auto gate = std::make_unique<CLoginDlg>(owner, stored, &messages);
            CLoginDlg* shown = gate.get();
            QTimer::singleShot(0, shown, [this, shown] { Play(*shown); });
            return gate;
        };
    }

    void Play(CLoginDlg& gate) {
        modalWhenShown = gate.isVisible() && QApplication::activeModalWidget() == &gate;
        focusInEdit = gate.focusWidget() == &(*ControlOf<QLineEdit>(gate, res::kIdLoginPassword));
        if (auto* window = qobject_cast<CRavelinDlg*>(parent)) {
            rowsAtGate = NetworkListOf(*window).RowCount();
            mainVisibleAtGate = window->isVisible();
        }
        if (atGate) atGate();
        for (const Step& step : script) {
            Perform(gate, step);
            openAfterStep.push_back(gate.isVisible());
        }
        if (gate.isVisible()) {
            leftOpen = true;
            gate.done(CLoginDlg::kIdCancel);
        }
    }
};

// ---------------------------------------------------------------------------------------
// The dialog

class LoginDialog : public ::testing::Test {
protected:
    void Open(const std::string& stored) {
        gate = std::make_unique<CLoginDlg>(nullptr, stored, &messages);
        ASSERT_TRUE(gate->OnInitDialog());
        gate->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(gate.get()));
        gate->activateWindow();
    }

    RecordingMessageOwner messages;
    std::unique_ptr<CLoginDlg> gate;
};

TEST_F(LoginDialog, IsBuiltFromItsTemplate) {
    Open("secret");
    EXPECT_EQ(gate->windowTitle().toStdString(), "Tessaly Hushline - Login Password");
    const res::DialogTemplate* dialogTemplate = res::FindDialogTemplate(res::kDialogLogin);
    ASSERT_NE(dialogTemplate, nullptr);
    EXPECT_EQ(gate->size(), DialogBuilder(*dialogTemplate).ClientSize());
    EXPECT_EQ(gate->minimumSize(), gate->maximumSize()) << "a fixed frame";

    auto* heading = qobject_cast<QLabel*>(ControlOf(*gate, res::kIdLoginHeading));
    ASSERT_NE(heading, nullptr);
    EXPECT_EQ(heading->text().toStdString(), "Enter Login Password");
    // 17 is the height of the character cell, not of the characters.
    EXPECT_LE(QFontMetrics(heading->font()).height(), 17);
    EXPECT_GE(QFontMetrics(heading->font()).height(), 15);
    EXPECT_EQ(heading->font().weight(), QFont::Bold);
    auto* note = qobject_cast<QLabel*>(ControlOf(*gate, res::kIdLoginNote));
    ASSERT_NE(note, nullptr);
    EXPECT_EQ(note->text().toStdString(),
              "Note: If you have forgotten the password then contact our Support Center.");

    auto* login = qobject_cast<CxShadeButton*>(ControlOf(*gate, res::kIdLogin));
    auto* cancel = qobject_cast<CxShadeButton*>(ControlOf(*gate, res::kIdLoginCancel));
    ASSERT_NE(login, nullptr);
    ASSERT_NE(cancel, nullptr);
    EXPECT_EQ(login->text().toStdString(), "Login");
    EXPECT_TRUE(login->IsDefault());
    EXPECT_EQ(cancel->text().toStdString(), "Cancel");
    EXPECT_FALSE(cancel->IsDefault());

    QLineEdit& edit = (*ControlOf<QLineEdit>(*gate, res::kIdLoginPassword));
    EXPECT_EQ(edit.echoMode(), QLineEdit::Password) << "the entry is masked";
    EXPECT_TRUE(edit.text().isEmpty());
    EXPECT_EQ(gate->focusWidget(), &edit) << "the entry has the focus";

    int banners = 0;
    for (QLabel* label : gate->findChildren<QLabel*>())
        if (label->pixmap().size() == QSize(450, 65)) ++banners;
    EXPECT_EQ(banners, 1) << "picture 166 at the top";
}

TEST_F(LoginDialog, OnlyTheStoredPasswordByteForBytePasses) {
    struct Case {
        const char* stored;
        std::string entered;
        bool passes;
    };
    const Case cases[] = {
        {"secret", "secret", true},
        {"secret", "Secret", false},
        {"secret", "SECRET", false},
        {"secret", "", false},
        {"secret", "secret ", false},
        {"secret", " secret", false},
        {"secret", "secre", false},
        {"Pa55 w0rd!", "Pa55 w0rd!", true},
        {"pässwörd", "pässwörd", true},
        {"pässwörd", "PÄSSWÖRD", false},
        {"pässwörd", "passwörd", false},
        {"", "", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.stored) + " / " + c.entered);
        messages.messages.clear();
        Open(c.stored);
        Perform(*gate, {Action::Type, c.entered});
        Perform(*gate, {Action::PressEnter});
        if (c.passes) {
            EXPECT_FALSE(gate->isVisible());
            EXPECT_EQ(gate->result(), CLoginDlg::kIdOk);
            EXPECT_TRUE(messages.messages.empty());
        } else {
            EXPECT_TRUE(gate->isVisible()) << "the gate stays for another try";
            ASSERT_EQ(messages.messages.size(), 1u);
            EXPECT_EQ(messages.messages[0].text, "Login Password is not correct. Kindly check and re-enter again.");
            EXPECT_EQ(messages.messages[0].text, kMessageWrongPassword);
            EXPECT_EQ(messages.messages[0].icon, MessageIcon::Warning);
            EXPECT_EQ((*ControlOf<QLineEdit>(*gate, res::kIdLoginPassword)).text().toStdString(), c.entered) << "the entry is kept";
        }
    }
}

TEST_F(LoginDialog, AnEntryLongerThanItsBufferIsNeverTakenForItsBeginning) {
    const std::string stored(999, 'k');
    Open(stored);
    Perform(*gate, {Action::Type, stored + "k"});
    Perform(*gate, {Action::ClickLogin});
    EXPECT_TRUE(gate->isVisible());
    EXPECT_EQ(messages.messages.size(), 1u);
    Perform(*gate, {Action::Type, stored});
    Perform(*gate, {Action::ClickLogin});
    EXPECT_FALSE(gate->isVisible());
    EXPECT_EQ(gate->result(), CLoginDlg::kIdOk);
}

// A password the command line of the same build stored beyond ASCII opens the gate when
// typed as it was given there.
TEST_F(LoginDialog, APasswordTheCommandLineStoredBeyondAsciiLetsIn) {
    TempDir dir;
    PrepareSettings(dir.Paths(), {});
    // "pässwörd ✓"
    const std::string password = "p\xc3\xa4ssw\xc3\xb6rd \xe2\x9c\x93";
    ASSERT_EQ(RunCommandLine(dir.Paths(), {QStringLiteral("password")}, password + "\n"), 0);
    auto model = std::make_unique<NetworkModel>();
    model->InitCatalogue();
    ASSERT_EQ(SettingsStore(dir.Paths().settingsFile, FileSystem::Default()).LoadSettings(*model), LoadOutcome::Loaded);
    ASSERT_EQ(std::string(model->loginPassword), password);

    Open(model->loginPassword);
    Perform(*gate, {Action::Type, "p\xc3\xa4sswo" "rd \xe2\x9c\x93"});
    Perform(*gate, {Action::ClickLogin});
    EXPECT_TRUE(gate->isVisible()) << "a letter without its accent is another password";
    Perform(*gate, {Action::Type, password});
    Perform(*gate, {Action::ClickLogin});
    EXPECT_FALSE(gate->isVisible());
    EXPECT_EQ(gate->result(), CLoginDlg::kIdOk);
}

TEST_F(LoginDialog, RetriesAreUnlimited) {
    Open("secret");
    for (int attempt = 0; attempt < 25; ++attempt) {
        Perform(*gate, {Action::Type, "guess" + std::to_string(attempt)});
        Perform(*gate, attempt % 2 == 0 ? Step{Action::PressEnter} : Step{Action::ClickLogin});
        ASSERT_TRUE(gate->isVisible()) << attempt;
    }
    EXPECT_EQ(messages.messages.size(), 25u);
    Perform(*gate, {Action::Type, "secret"});
    Perform(*gate, {Action::ClickLogin});
    EXPECT_FALSE(gate->isVisible());
    EXPECT_EQ(gate->result(), CLoginDlg::kIdOk);
    EXPECT_EQ(messages.messages.size(), 25u);
}

TEST_F(LoginDialog, CancelEscapeAndTheCloseBoxGiveUpWithoutAMessage) {
    struct Case {
        const char* what;
        Action action;
    };
    const Case cases[] = {
        {"Cancel", Action::ClickCancel},
        {"Esc", Action::PressEscape},
        {"close box", Action::CloseBox},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Open("secret");
        Perform(*gate, {Action::Type, "secret"});  // even with the right entry typed
        Perform(*gate, {c.action});
        EXPECT_FALSE(gate->isVisible());
        EXPECT_EQ(gate->result(), CLoginDlg::kIdCancel);
        EXPECT_TRUE(messages.messages.empty());
    }
}

TEST_F(LoginDialog, AnAcceptFromElsewhereStillChecksThePassword) {
    Open("secret");
    Perform(*gate, {Action::Type, "wrong"});
    static_cast<QDialog&>(*gate).accept();
    EXPECT_TRUE(gate->isVisible());
    EXPECT_EQ(messages.messages.size(), 1u);
}

// ---------------------------------------------------------------------------------------
// The start-up of the main window

class LoginAtStart : public ::testing::Test {
protected:
    MainWindowSeams Seams() {
        return MainWindowSeams{&messages, &launcher, nullptr, driver.Factory(),
                               [this](int code) { exitCodes.push_back(code); }};
    }

    TempDir dir;
    RecordingMessageOwner messages;
    RecordingLauncher launcher;
    GateDriver driver;
    std::vector<int> exitCodes;
};

TEST_F(LoginAtStart, WithoutAStoredPasswordNothingIsAsked) {
    auto dialog = StartMainWindow(dir.Paths(), Seams());
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(driver.created, 0);
    EXPECT_TRUE(Initialized(*dialog));
    EXPECT_EQ(NetworkListOf(*dialog).RowCount(), 30);
    EXPECT_TRUE(exitCodes.empty());
}

TEST_F(LoginAtStart, AStoredPasswordIsAskedForBeforeTheListIsSetUp) {
    StorePassword(dir.Paths(), "secret");
    driver.script = {{Action::Type, "secret"}, {Action::PressEnter}};
    const std::unique_ptr<CRavelinDlg> window = MainWindowSetup::Build(dir.Paths(), Seams());
    CRavelinDlg& dialog = *window;
    ASSERT_TRUE(dialog.OnInitDialog());

    EXPECT_EQ(driver.created, 1);
    EXPECT_EQ(driver.parent, &dialog) << "the gate belongs to the main window";
    EXPECT_EQ(driver.password, "secret");
    EXPECT_TRUE(driver.modalWhenShown);
    EXPECT_TRUE(driver.focusInEdit);
    EXPECT_EQ(driver.rowsAtGate, 0) << "the list is filled after the gate";
    EXPECT_FALSE(driver.mainVisibleAtGate);
    EXPECT_FALSE(driver.leftOpen);
    EXPECT_TRUE(Initialized(dialog));
    EXPECT_EQ(NetworkListOf(dialog).RowCount(), 30);
    EXPECT_TRUE(exitCodes.empty());
    EXPECT_TRUE(driver.messages.messages.empty());
}

TEST_F(LoginAtStart, WrongAttemptsThenTheRightOneOpenTheMainWindow) {
    StorePassword(dir.Paths(), "secret");
    driver.script = {{Action::Type, "Secret"}, {Action::PressEnter},  {Action::Type, ""},
                     {Action::ClickLogin},     {Action::Type, "nope"}, {Action::PressEnter},
                     {Action::Type, "secret"}, {Action::ClickLogin}};
    auto dialog = StartMainWindow(dir.Paths(), Seams());
    ASSERT_NE(dialog, nullptr) << "the window starts";
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(driver.openAfterStep, (std::vector<bool>{true, true, true, true, true, true, true, false}));
    ASSERT_EQ(driver.messages.messages.size(), 3u);
    for (const auto& message : driver.messages.messages) {
        EXPECT_EQ(message.text, kMessageWrongPassword);
        EXPECT_EQ(message.icon, MessageIcon::Warning);
    }
    EXPECT_TRUE(messages.messages.empty()) << "the window itself says nothing";
    EXPECT_TRUE(exitCodes.empty());
    EXPECT_EQ(NetworkListOf(*dialog).RowCount(), 30);
}

TEST_F(LoginAtStart, GivingUpEndsTheRunWithExitCodeZeroAndNoWindow) {
    StorePassword(dir.Paths(), "secret");
    struct Case {
        const char* what;
        std::vector<Step> script;
    };
    const Case cases[] = {
        {"Cancel", {{Action::ClickCancel}}},
        {"Esc", {{Action::PressEscape}}},
        {"close box", {{Action::CloseBox}}},
        {"a wrong try, then Cancel", {{Action::Type, "SECRET"}, {Action::PressEnter}, {Action::ClickCancel}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        driver = GateDriver();
        driver.script = c.script;
        exitCodes.clear();
        const std::unique_ptr<CRavelinDlg> window = MainWindowSetup::Build(dir.Paths(), Seams());
        CRavelinDlg& dialog = *window;
        EXPECT_EQ(dialog.DoModal(), CRavelinDlg::kEndProcess);
        EXPECT_EQ(driver.created, 1);
        EXPECT_FALSE(driver.leftOpen);
        EXPECT_EQ(exitCodes, std::vector<int>{0});
        EXPECT_FALSE(dialog.isVisible()) << "the main window is never shown";
        EXPECT_FALSE(Initialized(dialog));
        EXPECT_EQ(NetworkListOf(dialog).RowCount(), 0);
        EXPECT_TRUE(messages.messages.empty()) << "no message from the window";
    }
}

TEST_F(LoginAtStart, APasswordThatNoLongerDecryptsAsksNothing) {
    StorePassword(dir.Paths(), "secret");
    hushline::test::Exec(dir.Paths().settingsFile,
                         "UPDATE Settings SET ValueBinary = X'00112233445566778899AABBCCDDEEFF' "
                         "WHERE Name = 'bSocialProtection'");
    auto dialog = StartMainWindow(dir.Paths(), Seams());
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(driver.created, 0);
    EXPECT_TRUE(exitCodes.empty());
    EXPECT_TRUE(Initialized(*dialog));
}

// A start-up whose gate is given up after a wrong try, with the real end of the process.
void StartAndGiveUp(const TempDir& dir) {
    RecordingMessageOwner messages;
    RecordingLauncher launcher;
    GateDriver driver;
    driver.script = {{Action::Type, "wrong"}, {Action::PressEnter}, {Action::PressEscape}};
    // Nothing runs after the end of the process, so the folder goes now; the settings
    // have been read by then.
    driver.atGate = [&dir] { fs::remove_all(dir.Path()); };
    const std::unique_ptr<CRavelinDlg> window = 
        MainWindowSetup::Build(dir.Paths(), MainWindowSeams{&messages, &launcher, nullptr, driver.Factory(), {}});
    CRavelinDlg& dialog = *window;
    dialog.DoModal();
    std::_Exit(3);  // not reached when the gate ended the run
}

// The gate ends the test program itself with exit code 0 before the window's modal run
// could return.
TEST(LoginAtStartDeathTest, GivingUpEndsTheRealProcessWithExitCodeZero) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    TempDir dir;
    StorePassword(dir.Paths(), "secret");
    EXPECT_EXIT(StartAndGiveUp(dir), ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace hushline::ui
