// SPDX-License-Identifier: GPL-3.0-or-later
// The look of the login gate, the About box and the Settings window: each paints the
// shaded background, draws its listed labels without a background of their own, and
// shades its command buttons as its initialisation sets them up.

#include <gtest/gtest.h>

#include <QCursor>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include <memory>
#include <string>
#include <vector>

#include "BuildSettings.h"
#include "platform/FileSystem.h"
#include "res/ResourceIds.h"
#include "engine/Actions.h"
#include "store/SettingsStore.h"
#include "tests/ui/DialogLookSupport.h"
#include "tests/ui/UiTestSupport.h"
#include "ui/controls/CStaticHyperLink.h"
#include "ui/controls/CxShadeButton.h"
#include "ui/main/CAboutDlg.h"
#include "ui/main/CLoginDlg.h"
#include "ui/settings/SettingsDlg.h"

namespace hushline::ui {
namespace {

using namespace test;

// Checks how three dialogs are painted by grabbing them into images and counting or comparing
// pixels, alongside direct checks of labels, buttons and mouse handling. A fixture per dialog
// builds it and shows it through Show, so a test starts with an exposed window. The helpers in
// between take any QWidget, which lets the fixtures share the label and grain checks. The two
// colour predicates want one channel above 180 and the others below 90, so a half blend of blue
// and white, (128, 128, 255), counts as neither colour.
bool IsBlue(const QColor& c) { return c.blue() > 180 && c.red() < 90 && c.green() < 90; }
bool IsRed(const QColor& c) { return c.red() > 180 && c.green() < 90 && c.blue() < 90; }

// Takes any predicate on a QColor, so one scan serves both IsBlue and IsRed; an empty image gives
// 0.
template <typename Match>
int Count(const QImage& image, Match match) {
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (match(image.pixelColor(x, y))) ++count;
    return count;
}

// The assertion returns from this function alone. Called from SetUp, its failure still keeps the
// test body from running, because GoogleTest skips the body after a fatal failure there.
void Show(QWidget& dialog) {
    // The cursor at (0, 0) lies outside a dialog moved to (40, 40), so no control starts out
    // hovered and changes its colours in the grabs.
    QCursor::setPos(0, 0);
    dialog.move(40, 40);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
}

// Each listed label is a label that shows what lies behind it around its glyphs.
void ExpectTransparentLabels(QWidget& dialog, const std::vector<int>& ids) {
    for (int id : ids) {
        SCOPED_TRACE(id);
        // Controls are found by object name, "id" plus the number, among the dialog's direct
        // children. A label nested in another widget is therefore not found, and the assertion
        // then ends the loop with the remaining ids unchecked.
        auto* label = dialog.findChild<QLabel*>(QStringLiteral("id%1").arg(id), Qt::FindDirectChildrenOnly);
        ASSERT_NE(label, nullptr);
        ASSERT_FALSE(label->text().isEmpty());
        EXPECT_FALSE(label->autoFillBackground());
        EXPECT_EQ(label->palette().brush(QPalette::Window).style(), Qt::NoBrush) << "a hollow brush";
        // The label is clipped to the dialog because a part beyond its edge cannot show. The
        // threshold is 60 percent of what is left: for a visible 100 x 20 label, more than 1200 of
        // its 2000 pixels must stay the same.
        const QRect area = label->geometry() & dialog.rect();
        // Everything but the glyphs is what lies behind the label.
        EXPECT_GT(ShowThroughPixels(dialog, *label), area.width() * area.height() * 6 / 10);
    }
}

// Nothing changes between the two grabs, so their differences come from painting alone. Random
// grain nearly cancels out in the mean of a 20 x 20 block, while a change of shading would move
// that mean; this is how the two are told apart.
void ExpectGrainButNotShadingChanges(QWidget& dialog) {
    const QImage first = Grab(dialog);
    const QImage second = Grab(dialog);
    const GrainAndShading compared = CompareGrabs(first, second, UncoveredRegion(dialog));
    EXPECT_GT(compared.differingPixels, compared.comparedPixels / 2) << "new grain at every paint";
    // The largest difference starts at 0, so with no block compared the check below would pass
    // without having tested anything.
    EXPECT_GT(compared.comparedBlocks, 10);
    EXPECT_LT(compared.largestBlockDifference, 8.0) << "the same shading";
}

// ---------------------------------------------------------------------------------------
// The login gate

class LoginGateLook : public ::testing::Test {
protected:
    // Initialisation is called directly and before the dialog is shown, so the first paint already
    // finds the controls set up.
    void SetUp() override {
        // The login test types this same password; change both together.
        gate = std::make_unique<CLoginDlg>(nullptr, "secret", &messages);
        ASSERT_TRUE(gate->OnInitDialog());
        Show(*gate);
    }

    // Declared before the gate, which holds its address, so that it is destroyed after the gate.
    RecordingMessageOwner messages;
    std::unique_ptr<CLoginDlg> gate;
};

TEST_F(LoginGateLook, TheBackgroundIsTheShading) {
    const QImage shown = Grab(*gate);
    // The saved picture is the very grab that is checked next. The result is ignored, so a failed
    // save does not fail the test.
    SaveScreenshot(shown, QStringLiteral("login-gate"));
    ExpectShadedBackground(*gate, shown);
    EXPECT_FALSE(gate->testAttribute(Qt::WA_OpaquePaintEvent)) << "the platform erases as usual";
}

TEST_F(LoginGateLook, ItsTwoLabelsHaveNoBackgroundOfTheirOwn) {
    ExpectTransparentLabels(*gate, {res::kIdLoginHeading, res::kIdLoginNote});
}

TEST_F(LoginGateLook, TwoPaintsDifferInGrainButNotInShading) { ExpectGrainButNotShadingChanges(*gate); }

TEST_F(LoginGateLook, LoginAndCancelAreShadedAsSetUp) {
    const ExpectedButton buttons[] = {
        {res::kIdLogin, "MS Shell Dlg", 600, "Click here to login & launch 'Hushline'", ShadeVerticalBump, {280, 24},
         {280, 24}, {281, 26}, 8},
        {res::kIdLoginCancel, "MS Shell Dlg", 600, "Click here to cancel the login operation", ShadeVerticalBump,
         {250, 22}, {251, 22}, {252, 24}, 8},
    };
    for (const ExpectedButton& e : buttons) ExpectShadedButton(qobject_cast<CxShadeButton*>(ControlOf(*gate, e.id)), e);
    EXPECT_TRUE(qobject_cast<CxShadeButton*>(ControlOf(*gate, res::kIdLogin))->IsDefault());
    // The search covers the whole child tree, so a shaded button added to the dialog but not to
    // the table above fails here.
    EXPECT_EQ(gate->findChildren<CxShadeButton*>().size(), 2);
}

TEST_F(LoginGateLook, EnterInThePasswordPressesLogin) {
    (*ControlOf<QLineEdit>(*gate, res::kIdLoginPassword)).setText(QStringLiteral("secret"));
    // The key goes to the edit field and nothing clicks a button, so the result and the closed
    // dialog both follow from how Return is handled there.
    QTest::keyClick(&(*ControlOf<QLineEdit>(*gate, res::kIdLoginPassword)), Qt::Key_Return);
    EXPECT_EQ(gate->result(), CLoginDlg::kIdOk);
    EXPECT_FALSE(gate->isVisible());
    EXPECT_TRUE(messages.messages.empty());
}

// ---------------------------------------------------------------------------------------
// The About box

class AboutBoxLook : public ::testing::Test {
protected:
    // The same order as for the login gate: build, initialise, show.
    void SetUp() override {
        about = std::make_unique<CAboutDlg>(launcher);
        ASSERT_TRUE(about->OnInitDialog());
        Show(*about);
    }

    RecordingLauncher launcher;
    std::unique_ptr<CAboutDlg> about;
};

TEST_F(AboutBoxLook, TheBackgroundIsTheShading) {
    const QImage shown = Grab(*about);
    SaveScreenshot(shown, QStringLiteral("about-box"));
    ExpectShadedBackground(*about, shown);
    EXPECT_FALSE(about->testAttribute(Qt::WA_OpaquePaintEvent)) << "the platform erases as usual";
}

TEST_F(AboutBoxLook, ItsLabelsAndItsLinkHaveNoBackgroundOfTheirOwn) {
    ExpectTransparentLabels(*about,
                            {res::kIdSupportContact, res::kIdAboutHeading, res::kIdProductTitle, res::kIdEditionVersion,
                             res::kIdWebsiteLink});
}

TEST_F(AboutBoxLook, TwoPaintsDifferInGrainButNotInShading) { ExpectGrainButNotShadingChanges(*about); }

// The counterpart is the link in the Settings window, of the same class, which does turn red under
// the mouse.
TEST_F(AboutBoxLook, TheLinkStaysBlueUnderTheMouseThoughItsOwnHoverColourIsRed) {
    CStaticHyperLink& link = (*ControlOf<CStaticHyperLink>(*about, res::kIdWebsiteLink));
    const QImage normal = Grab(link);
    EXPECT_GT(Count(normal, IsBlue), 0);
    EXPECT_EQ(Count(normal, IsRed), 0);
    QTest::mouseMove(&link, QPoint(4, link.height() / 2));
    // Holding the mouse is the sign that hovering has begun. Without this check, a link that
    // missed the move would also stay blue and pass.
    ASSERT_EQ(QWidget::mouseGrabber(), &link) << "hovering, the link holds the mouse";
    const QImage hover = Grab(link);
    EXPECT_GT(Count(hover, IsBlue), 0);
    EXPECT_EQ(Count(hover, IsRed), 0);
    // Moving to the dialog's far corner must make the link let go of the mouse; a grab left behind
    // would keep drawing mouse events to the link.
    QTest::mouseMove(about.get(), QPoint(about->width() - 10, about->height() - 10));
    EXPECT_EQ(QWidget::mouseGrabber(), nullptr);
}

// ---------------------------------------------------------------------------------------
// The Settings window

class SettingsLook : public ::testing::Test {
protected:
    // The order matters: the settings are prepared in the temporary directory before the store
    // reads them, the catalogue is set up before LoadSettings works on the model, and the dialog
    // comes last because it is built on the model and the actions. No OnInitDialog is called here,
    // unlike in the other two fixtures.
    void SetUp() override {
        PrepareSettings(dir.Paths(), {"Facebook"},
                        {{"Mastodon", "mastodon.social,joinmastodon.org"},
                         {"Bluesky", "bsky.app,bsky.social"},
                         {"Threads", "threads.net,www.threads.net"}});
        store = std::make_unique<SettingsStore>(dir.Paths().settingsFile, FileSystem::Default());
        model->InitCatalogue();
        store->LoadSettings(*model);
        actions = std::make_unique<Actions>(FileSystem::Default(), *store, dir.Paths());
        dialog = std::make_unique<SettingsDlg>(*model, *actions, &messages, nullptr, &launcher);
        Show(*dialog);
    }

    TempDir dir;
    RecordingMessageOwner messages;
    RecordingLauncher launcher;
    std::unique_ptr<SettingsStore> store;
    std::unique_ptr<Actions> actions;
    // Created with the fixture, so SetUp can use it at once. Members are destroyed in reverse
    // order, so the dialog declared below goes before the model, the actions and the store.
    std::unique_ptr<NetworkModel> model = std::make_unique<NetworkModel>();
    std::unique_ptr<SettingsDlg> dialog;
};

TEST_F(SettingsLook, TheBackgroundIsTheShading) {
    const QImage shown = Grab(*dialog);
    SaveScreenshot(shown, QStringLiteral("settings"));
    ExpectShadedBackground(*dialog, shown);
    // The attribute tells Qt that the widget fills its whole area itself; the other two dialogs
    // are checked for the opposite.
    EXPECT_TRUE(dialog->testAttribute(Qt::WA_OpaquePaintEvent)) << "no erase before the paint";
}

TEST_F(SettingsLook, TheGroupLabelsHaveNoBackgroundOfTheirOwn) {
    ExpectTransparentLabels(*dialog,
                            {res::kIdNameLabel, res::kIdPasswordNote, res::kIdPasswordLabel, res::kIdSiteListLabel,
                             res::kIdAddNote, res::kIdExamplesLink});
}

TEST_F(SettingsLook, TwoPaintsDifferInGrainButNotInShading) { ExpectGrainButNotShadingChanges(*dialog); }

TEST_F(SettingsLook, SaveCloseAndAddAreShadedAsSetUp) {
    const ExpectedButton buttons[] = {
        {res::kIdSave, nullptr, 0, "Save the changes you have made to Settings", ShadeVerticalBump, {200, 22},
         {253, 22}, {254, 24}, 8},
        {res::kIdClose, nullptr, 0, "Close it without saving any changes", ShadeVerticalBump, {250, 22},
         {251, 22}, {252, 24}, 8},
        {res::kIdAddUpdate, nullptr, 0, "Add/Update this Social Network to the List", ShadeVerticalBump,
         {205, 20}, {246, 20}, {206, 22}, 8},
    };
    for (const ExpectedButton& e : buttons)
        ExpectShadedButton(qobject_cast<CxShadeButton*>(ControlOf(*dialog, e.id)), e);
    EXPECT_EQ(dialog->findChildren<CxShadeButton*>().size(), 3);
    EXPECT_EQ(qobject_cast<CxShadeButton*>(ControlOf(*dialog, res::kIdAddUpdate))->text().toStdString(), "Add Now")
        << "the caption comes after the set-up";
    EXPECT_TRUE(qobject_cast<CxShadeButton*>(ControlOf(*dialog, res::kIdSave))->IsDefault());
}

TEST_F(SettingsLook, EnterInAnEditBoxSaves) {
    QWidget* edit = ControlOf(*dialog, res::kIdPasswordEdit);
    ASSERT_NE(edit, nullptr);
    // Nothing was edited before Return, so the save and its one message do not depend on a changed
    // field.
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_FALSE(dialog->isVisible());
    ASSERT_EQ(messages.messages.size(), 1u);
    EXPECT_EQ(messages.messages[0].text, "Successfully saved all your changed Settings");
}

TEST_F(SettingsLook, SeeExamplesHereLinksToTheSettingsHelp) {
    auto* link = qobject_cast<CStaticHyperLink*>(ControlOf(*dialog, res::kIdExamplesLink));
    ASSERT_NE(link, nullptr) << "label 1077 is a link";
    EXPECT_EQ(link->text().toStdString(), "See Examples Here");
    EXPECT_EQ(link->toolTip().toStdString(), "Click here to see more detailed help on adding new Social Network");
    EXPECT_TRUE(link->font().underline());
    // The alignment is a set of flags that may also hold a vertical one, so the bit is tested
    // instead of comparing the whole value.
    EXPECT_TRUE(link->alignment() & Qt::AlignRight) << "right-aligned as in the template";

    EXPECT_GT(Count(Grab(*link), IsBlue), 0);
    // The text is right-aligned, so the point is taken 5 pixels from the right edge, where the
    // text ends.
    const QPoint inside(link->width() - 5, link->height() / 2);
    QTest::mouseMove(link, inside);
    ASSERT_EQ(QWidget::mouseGrabber(), link) << "hovering, the link holds the mouse";
    const QImage hover = Grab(*link);
    EXPECT_GT(Count(hover, IsRed), 0);
    // The colour has to change completely: one blue pixel left over would fail.
    EXPECT_EQ(Count(hover, IsBlue), 0);

    QTest::mouseClick(link, Qt::LeftButton, {}, inside);
    // Comparing the whole list also catches a page opened twice by one click.
    EXPECT_EQ(launcher.opened, std::vector<std::string>{HUSHLINE_SETTINGS_HELP_PAGE});
    EXPECT_TRUE(dialog->isVisible());
}

}  // namespace
}  // namespace hushline::ui
