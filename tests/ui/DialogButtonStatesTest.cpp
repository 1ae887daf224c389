// SPDX-License-Identifier: GPL-3.0-or-later
// Every shaded button of the login gate, the Settings window and the main window, taken
// through its states as a user does: under the mouse and away again, disabled, focused,
// held down and dragged off. Each state must show, and each must go again without a trace.
//
// With HUSHLINE_BUTTON_GRABS set to a folder, every grab is also saved there (with fixed
// grain) and, with HUSHLINE_BUTTON_GRABS_BEFORE naming the folder of an earlier run,
// compared with it pixel for pixel: a change to how the buttons draw shows no change.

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
#include "res/ResourceIds.h"
#include "store/SettingsStore.h"
#include "tests/support/PixelStatistics.h"
#include "tests/ui/DialogLookSupport.h"
#include "tests/ui/UiTestSupport.h"
#include "ui/controls/CxShadeButton.h"
#include "ui/main/CLoginDlg.h"
#include "ui/settings/SettingsDlg.h"

namespace hushline::ui {
namespace {

using namespace test;
using hushline::test::DifferingPixels;

// Saves `image` as <name>.png when asked to, and compares it with the earlier run's.
void Keep(const QImage& image, const QString& name) {
    const QString folder = qEnvironmentVariable("HUSHLINE_BUTTON_GRABS");
    if (folder.isEmpty()) return;
    QDir().mkpath(folder);
    EXPECT_TRUE(image.save(folder + "/" + name + ".png")) << name.toStdString();
    const QString before = qEnvironmentVariable("HUSHLINE_BUTTON_GRABS_BEFORE");
    if (before.isEmpty()) return;
    const QImage earlier = QImage(before + "/" + name + ".png").convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(earlier, image.convertToFormat(QImage::Format_RGB32)) << "differs from before: " << name.toStdString();
}

// The mouse goes somewhere no window is.
void Park() {
    QCursor::setPos(0, 0);
    QCoreApplication::processEvents();
}

void ExpectStates(QWidget& dialog, const QString& prefix) {
    QList<CxShadeButton*> buttons = dialog.findChildren<CxShadeButton*>();
    ASSERT_FALSE(buttons.isEmpty());
    std::sort(buttons.begin(), buttons.end(),
              [](const QObject* a, const QObject* b) { return a->objectName() < b->objectName(); });
    for (CxShadeButton* button : buttons) {
        const QString name = prefix + "-" + button->objectName();
        SCOPED_TRACE(name.toStdString());
        const int pixels = button->width() * button->height();
        const QImage normal = Grab(*button);
        Keep(normal, name + "-normal");

        // Hidden buttons cannot be reached by the mouse, so the button hears of it directly.
        QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
        QCoreApplication::sendEvent(button, &enter);
        const QImage hover = Grab(*button);
        Keep(hover, name + "-hover");
        QEvent leave(QEvent::Leave);
        QCoreApplication::sendEvent(button, &leave);
        const QImage left = Grab(*button);
        Keep(left, name + "-left");
        EXPECT_EQ(left, normal) << "leaving gives the look at rest back";

        const bool enabled = button->isEnabled();
        button->setEnabled(false);
        const QImage disabled = Grab(*button);
        Keep(disabled, name + "-disabled");
        button->setEnabled(enabled);
        if (enabled) {
            EXPECT_GT(DifferingPixels(normal, hover), pixels / 2) << "the lighter picture under the mouse";
            EXPECT_GT(DifferingPixels(normal, disabled), 0) << "the engraved caption";
        } else {
            EXPECT_EQ(hover, normal) << "a disabled button ignores the mouse";
            EXPECT_EQ(disabled, normal);
        }
        EXPECT_EQ(Grab(*button), normal) << "enabled again, as before";

        if (!button->isVisible() || !enabled) continue;
        dialog.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
        button->setFocus();
        ASSERT_TRUE(button->hasFocus());
        const QImage focus = Grab(*button);
        Keep(focus, name + "-focus");
        EXPECT_GT(DifferingPixels(normal, focus), 0) << "the dotted frame";
        QTest::mousePress(button, Qt::LeftButton, {}, button->rect().center());
        ASSERT_TRUE(button->isDown());
        const QImage pressed = Grab(*button);
        Keep(pressed, name + "-pressed");
        EXPECT_GT(DifferingPixels(focus, pressed), pixels / 2) << "the pressed picture, a pixel in";
        QTest::mouseMove(button, QPoint(-30, -30));
        EXPECT_FALSE(button->isDown());
        const QImage draggedOff = Grab(*button);
        Keep(draggedOff, name + "-draggedoff");
        EXPECT_EQ(draggedOff, focus) << "raised again while dragged off";
        QTest::mouseRelease(button, Qt::LeftButton, {}, QPoint(-30, -30));
        Park();
    }
}

class DialogButtonStates : public ::testing::Test {
protected:
    void SetUp() override { Park(); }
    void TearDown() override { Park(); }
};

TEST_F(DialogButtonStates, LoginGate) {
    Random::Seed(77);
    RecordingMessageOwner messages;
    auto gate = std::make_unique<CLoginDlg>(nullptr, "secret", &messages);
    ASSERT_TRUE(gate->OnInitDialog());
    gate->move(40, 40);
    gate->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(gate.get()));
    ExpectStates(*gate, "login");
}

TEST_F(DialogButtonStates, Settings) {
    TempDir dir;
    RecordingMessageOwner messages;
    RecordingLauncher launcher;
    PrepareSettings(dir.Paths(), {"Facebook"}, {{"Mastodon", "mastodon.social"}});
    SettingsStore store(dir.Paths().settingsFile, FileSystem::Default());
    auto model = std::make_unique<NetworkModel>();
    model->InitCatalogue();
    store.LoadSettings(*model);
    Actions actions(FileSystem::Default(), store, dir.Paths());
    Random::Seed(78);
    SettingsDlg dialog(*model, actions, &messages, nullptr, &launcher);
    dialog.move(40, 40);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    ExpectStates(dialog, "settings");
}

TEST_F(DialogButtonStates, MainWindow) {
    TempDir dir;
    RecordingMessageOwner messages;
    RecordingLauncher launcher;
    PrepareSettings(dir.Paths(), {"Facebook"});
    auto dialog = StartMainWindow(dir.Paths(), &messages, &launcher);
    ASSERT_NE(dialog, nullptr);
    // The window seeds the generator from the clock: the pictures are built again with
    // fixed grain, in their own styles, so that two runs can be compared.
    Random::Seed(80);
    for (int id : {res::kIdRefreshStatus, res::kIdReport, res::kIdSettings, res::kIdRefresh})
        ControlOf<CxShadeButton>(*dialog, id)->BuildShading(ShadeVerticalBump);
    for (int id : {res::kIdBlock, res::kIdUnblock, res::kIdBlockAll, res::kIdUnblockAll})
        ControlOf<CxShadeButton>(*dialog, id)->BuildShading(ShadeDiagonal);
    ExpectStates(*dialog, "main");
}

}  // namespace
}  // namespace hushline::ui
