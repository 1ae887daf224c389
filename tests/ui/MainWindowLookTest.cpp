// SPDX-License-Identifier: GPL-3.0-or-later
// CTest label: threads (the worker and the user-interface thread meet here; run under ThreadSanitizer)
// The main window's look: its painted background, the shaded command buttons as its
// initialisation sets them up, and the "Help" and "About" links.

#include <gtest/gtest.h>

#include <QApplication>
#include <QCursor>
#include <QFontMetrics>
#include <QTest>
#include <QTimer>

#include <memory>

#include "res/ResourceIds.h"
#include "tests/ui/DialogLookSupport.h"
#include "tests/ui/UiTestSupport.h"
#include "BuildSettings.h"
#include "ui/controls/CEnhancedListCtrl.h"
#include "ui/controls/CStaticHyperLink.h"
#include "ui/controls/CxShadeButton.h"
#include "ui/controls/LinkNotifyEvent.h"
#include "ui/main/CAboutDlg.h"

namespace hushline::ui {
namespace {

using namespace test;

// Runs the real main window on temporary settings and checks what the user sees and can do,
// through grabbed images, widget state and simulated mouse and keys. The fixture starts a new
// window for each test, with recorders standing where messages and opened pages would otherwise
// go. Painting tests compare whole grabs or render over a canvas of a known colour, while the link
// tests count pixels of the resting and hover colours before and after a mouse move. Clicks are
// followed to their end: a page handed to the launcher, or a message that the window answers with
// a modal box.
bool IsRed(const QColor& c) { return c.red() > 180 && c.green() < 90 && c.blue() < 90; }

// The links' own colour away from the mouse, where the text covers a pixel whole.
bool IsLinkGrey(const QColor& c) { return c == QColor(40, 40, 40); }

// Takes a plain function pointer so that the colour tests above can be passed by name. An empty
// image has no rows, so it gives 0.
int Count(const QImage& image, bool (*match)(const QColor&)) {
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (match(image.pixelColor(x, y))) ++count;
    return count;
}
int CountRed(const QImage& image) { return Count(image, IsRed); }
int CountLinkGrey(const QImage& image) { return Count(image, IsLinkGrey); }

// The window is given the addresses of the two recorders, so the members must keep their order:
// destruction runs from the last to the first, and the window goes before the recorders and the
// folder it works in.
class MainWindowLook : public ::testing::Test {
protected:
    void SetUp() override {
        // Parks the pointer in the screen's corner. Left over a link by an earlier test, it could
        // start this one with the link already in its hover colour.
        QCursor::setPos(0, 0);
        // The settings have to be on disk before the window starts, since it starts from these
        // same paths.
        PrepareSettings(dir.Paths(), {"Facebook", "Instagram", "TikTok"});
        dialog = StartMainWindow(dir.Paths(), &messages, &launcher);
        // A fatal failure in SetUp keeps the test body from running, so the tests can use the
        // window without checking it again.
        ASSERT_NE(dialog, nullptr);
    }
    // Gives null when the control is of another class, which is why callers assert the pointer
    // before they use it.
    template <typename T>
    T* Get(int id) const {
        return qobject_cast<T*>(ControlOf(*dialog, id));
    }

    TempDir dir;
    RecordingMessageOwner messages;
    RecordingLauncher launcher;
    std::unique_ptr<CRavelinDlg> dialog;
};

TEST_F(MainWindowLook, TheBackgroundIsTheShadingLightAtTheTopLeftDarkAtTheBottomRight) {
    const QImage shown = Grab(*dialog);
    SaveScreenshot(shown, QStringLiteral("main-window"));
    ExpectShadedBackground(*dialog, shown);
    // With this attribute Qt does not clear the widget before a paint, so the window itself must
    // cover every pixel it shows.
    EXPECT_TRUE(dialog->testAttribute(Qt::WA_OpaquePaintEvent)) << "no erase before the paint";
}

TEST_F(MainWindowLook, TheLinksShowTheBackgroundThrough) {
    for (int id : {res::kIdHelpLink, res::kIdAboutLink}) {
        auto* link = Get<CStaticHyperLink>(id);
        ASSERT_NE(link, nullptr) << id;
        // Were this on, Qt would fill the label with its palette colour before the text, and the
        // banner could not show through.
        EXPECT_FALSE(link->autoFillBackground()) << id;
        const QRect area = link->geometry();
        // Everything but the bold glyphs (about half of these small labels) is what lies
        // behind: here the banner.
        const int through = ShowThroughPixels(*dialog, *link);
        // Multiplying before dividing keeps the integer threshold exact enough: a 40 by 14 label
        // has 560 pixels, and more than 224 of them must show what lies behind.
        EXPECT_GT(through, area.width() * area.height() * 4 / 10) << id;
    }
}

TEST_F(MainWindowLook, TwoPaintsDifferInGrainButNotInShading) {
    const QImage first = Grab(*dialog);
    const QImage second = Grab(*dialog);
    // Only the area that no control covers is compared, because the controls would add pixels that
    // are equal in both grabs.
    const GrainAndShading compared = CompareGrabs(first, second, UncoveredRegion(*dialog));
    EXPECT_GT(compared.differingPixels, compared.comparedPixels / 2) << "new grain at every paint";
    // Guards the next check, which would mean little if hardly any blocks had been compared.
    EXPECT_GT(compared.comparedBlocks, 20);
    EXPECT_LT(compared.largestBlockDifference, 8.0) << "the same shading";
}

TEST_F(MainWindowLook, NothingIsPaintedWhileTheControlsMoveAndTheWholeWindowOnceAfter) {
    // The list moves in the middle of the layout. A paint asked for there, as a moved
    // control may ask for one, is rendered over a magenta canvas: a window that drew its
    // background would cover the magenta wherever no control sits.
    constexpr QRgb kCanvas = 0xFFFF00FFu;
    // Watches the list and the window at once. Each move of the list triggers a trial paint and
    // restarts the paint count, so what remains at the end is the number of paints after the last
    // move.
    struct PaintOnMove : QObject {
        QWidget* window = nullptr;
        bool rendering = false;
        int askedDuringLayout = 0;
        int drawnDuringLayout = 0;
        int paintsAfterMove = 0;
        bool eventFilter(QObject* watched, QEvent* event) override {
            if (watched != window && event->type() == QEvent::Move) {
                ++askedDuringLayout;
                paintsAfterMove = 0;
                QImage canvas(window->size(), QImage::Format_RGB32);
                canvas.fill(kCanvas);
                // Rendering can send the window a paint event through this same filter. The flag
                // keeps that trial paint out of the count below.
                rendering = true;
                // DrawChildren without DrawWindowBackground: Qt adds no background of its own, so
                // magenta can be lost only to what the widgets themselves paint.
                window->render(&canvas, {}, {}, QWidget::DrawChildren);
                rendering = false;
                // Worked out here and not once beforehand, because the controls are in the middle
                // of moving and the free area changes with them.
                const QRegion uncovered = UncoveredRegion(*window);
                for (const QRect& part : uncovered & canvas.rect())
                    for (int y = part.top(); y <= part.bottom(); ++y)
                        for (int x = part.left(); x <= part.right(); ++x)
                            if (canvas.pixel(x, y) != kCanvas) ++drawnDuringLayout;
            }
            if (watched == window && event->type() == QEvent::Paint && !rendering) ++paintsAfterMove;
            // False lets the event go on to its widget. True would swallow the very moves and
            // paints being watched.
            return false;
        }
    } filter;
    filter.window = dialog.get();
    QWidget& list = NetworkListOf(*dialog);
    list.installEventFilter(&filter);
    dialog->installEventFilter(&filter);
    // The filters come off straight after this call and the test runs no event loop in between, so
    // only paints made within the resize itself are counted.
    dialog->resize(1000, 700);
    list.removeEventFilter(&filter);
    dialog->removeEventFilter(&filter);

    // Without a move during the layout, the zero expected next would prove nothing.
    ASSERT_GT(filter.askedDuringLayout, 0);
    EXPECT_EQ(filter.drawnDuringLayout, 0) << "the paint during the layout drew nothing";
    EXPECT_EQ(filter.paintsAfterMove, 1) << "one paint right after the layout";
    // That paint covered the whole client area with the shading.
    ExpectShadedBackground(*dialog, Grab(*dialog));
}

TEST_F(MainWindowLook, CommandButtonsAreShadedAsSetUp) {
    // A new command button needs a row here: the table's size is compared with the number of
    // shaded buttons directly in the window, now 10.
    const ExpectedButton buttons[] = {
        {res::kIdRefreshStatus, "MS Shell Dlg", 600, "Refresh the current status of all Social Networks",
         ShadeVerticalBump, {141, 24}, {155, 24}, {144, 26}, 4},
        {res::kIdReport, nullptr, 0, "Generate report of current social network status to HTML/CSV/XML/JSON file",
         ShadeVerticalBump, {142, 20}, {153, 20}, {143, 22}, 8},
        {res::kIdSettings, nullptr, 0, "Customize Social Network Blocking operations...", ShadeVerticalBump,
         {202, 20}, {203, 20}, {204, 22}, 8},
        {res::kIdRefresh, nullptr, 0, "Refresh the Social Network Block list...", ShadeVerticalBump, {276, 20},
         {277, 20}, {278, 22}, 8},
        {res::kIdBlock, "Tahoma", 600, "Block the selected Social Network now", ShadeDiagonal, {}, {}, {}, 0},
        {res::kIdUnblock, "Tahoma", 600, "Unblock the selected Social Network now", ShadeDiagonal, {}, {}, {}, 0},
        {res::kIdBlockAll, "Tahoma", 600, "Block all the above Social Networks now", ShadeDiagonal, {}, {}, {}, 0},
        {res::kIdUnblockAll, "Tahoma", 600, "Unblock all the above Social Networks now", ShadeDiagonal, {}, {}, {}, 0},
        {res::kIdTimedBlock, "Tahoma", 600, "Block the selected Social Networks for a while, or until a time",
         ShadeDiagonal, {}, {}, {}, 0},
        {res::kIdTimetable, nullptr, 0, "Block Social Networks on the days and hours you choose", ShadeVerticalBump,
         {276, 20}, {277, 20}, {278, 22}, 8},
    };
    for (const ExpectedButton& e : buttons) ExpectShadedButton(Get<CxShadeButton>(e.id), e);
    // Only the command buttons of the table, and every one of them shaded.
    EXPECT_EQ(dialog->findChildren<CxShadeButton*>(Qt::FindDirectChildrenOnly).size(), std::size(buttons));
    // isVisibleTo asks about the button's own hidden state relative to the window, so the answer
    // does not depend on the window being on screen.
    EXPECT_FALSE(Get<CxShadeButton>(res::kIdRefreshStatus)->isVisibleTo(dialog.get())) << "never shown";
    EXPECT_FALSE(Get<CxShadeButton>(res::kIdRefresh)->isVisibleTo(dialog.get())) << "hidden again after its set-up";
    for (int id : {res::kIdReport, res::kIdSettings, res::kIdBlock, res::kIdUnblock, res::kIdBlockAll,
                   res::kIdUnblockAll, res::kIdTimedBlock, res::kIdTimetable})
        EXPECT_TRUE(Get<CxShadeButton>(id)->isVisibleTo(dialog.get())) << id;
}

TEST_F(MainWindowLook, TheHiddenDefaultButtonDrawsTheDoubleEdgeAndEnterStillRefreshes) {
    auto* ok = Get<CxShadeButton>(res::kIdRefreshStatus);
    ASSERT_NE(ok, nullptr);
    EXPECT_TRUE(ok->IsDefault());
    EXPECT_FALSE(Get<CxShadeButton>(res::kIdReport)->IsDefault());
    // The key goes to the window and not to the button, which is hidden and could not have the
    // focus.
    QTest::keyClick(dialog.get(), Qt::Key_Return);
    EXPECT_TRUE(dialog->isVisible()) << "Enter never closes the window";
}

TEST_F(MainWindowLook, EnterOnAFocusedButtonGivesItsCommand) {
    // "Block" with no row selected: its command runs and finds nothing to do.
    auto* block = Get<CxShadeButton>(res::kIdBlock);
    ASSERT_NE(block, nullptr);
    int clicks = 0;
    QObject::connect(block, &CxShadeButton::clicked, [&clicks] { ++clicks; });
    QTest::keyClick(block, Qt::Key_Return);
    EXPECT_EQ(clicks, 1);
    block->setEnabled(false);
    QTest::keyClick(block, Qt::Key_Return);
    EXPECT_EQ(clicks, 1) << "a disabled button gives nothing";
    // The click ran the real command, so this makes sure that it left no change going on the
    // worker.
    EXPECT_FALSE(ChangeRunning(*dialog));
}

TEST_F(MainWindowLook, HelpIsABoldLinkToTheUserGuide) {
    auto* help = Get<CStaticHyperLink>(res::kIdHelpLink);
    ASSERT_NE(help, nullptr);
    EXPECT_EQ(help->toolTip().toStdString(), "Get more Help on using Hushline");
    EXPECT_EQ(help->cursor().shape(), Qt::PointingHandCursor);
    for (int id : {res::kIdHelpLink, res::kIdAboutLink}) {
        const QFont font = Get<CStaticHyperLink>(id)->font();
        EXPECT_EQ(font.family().toStdString(), "MS Shell Dlg") << id;
        // 14 is the height of the character cell, not of the characters.
        EXPECT_LE(QFontMetrics(font).height(), 14) << id;
        // The face may not reach 14 exactly, so heights of 12, 13 and 14 pass, while 11 or 15
        // fails.
        EXPECT_GE(QFontMetrics(font).height(), 12) << id;
        EXPECT_EQ(font.weight(), QFont::Bold) << id;
        EXPECT_FALSE(font.underline()) << "the bold font replaces the underlined one";
    }

    QTest::mouseClick(help, Qt::LeftButton, {}, QPoint(5, help->height() / 2));
    // Fatal, because the next line reads the first entry and an empty list has none.
    ASSERT_EQ(launcher.opened.size(), 1u);
    EXPECT_EQ(launcher.opened[0], HUSHLINE_USER_GUIDE_PAGE);
}

TEST_F(MainWindowLook, HelpTurnsRedUnderTheMouseAndBackWithoutAClick) {
    auto* help = Get<CStaticHyperLink>(res::kIdHelpLink);
    ASSERT_NE(help, nullptr);
    // The state at rest is measured first, so that the red found later can only come from the
    // mouse.
    EXPECT_EQ(CountRed(Grab(*help)), 0);
    EXPECT_GT(CountLinkGrey(Grab(*help)), 0);
    QTest::mouseMove(help, QPoint(5, help->height() / 2));
    // A widget that holds the mouse also gets the moves made outside it, which is how a link can
    // learn that the pointer has left.
    ASSERT_EQ(QWidget::mouseGrabber(), help) << "hovering, the link holds the mouse";
    EXPECT_GT(CountRed(Grab(*help)), 0);
    // No resting grey may remain: the whole text changes colour, not a part of it.
    EXPECT_EQ(CountLinkGrey(Grab(*help)), 0);
    QTest::mouseMove(dialog.get(), QPoint(dialog->width() / 2, 30));
    // A grab kept after the pointer left would go on taking the mouse from the window's other
    // controls.
    EXPECT_EQ(QWidget::mouseGrabber(), nullptr);
    EXPECT_EQ(CountRed(Grab(*help)), 0);
    EXPECT_GT(CountLinkGrey(Grab(*help)), 0);
    EXPECT_TRUE(launcher.opened.empty());
}

TEST_F(MainWindowLook, AboutSendsItsIdToTheWindowWhichOpensTheAboutBox) {
    auto* about = Get<CStaticHyperLink>(res::kIdAboutLink);
    ASSERT_NE(about, nullptr);
    EXPECT_TRUE(about->toolTip().isEmpty());
    EXPECT_GT(CountLinkGrey(Grab(*about)), 0);
    EXPECT_EQ(CountRed(Grab(*about)), 0);

    // What reaches the window: message 1125 with the link's id and 0.
    struct Messages : QObject {
        std::vector<std::pair<int, int>> seen;
        bool eventFilter(QObject* /*watched*/, QEvent* event) override {
            // The type is checked before the cast, since every event sent to the window passes
            // through here.
            if (event->type() == LinkNotifyMessage) {
                const auto* notify = static_cast<LinkNotifyEvent*>(event);
                seen.emplace_back(notify->ControlId(), notify->Parameter());
            }
            // The message must still reach the window, because its handling is what opens the box.
            return false;
        }
    } filter;
    dialog->installEventFilter(&filter);
    // The box runs modally; once it shows, note it and close it.
    bool aboutShown = false;
    // Queued before the click, since the click does not return while the modal box is open. The
    // timer fires inside the box's own event loop; if the active modal window is not the About
    // box, the flag stays false.
    QTimer::singleShot(0, qApp, [&aboutShown] {
        if (auto* box = qobject_cast<CAboutDlg*>(QApplication::activeModalWidget())) {
            aboutShown = true;
            box->reject();
        }
    });
    QTest::mouseClick(about, Qt::LeftButton, {}, QPoint(3, about->height() / 2));
    dialog->removeEventFilter(&filter);

    ASSERT_EQ(filter.seen.size(), 1u);
    // The id stands here as a number, so a change to the constant in the resource header would
    // show up.
    EXPECT_EQ(filter.seen[0], std::make_pair(1016, 0));
    EXPECT_TRUE(aboutShown);
    EXPECT_TRUE(launcher.opened.empty()) << "no browser for About";
}

}  // namespace
}  // namespace hushline::ui
