// SPDX-License-Identifier: GPL-3.0-or-later
// CTest label: threads (the worker and the user-interface thread meet here; run under ThreadSanitizer)
#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QFrame>
#include <QTest>

#include "engine/networks/NetworkRows.h"
#include "res/DialogTemplate.h"
#include "res/ResourceIds.h"
#include "tests/ui/UiTestSupport.h"
#include "ui/controls/CEnhancedListCtrl.h"
#include "ui/controls/CStaticHyperLink.h"
#include "ui/controls/CxShadeButton.h"
#include "ui/controls/DialogBuilder.h"
#include "ui/main/MainWindowSetup.h"

namespace hushline::ui {
namespace {

using namespace test;

// Checks how the main window comes into being and how it is laid out. The first two tests build it
// without initialising it, which leaves the first free to call OnInitDialog itself and compare
// before with after, and lets the second measure the controls as the template gives them. The
// layout fixture takes a window already started, resizes it and compares each control's rectangle
// with formulas in the window's width and height. Recorders take the messages, so a test can also
// require that none was shown.
TEST(MainWindowStart, FirstStartCreatesTheSettingsFileAndShowsTheWindow) {
    TempDir dir;
    RecordingMessageOwner messages;
    RecordingLauncher launcher;
    // Build only creates the window and its controls. Settings, title, minimum size and rows are
    // checked after OnInitDialog below.
    const std::unique_ptr<CRavelinDlg> window = MainWindowSetup::Build(dir.Paths(), {.messages = &messages, .launcher = &launcher});
    CRavelinDlg& dialog = *window;
    EXPECT_FALSE(Initialized(dialog));
    EXPECT_EQ(dialog.minimumSize(), QSize(0, 0)) << "no minimum before the initialisation";

    ASSERT_TRUE(dialog.OnInitDialog());
    EXPECT_TRUE(Initialized(dialog));
    // Read from the file and not from the window, which shows that the initialisation really wrote
    // the built-in networks to disk.
    EXPECT_EQ(StoredStatus(dir.Paths().settingsFile, "Facebook"), 0);
    EXPECT_EQ(dialog.windowTitle().toStdString(), "Tessaly Hushline Enterprise Edition");
    EXPECT_EQ(dialog.minimumSize(), QSize(760, 580));
    // Just the built-in networks: a fresh folder holds no custom ones.
    EXPECT_EQ(NetworkListOf(dialog).RowCount(), 30);
    EXPECT_TRUE(messages.messages.empty());
}

// OnInitDialog is not called here, so the sizes compared are those from the template, before any
// set-up of the window can change them.
TEST(MainWindowTemplate, ControlsAreBuiltFromTheTemplateInDialogUnits) {
    TempDir dir;
    RecordingMessageOwner messages;
    RecordingLauncher launcher;
    const std::unique_ptr<CRavelinDlg> window = MainWindowSetup::Build(dir.Paths(), {.messages = &messages, .launcher = &launcher});
    CRavelinDlg& dialog = *window;
    const res::DialogTemplate* dialogTemplate = res::FindDialogTemplate(res::kDialogMain);
    ASSERT_NE(dialogTemplate, nullptr);
    const DialogBuilder builder(*dialogTemplate);
    // The template's units from the window's font, as the templates were drawn: a quarter
    // of the alphabet's average character width across, an eighth of the height down.
    const QFontMetrics metrics(dialog.font());
    EXPECT_EQ(dialog.font().family().toStdString(), dialogTemplate->fontName);
    // Rounds half the average width of a letter pair to the nearest pixel. If the 52 letters are
    // 364 wide, 364 / 26 is 14, and (14 + 1) / 2 gives 7; at 390 the average is 7.5, and (15 + 1)
    // / 2 gives 8.
    const int baseX =
        (metrics.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz")) / 26 + 1) / 2;
    const int baseY = metrics.height();
    ASSERT_GT(baseX, 0);
    ASSERT_GT(baseY, 0);

    struct Expected {
        int id;
        const char* text;
        bool visible;
    };
    const Expected controls[] = {
        {res::kIdRefreshStatus, "Refresh Status", false}, {res::kIdReport, "Report", true},
        {res::kIdSettings, "Settings", true},             {res::kIdRefresh, "Refresh", false},
        {res::kIdBlock, "Block", true},                   {res::kIdBlockAll, "Block All", true},
        {res::kIdUnblockAll, "Unblock All", true},        {res::kIdUnblock, "Unblock", true},
    };
    for (const Expected& e : controls) {
        auto* button = qobject_cast<CxShadeButton*>(ControlOf(dialog, e.id));
        ASSERT_NE(button, nullptr) << e.id;
        EXPECT_EQ(button->objectName(), QStringLiteral("id%1").arg(e.id));
        EXPECT_EQ(button->text().toStdString(), e.text);
        // The window has not been shown by this test, so isVisible would be false for every
        // button. isVisibleTo still tells the hidden ones from the others.
        EXPECT_EQ(button->isVisibleTo(&dialog), e.visible) << e.text;
        const res::DialogControl* control = dialogTemplate->Control(e.id);
        // Adding half the divisor rounds to the nearest pixel. With a base of 7, a width of 50
        // units is 350 quarters, and 352 / 4 gives 88 for the exact 87.5.
        EXPECT_EQ(button->width(), (control->width * baseX + 2) / 4) << e.text;
        // The same rounding with eighths: 14 units at a base of 13 make 182, and 186 / 8 gives 23
        // for the exact 22.75.
        EXPECT_EQ(button->height(), (control->height * baseY + 4) / 8) << e.text;
    }
    EXPECT_TRUE(qobject_cast<CxShadeButton*>(ControlOf(dialog, res::kIdRefreshStatus))->IsDefault());
    EXPECT_NE(qobject_cast<CEnhancedListCtrl*>(ControlOf(dialog, res::kIdNetworkList)), nullptr);
    EXPECT_EQ(qobject_cast<CStaticHyperLink*>(ControlOf(dialog, res::kIdHelpLink))->text().toStdString(), "Help");
    EXPECT_EQ(qobject_cast<CStaticHyperLink*>(ControlOf(dialog, res::kIdAboutLink))->text().toStdString(), "About");
    EXPECT_NE(qobject_cast<QFrame*>(ControlOf(dialog, res::kIdSeparator)), nullptr);
    EXPECT_EQ(dialog.size(), builder.ClientSize());
}

// Starts from a folder without prepared settings. The window is declared last so that it is
// destroyed before the recorders whose addresses it holds.
class MainWindowLayout : public ::testing::Test {
protected:
    void SetUp() override {
        dialog = StartMainWindow(dir.Paths(), &messages, &launcher);
        ASSERT_NE(dialog, nullptr);
    }
    // In the coordinates of the control's parent, without a window frame, which is what the
    // formulas below are written in.
    QRect Rect(int id) const { return ControlOf(*dialog, id)->geometry(); }

    TempDir dir;
    RecordingMessageOwner messages;
    RecordingLauncher launcher;
    std::unique_ptr<CRavelinDlg> dialog;
};

TEST_F(MainWindowLayout, ControlsFollowTheWindowSize) {
    // The sizes of the template's Block button, Report button and banner.
    const QSize block = ControlOf(*dialog, res::kIdBlock)->size();
    // Measured once, before the first resize: the expected rectangles use these sizes at every
    // window size, so a button that grew with the window would fail.
    const QSize report = ControlOf(*dialog, res::kIdReport)->size();
    const int bw = block.width();
    const int rw = report.width();
    const int bh = ControlOf(*dialog, res::kIdBanner)->height();
    ASSERT_GT(bw, 0);
    ASSERT_GT(rw, 0);

    // The first size is the window's minimum, and the odd numbers of the last one exercise the
    // integer halving.
    for (const QSize size : {QSize(760, 580), QSize(1000, 700), QSize(1237, 901)}) {
        SCOPED_TRACE(std::to_string(size.width()) + "x" + std::to_string(size.height()));
        dialog->resize(size);
        // Fatal, because every formula below starts from this size.
        ASSERT_EQ(dialog->size(), size);
        const int w = size.width();
        const int h = size.height();
        // Half the list's width less half the row of four buttons and three gaps. With w 1000 and
        // bw 100, the row is 460 wide, and 487 - 230 puts Block at 257.
        const int x0 = (w - 25) / 2 - (2 * bw + 30);
        struct Placement {
            int id;
            QRect rect;
        };
        // The list ends at h - 140 whatever the banner's height, since bh cancels out, which
        // leaves 20 pixels above the buttons at h - 120.
        const Placement placements[] = {
            {res::kIdReport, QRect(QPoint(w - rw - 20, h - 55), report)},
            {res::kIdSettings, QRect(QPoint(w - 2 * rw - 50, h - 55), report)},
            {res::kIdNetworkList, QRect(13, bh + 20, w - 25, h - bh - 160)},
            {res::kIdSeparator, QRect(13, h - 75, w - 25, 1)},
            {res::kIdBlock, QRect(QPoint(x0, h - 120), block)},
            {res::kIdUnblock, QRect(QPoint(x0 + bw + 20, h - 120), block)},
            {res::kIdBlockAll, QRect(QPoint(x0 + 2 * (bw + 20), h - 120), block)},
            {res::kIdUnblockAll, QRect(QPoint(x0 + 3 * (bw + 20), h - 120), block)},
        };
        for (const Placement& p : placements) EXPECT_EQ(Rect(p.id), p.rect) << p.id;
        // Only the corner is compared for the links: they keep their distance from the right edge
        // and from the banner's bottom.
        EXPECT_EQ(Rect(res::kIdHelpLink).topLeft(), QPoint(w - 45, bh - 20));
        EXPECT_EQ(Rect(res::kIdAboutLink).topLeft(), QPoint(w - 100, bh - 20));
        // What the formulas mean: 20 pixels from the right edge, gaps of 20 between the
        // block buttons, which sit centred on the list's width.
        EXPECT_EQ(w - Rect(res::kIdReport).right() - 1, 20);
        EXPECT_EQ(Rect(res::kIdUnblock).left() - Rect(res::kIdBlock).right() - 1, 20);
        // One pixel is allowed for the halving: with w 1000 and bw 100 the row runs from 257 to
        // 717, whose sum 974 misses 975 by 1. When w - 25 is even, the sum is exact.
        EXPECT_LE(std::abs((Rect(res::kIdBlock).left() + Rect(res::kIdUnblockAll).right() + 1) - (w - 25)), 1);
    }
}

TEST_F(MainWindowLayout, TheWindowCannotShrinkBelowItsMinimum) {
    dialog->resize(500, 400);
    EXPECT_EQ(dialog->size(), QSize(760, 580));
}

TEST_F(MainWindowLayout, AMinimizedWindowMovesNothing) {
    dialog->resize(1000, 700);
    const QRect list = Rect(res::kIdNetworkList);
    dialog->setWindowState(Qt::WindowMinimized);
    ASSERT_TRUE(dialog->isMinimized());
    // This size is above the minimum, so nothing but the minimized state can keep the list still.
    // A layout would have narrowed it from 975 to 875.
    dialog->resize(900, 650);
    EXPECT_EQ(Rect(res::kIdNetworkList), list);
}

TEST_F(MainWindowLayout, EnterRefreshesAndEscapeCloses) {
    CEnhancedListCtrl& list = NetworkListOf(*dialog);
    // The mark and colours are set directly in the list, so nothing is stored and a refresh has no
    // reason to keep them.
    list.SetCell(0, kColumnPending, "Blocked");
    list.SetRowColors(0, kColorBlack, kColorRed);
    // Key_Enter is the key of the numeric keypad; the main keyboard's key is Key_Return.
    QTest::keyClick(dialog.get(), Qt::Key_Enter);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(list.Cell(0, kColumnPending), "") << "the refresh drops the mark";
    EXPECT_EQ(ColorsOf(list, 0), "black on white");

    QTest::keyClick(dialog.get(), Qt::Key_Escape);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_TRUE(messages.messages.empty());
}

}  // namespace
}  // namespace hushline::ui
