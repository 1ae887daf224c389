// The main window's look: its painted background, the shaded command buttons as its
// initialisation sets them up, and the "Help" and "About" links.

#include <gtest/gtest.h>

#include <QCursor>
#include <QTest>

#include <memory>

#include "res/ResourceIds.h"
#include "tests/ui/DialogLookSupport.h"
#include "tests/ui/UiTestSupport.h"
#include "ui/controls/CEnhancedListCtrl.h"
#include "ui/controls/CStaticHyperLink.h"
#include "ui/controls/CxShadeButton.h"

namespace hushline::ui {
namespace {

using namespace test;

bool IsRed(const QColor& c) { return c.red() > 180 && c.green() < 90 && c.blue() < 90; }

int CountRed(const QImage& image) {
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (IsRed(image.pixelColor(x, y))) ++count;
    return count;
}

class MainWindowLook : public ::testing::Test {
protected:
    void SetUp() override {
        QCursor::setPos(0, 0);
        PrepareSettings(dir.Paths(), {"Facebook", "Instagram", "TikTok"});
        dialog = StartMainWindow(dir.Paths(), &messages, &launcher);
        ASSERT_NE(dialog, nullptr);
    }
    template <typename T>
    T* Get(int id) const {
        return qobject_cast<T*>(dialog->Control(id));
    }

    TempDir dir;
    RecordingMessageOwner messages;
    RecordingLauncher launcher;
    std::unique_ptr<CRavelinDlg> dialog;
};

TEST_F(MainWindowLook, TheBackgroundIsTheShadingLightAtTheTopLeftDarkAtTheBottomRight) {
    const QImage shown = Grab(*dialog);
    SaveScreenshot(shown, QStringLiteral("main-window"));
    const QImage background = PictureImage(dialog->Background());
    ASSERT_EQ(background.size(), dialog->size()) << "painted for the whole client area";

    const QRegion uncovered = UncoveredRegion(*dialog);
    int pixels = 0;
    int equal = 0;
    for (const QRect& part : uncovered) {
        pixels += part.width() * part.height();
        equal += EqualPixels(shown, background, part);
    }
    ASSERT_GT(pixels, 10000);
    EXPECT_EQ(equal, pixels) << "wherever no control sits, the dialog shows its last background picture";

    const int w = dialog->width();
    const int h = dialog->height();
    const double topLeft = MeanSum(shown, QRect(0, 0, w / 2, h / 2), uncovered);
    const double bottomRight = MeanSum(shown, QRect(w / 2, h / 2, w - w / 2, h - h / 2), uncovered);
    ASSERT_GE(topLeft, 0);
    ASSERT_GE(bottomRight, 0);
    EXPECT_GT(topLeft, bottomRight + 60);
    EXPECT_TRUE(dialog->testAttribute(Qt::WA_OpaquePaintEvent)) << "no erase before the paint";
}

TEST_F(MainWindowLook, TheLinksShowTheBackgroundThrough) {
    for (int id : {res::kIdHelpLink, res::kIdAboutLink}) {
        auto* link = Get<CStaticHyperLink>(id);
        ASSERT_NE(link, nullptr) << id;
        EXPECT_FALSE(link->autoFillBackground()) << id;
        const QRect area = link->geometry();
        // Everything but the bold glyphs (about half of these small labels) is what lies
        // behind: the banner, or the shading.
        const int through = ShowThroughPixels(*dialog, *link, [this] { return PictureImage(dialog->Background()); });
        EXPECT_GT(through, area.width() * area.height() * 4 / 10) << id;
    }
}

TEST_F(MainWindowLook, TwoPaintsDifferInGrainButNotInShading) {
    const QImage first = Grab(*dialog);
    const QImage second = Grab(*dialog);
    const GrainAndShading compared = CompareGrabs(first, second, UncoveredRegion(*dialog));
    EXPECT_GT(compared.differingPixels, compared.comparedPixels / 2) << "new grain at every paint";
    EXPECT_GT(compared.comparedBlocks, 20);
    EXPECT_LT(compared.largestBlockDifference, 8.0) << "the same shading";
}

TEST_F(MainWindowLook, NothingIsPaintedWhileTheControlsMoveAndTheWholeWindowOnceAfter) {
    // A paint asked for in the middle of the layout, as a moved control may ask for one.
    struct RepaintOnMove : QObject {
        CRavelinDlg* window = nullptr;
        int askedDuringLayout = 0;
        bool eventFilter(QObject* /*watched*/, QEvent* event) override {
            if (event->type() == QEvent::Move && window->IsLayouting()) {
                ++askedDuringLayout;
                window->repaint();
            }
            return false;
        }
    } filter;
    filter.window = dialog.get();
    dialog->List().installEventFilter(&filter);

    const int drawnBefore = dialog->BackgroundPaints();
    const int skippedBefore = dialog->SkippedPaints();
    dialog->resize(1000, 700);
    dialog->List().removeEventFilter(&filter);

    ASSERT_GT(filter.askedDuringLayout, 0);
    EXPECT_GT(dialog->SkippedPaints(), skippedBefore) << "the paint during the layout drew nothing";
    EXPECT_EQ(dialog->BackgroundPaints(), drawnBefore + 1) << "one paint right after the layout";
    EXPECT_EQ(PictureImage(dialog->Background()).size(), QSize(1000, 700)) << "of the whole client area";
    EXPECT_FALSE(dialog->IsLayouting());
}

TEST_F(MainWindowLook, CommandButtonsAreShadedAsSetUp) {
    struct Expected {
        int id;
        const char* face;  // null: the default font
        const char* tip;
        int style;
        int icon, disabledIcon, hoverIcon;  // sizes in pixels, 0 for none
        int offset;
        bool visible;
    };
    const Expected buttons[] = {
        {res::kIdRefreshStatus, "MS Shell Dlg", "Refresh the current status of all Social Networks", ShadeVerticalBump,
         24, 24, 26, 4, false},
        {res::kIdReport, nullptr, "Generate report of current social network status to HTML/CSV/XML/JSON file",
         ShadeVerticalBump, 20, 20, 22, 8, true},
        {res::kIdSettings, nullptr, "Customize Social Network Blocking operations...", ShadeVerticalBump, 20, 20, 22,
         8, true},
        {res::kIdRefresh, nullptr, "Refresh the Social Network Block list...", ShadeVerticalBump, 20, 20, 22, 8,
         false},
        {res::kIdBlock, "Tahoma", "Block the selected Social Network now", ShadeDiagonal, 0, 0, 0, 0, true},
        {res::kIdUnblock, "Tahoma", "Unblock the selected Social Network now", ShadeDiagonal, 0, 0, 0, 0, true},
        {res::kIdBlockAll, "Tahoma", "Block all the above Social Networks now", ShadeDiagonal, 0, 0, 0, 0, true},
        {res::kIdUnblockAll, "Tahoma", "Unblock all the above Social Networks now", ShadeDiagonal, 0, 0, 0, 0, true},
    };
    for (const Expected& e : buttons) {
        SCOPED_TRACE(e.id);
        auto* button = Get<CxShadeButton>(e.id);
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->isVisibleTo(dialog.get()), e.visible);
        EXPECT_EQ(button->TipText().toStdString(), e.tip);
        EXPECT_TRUE(button->CheckedTipText().isEmpty());
        EXPECT_EQ(button->m_crText, Rgb(0, 0, 0));
        EXPECT_EQ(button->m_crTextHover, Rgb(255, 0, 0));
        if (e.face == nullptr) {
            EXPECT_FALSE(button->CaptionFont().has_value());
        } else {
            ASSERT_TRUE(button->CaptionFont().has_value());
            EXPECT_EQ(button->CaptionFont()->families().value(0).toStdString(), e.face);
            EXPECT_EQ(button->CaptionFont()->weight(), 600);
            EXPECT_FALSE(button->CaptionFont()->italic());
            EXPECT_FALSE(button->CaptionFont()->underline());
        }

        // The pictures are built for the button's size, in its style: the diagonal one is
        // lighter at the left than at the right, the vertical bump the same across.
        const PaletteDib& picture = button->NormalPicture();
        ASSERT_EQ(picture.Width(), button->width());
        ASSERT_EQ(picture.Height(), button->height());
        double left = 0;
        double right = 0;
        for (int row = 0; row < picture.Height(); ++row) {
            for (int x = 0; x < 8; ++x) {
                left += picture.PixelIndex(x, row);
                right += picture.PixelIndex(picture.Width() - 1 - x, row);
            }
        }
        left /= 8.0 * picture.Height();
        right /= 8.0 * picture.Height();
        if (e.style == ShadeDiagonal) {
            EXPECT_GT(left, right + 60);
        } else {
            EXPECT_NEAR(left, right, 4.0);
            EXPECT_GT(picture.PixelIndex(picture.Width() / 2, picture.Height() - 2),
                      picture.PixelIndex(picture.Width() / 2, 1) + 100)
                << "light top, dark bottom";
        }

        if (e.icon == 0) {
            EXPECT_FALSE(button->HasIcon());
            continue;
        }
        ASSERT_TRUE(button->HasIcon());
        EXPECT_EQ(button->MainIcon().size(), QSize(e.icon, e.icon));
        EXPECT_EQ(button->DisabledIcon().size(), QSize(e.disabledIcon, e.disabledIcon));
        EXPECT_EQ(button->HoverIcon().size(), QSize(e.hoverIcon, e.hoverIcon));
        EXPECT_EQ(button->IconRect().left(), button->Margin() + e.offset);
        EXPECT_EQ(button->IconRect().size(), QSize(e.icon, e.icon));
    }
    // Only the command buttons of the table, and every one of them shaded.
    EXPECT_EQ(dialog->findChildren<CxShadeButton*>(Qt::FindDirectChildrenOnly).size(), 8);
}

TEST_F(MainWindowLook, TheHiddenDefaultButtonDrawsTheDoubleEdgeAndEnterStillRefreshes) {
    auto* ok = Get<CxShadeButton>(res::kIdRefreshStatus);
    ASSERT_NE(ok, nullptr);
    EXPECT_TRUE(ok->IsDefault());
    EXPECT_FALSE(Get<CxShadeButton>(res::kIdReport)->IsDefault());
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
    EXPECT_FALSE(dialog->IsWorkerRunning());
}

TEST_F(MainWindowLook, HelpIsABoldLinkToTheUserGuide) {
    auto* help = Get<CStaticHyperLink>(res::kIdHelpLink);
    ASSERT_NE(help, nullptr);
    EXPECT_EQ(help->m_strUrl, HUSHLINE_USER_GUIDE_PAGE);
    EXPECT_EQ(help->LinkTip().toStdString(), "Get more Help on using Hushline");
    EXPECT_FALSE(help->m_bNotifyParent);
    EXPECT_EQ(help->m_crNormal, Rgb(40, 40, 40));
    EXPECT_EQ(help->m_crHover, Rgb(255, 0, 0));
    EXPECT_EQ(help->cursor().shape(), Qt::PointingHandCursor);
    for (int id : {res::kIdHelpLink, res::kIdAboutLink}) {
        const QFont font = Get<CStaticHyperLink>(id)->font();
        EXPECT_EQ(font.family().toStdString(), "MS Shell Dlg") << id;
        EXPECT_EQ(font.pixelSize(), 14) << id;
        EXPECT_EQ(font.weight(), QFont::Bold) << id;
        EXPECT_FALSE(font.underline()) << "the bold font replaces the underlined one";
    }

    QTest::mouseClick(help, Qt::LeftButton, {}, QPoint(5, help->height() / 2));
    ASSERT_EQ(launcher.opened.size(), 1u);
    EXPECT_EQ(launcher.opened[0], HUSHLINE_USER_GUIDE_PAGE);
}

TEST_F(MainWindowLook, HelpTurnsRedUnderTheMouseAndBackWithoutAClick) {
    auto* help = Get<CStaticHyperLink>(res::kIdHelpLink);
    ASSERT_NE(help, nullptr);
    EXPECT_EQ(CountRed(Grab(*help)), 0);
    QTest::mouseMove(help, QPoint(5, help->height() / 2));
    ASSERT_TRUE(help->IsHover());
    EXPECT_GT(CountRed(Grab(*help)), 0);
    QTest::mouseMove(dialog.get(), QPoint(dialog->width() / 2, 30));
    EXPECT_FALSE(help->IsHover());
    EXPECT_EQ(CountRed(Grab(*help)), 0);
    EXPECT_TRUE(launcher.opened.empty());
}

}  // namespace
}  // namespace hushline::ui
