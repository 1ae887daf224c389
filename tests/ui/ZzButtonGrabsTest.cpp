// TEMPORARY (not committed): grabs every shaded button of the four dialogs in each state
// with a fixed seed, to compare the look before and after a refactoring.

#include <gtest/gtest.h>

#include <QCursor>
#include <QDir>
#include <QEnterEvent>
#include <QTest>

#include <algorithm>
#include <memory>

#include "engine/Actions.h"
#include "platform/FileSystem.h"
#include "platform/Random.h"
#include "store/SettingsStore.h"
#include "tests/ui/DialogLookSupport.h"
#include "tests/ui/UiTestSupport.h"
#include "ui/controls/CxShadeButton.h"
#include "ui/main/CAboutDlg.h"
#include "ui/main/CLoginDlg.h"
#include "ui/settings/SettingsDlg.h"

namespace hushline::ui {
namespace {

using namespace test;

// Drives the shaded buttons of a window through their states and turns each state into a PNG. Each
// test seeds Random, builds and shows its window and passes it to GrabButtons, which hands every
// picture to Keep. Keep writes to BUTTONS_GRAB_DIR and, if BUTTONS_GRAB_COMPARE names the
// directory of an earlier run, fails the test for each picture that differs. Two runs compare only
// while seeds, object names and state suffixes stay the same.
int g_differences = 0;

void Keep(const QImage& image, const QString& name) {
    const QString dir = qEnvironmentVariable("BUTTONS_GRAB_DIR");
    // Leaves Keep alone: the test counts as skipped, yet GrabButtons still walks through the
    // states.
    if (dir.isEmpty()) GTEST_SKIP();
    const QString compare = qEnvironmentVariable("BUTTONS_GRAB_COMPARE");
    QDir().mkpath(dir);
    // Saved before the earlier picture is read, so the two variables must name different
    // directories, or each picture is compared with itself.
    image.save(dir + "/" + name + ".png");
    if (!compare.isEmpty()) {
        QImage before(compare + "/" + name + ".png");
        // Both sides get one format, because a PNG read back may have another than the grab. A
        // missing earlier file gives a null image and so counts as a difference.
        before = before.convertToFormat(QImage::Format_RGB32);
        const QImage now = image.convertToFormat(QImage::Format_RGB32);
        if (before != now) {
            ++g_differences;
            ADD_FAILURE() << "differs: " << name.toStdString();
        }
    }
}

void GrabButtons(QWidget& dialog, const QString& prefix) {
    QList<CxShadeButton*> buttons = dialog.findChildren<CxShadeButton*>();
    // Sorted by name so that the order of the grabs does not depend on the order in which a dialog
    // creates its controls.
    std::sort(buttons.begin(), buttons.end(),
              [](const QObject* a, const QObject* b) { return a->objectName() < b->objectName(); });
    for (CxShadeButton* button : buttons) {
        const QString name = prefix + "-" + button->objectName();
        Keep(Grab(*button), name + "-normal");
        // Sent straight to the button, so hovering does not depend on where the real pointer is.
        QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
        QCoreApplication::sendEvent(button, &enter);
        Keep(Grab(*button), name + "-hover");
        QEvent leave(QEvent::Leave);
        QCoreApplication::sendEvent(button, &leave);
        Keep(Grab(*button), name + "-left");
        // Remembered because a button that was disabled from the start must be so again for the
        // check below, which leaves it out of the focus and press states.
        const bool enabled = button->isEnabled();
        button->setEnabled(false);
        Keep(Grab(*button), name + "-disabled");
        button->setEnabled(enabled);
        if (button->isVisible() && button->isEnabled()) {
            // Keyboard focus takes effect only in the active window, so the window is activated
            // first.
            dialog.activateWindow();
            EXPECT_TRUE(QTest::qWaitForWindowActive(&dialog));
            button->setFocus();
            Keep(Grab(*button), name + "-focus");
            QTest::mousePress(button, Qt::LeftButton, {}, button->rect().center());
            Keep(Grab(*button), name + "-pressed");
            QTest::mouseMove(button, QPoint(-30, -30));
            Keep(Grab(*button), name + "-draggedoff");
            // Released outside the button, where the press ends without a click that could close
            // the dialog or start a command before the other buttons are grabbed.
            QTest::mouseRelease(button, Qt::LeftButton, {}, QPoint(-30, -30));
        }
    }
    Keep(Grab(dialog).copy(0, 0, 1, 1), prefix + "-dummy");
}

TEST(ZzButtonGrabs, LoginGate) {
    // Parks the pointer in the corner, away from the window placed at 40, 40, so that no button is
    // hovered by chance.
    QCursor::setPos(0, 0);
    Random::Seed(77);
    RecordingMessageOwner messages;
    auto gate = std::make_unique<CLoginDlg>(nullptr, "secret", &messages);
    ASSERT_TRUE(gate->OnInitDialog());
    gate->move(40, 40);
    gate->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(gate.get()));
    GrabButtons(*gate, "login");
}

TEST(ZzButtonGrabs, Settings) {
    QCursor::setPos(0, 0);
    TempDir dir;
    RecordingMessageOwner messages;
    RecordingLauncher launcher;
    PrepareSettings(dir.Paths(), {"Facebook"}, {{"Mastodon", "mastodon.social"}});
    SettingsStore store(dir.Paths().settingsFile, FileSystem::Default());
    auto model = std::make_unique<NetworkModel>();
    model->InitCatalogue();
    // No main window is involved here, so the test itself loads the model from the file just
    // prepared.
    store.LoadSettings(*model);
    Actions actions(FileSystem::Default(), store, dir.Paths());
    // Seeded after the preparation and right before the dialog, so that nothing in between can
    // shift the random sequence.
    Random::Seed(78);
    SettingsDlg dialog(*model, actions, &messages, nullptr, &launcher);
    dialog.Create();
    dialog.move(40, 40);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    GrabButtons(dialog, "settings");
}

TEST(ZzButtonGrabs, MainWindow) {
    QCursor::setPos(0, 0);
    TempDir dir;
    RecordingMessageOwner messages;
    RecordingLauncher launcher;
    PrepareSettings(dir.Paths(), {"Facebook"});
    Random::Seed(79);
    auto dialog = StartMainWindow(dir.Paths(), &messages, &launcher);
    ASSERT_NE(dialog, nullptr);
    // The window seeds the generator with the tick count: build the pictures again.
    Random::Seed(80);
    // The buttons draw on one generator in turn, so the order of the ids, across both loops, is
    // part of the resulting look.
    for (int id : {1, 1011, 1014, 1017}) ControlOf<CxShadeButton>(*dialog, id)->BuildShading(ShadeVerticalBump);
    for (int id : {1019, 1023, 1021, 1022}) ControlOf<CxShadeButton>(*dialog, id)->BuildShading(ShadeDiagonal);
    GrabButtons(*dialog, "main");
}

}  // namespace
}  // namespace hushline::ui
