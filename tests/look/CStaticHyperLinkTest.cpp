// SPDX-License-Identifier: GPL-3.0-or-later
// The link label as a real widget: underline, hand, hover colour following the mouse
// without a click, its tooltip, and what a click does (notify the parent or open).

#include <gtest/gtest.h>

#include <QCursor>
#include <QImage>
#include <QTest>
#include <QToolTip>
#include <QWidget>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/PixelStatistics.h"
#include "ui/controls/CStaticHyperLink.h"
#include "ui/controls/LinkNotifyEvent.h"

namespace {

using hushline::test::CountPixels;
using hushline::ui::CStaticHyperLink;
using hushline::ui::LinkNotifyEvent;
using hushline::ui::Rgb;

// A parent window that keeps the link messages it receives.
class RecordingParent : public QWidget {
public:
    struct Notice {
        int controlId;
        int parameter;
        bool mouseHeld;  // whether some widget still held the mouse while the parent handled it
    };
    std::vector<Notice> notices;

protected:
    bool event(QEvent* event) override {
        if (event->type() == hushline::ui::LinkNotifyMessage) {
            const auto* notify = static_cast<LinkNotifyEvent*>(event);
            notices.push_back({notify->ControlId(), notify->Parameter(), QWidget::mouseGrabber() != nullptr});
            return true;
        }
        return QWidget::event(event);
    }
};

bool IsRed(const QColor& c) { return c.red() > 180 && c.green() < 90 && c.blue() < 90; }
bool IsBlue(const QColor& c) { return c.blue() > 180 && c.red() < 90 && c.green() < 90; }
// The link's own colour away from the mouse, where the text covers a pixel whole.
bool IsLinkGrey(const QColor& c) { return c == QColor(40, 40, 40); }

class HyperLinkTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_parent = std::make_unique<RecordingParent>();
        m_parent->setGeometry(100, 100, 300, 120);
        m_link = new CStaticHyperLink("Help", m_parent.get());
        m_link->setObjectName("id1015");
        m_link->setGeometry(20, 20, 80, 24);
        m_link->SetOpener([this](const std::string& address) { m_opened.push_back(address); });
        m_parent->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_parent.get()));
        Park();
    }
    void TearDown() override {
        QToolTip::hideText();
        m_parent.reset();
        Park();
    }

    static void Park() {
        QCursor::setPos(3, 3);
        QCoreApplication::processEvents();
    }
    static QImage Grab(QWidget* widget) { return widget->grab().toImage().convertToFormat(QImage::Format_RGB32); }
    // The pixels of the link, as it is drawn now, that match.
    int Drawn(bool (*match)(const QColor&)) const {
        const QImage shown = Grab(m_link);
        return CountPixels(shown, shown.rect(), match);
    }
    void MoveOnto() { QTest::mouseMove(m_link, QPoint(10, 12)); }
    // Hovering, the label holds the mouse, so that it sees the first move outside it.
    bool Hovering() const { return QWidget::mouseGrabber() == m_link; }
    // A point of the parent window away from the link.
    void MoveOff() { QTest::mouseMove(m_parent.get(), QPoint(200, 90)); }
    void Click() { QTest::mouseClick(m_link, Qt::LeftButton, {}, QPoint(10, 12)); }

    std::unique_ptr<RecordingParent> m_parent;
    CStaticHyperLink* m_link = nullptr;
    std::vector<std::string> m_opened;
};

TEST_F(HyperLinkTest, BindingUnderlinesAndShowsTheHand) {
    EXPECT_TRUE(m_link->font().underline());
    EXPECT_EQ(m_link->cursor().shape(), Qt::PointingHandCursor);
    EXPECT_TRUE(m_link->hasMouseTracking());
    EXPECT_TRUE(m_link->testAttribute(Qt::WA_AlwaysShowToolTips));
    EXPECT_TRUE(m_link->toolTip().isEmpty()) << "no tip until one is set";
    EXPECT_EQ(m_link->palette().color(QPalette::WindowText), QColor(40, 40, 40));
    EXPECT_GT(Drawn(IsLinkGrey), 0);
    EXPECT_EQ(Drawn(IsRed), 0);
    // Red under the mouse; and a click opens the address, none set yet, and tells no one.
    MoveOnto();
    EXPECT_GT(Drawn(IsRed), 0);
    EXPECT_EQ(Drawn(IsLinkGrey), 0);
    Click();
    EXPECT_EQ(m_opened, std::vector<std::string>{""});
    EXPECT_TRUE(m_parent->notices.empty());
    EXPECT_FALSE(m_link->autoFillBackground()) << "the dialog's background shows through";
    EXPECT_EQ(m_link->palette().brush(QPalette::Window).style(), Qt::NoBrush) << "a hollow brush";
}

TEST_F(HyperLinkTest, TheDialogsColourHandlingHasTheLastWord) {
    std::vector<hushline::ui::ColorRef> asked;
    m_link->SetParentColourHandler([&asked](hushline::ui::ColorRef chosen) {
        asked.push_back(chosen);
        return Rgb(0, 0, 255);
    });
    EXPECT_GT(Drawn(IsBlue), 0);
    EXPECT_EQ(Drawn(IsLinkGrey), 0);
    MoveOnto();
    ASSERT_TRUE(Hovering());
    const QImage hover = Grab(m_link);
    EXPECT_GT(CountPixels(hover, hover.rect(), IsBlue), 0);
    EXPECT_EQ(CountPixels(hover, hover.rect(), IsRed), 0);
    EXPECT_NE(std::find(asked.begin(), asked.end(), Rgb(255, 0, 0)), asked.end()) << "asked with the link's own choice";
    MoveOff();
}

TEST_F(HyperLinkTest, AnotherFontGivenLaterReplacesTheUnderlinedOne) {
    QFont bold = m_link->font();
    bold.setBold(true);
    bold.setUnderline(false);
    m_link->setFont(bold);
    EXPECT_FALSE(m_link->font().underline());
    EXPECT_TRUE(m_link->font().bold());
}

TEST_F(HyperLinkTest, LinkTipIsSetAndCut) {
    m_link->SetLinkTip("Get more Help on using Hushline");
    EXPECT_EQ(m_link->toolTip(), QStringLiteral("Get more Help on using Hushline"));
    m_link->SetLinkTip(QString(1100, QLatin1Char('a')));
    EXPECT_EQ(m_link->toolTip().size(), 1024);
}

TEST_F(HyperLinkTest, HoverColourChangesOnEnterAndLeaveWithoutAClick) {
    const QImage normal = Grab(m_link);
    EXPECT_EQ(CountPixels(normal, normal.rect(), IsRed), 0);

    MoveOnto();
    EXPECT_EQ(QWidget::mouseGrabber(), m_link) << "the label holds the mouse while hovering";
    const QImage hover = Grab(m_link);
    EXPECT_GT(CountPixels(hover, hover.rect(), IsRed), 0);
    EXPECT_EQ(CountPixels(hover, hover.rect(), IsLinkGrey), 0);

    QTest::mouseMove(m_link, QPoint(30, 14));  // still over it
    EXPECT_TRUE(Hovering());
    EXPECT_EQ(Grab(m_link), hover);

    MoveOff();
    EXPECT_EQ(QWidget::mouseGrabber(), nullptr);
    EXPECT_GT(Drawn(IsLinkGrey), 0);
    EXPECT_EQ(Grab(m_link), normal);

    EXPECT_TRUE(m_opened.empty());
    EXPECT_TRUE(m_parent->notices.empty());
}

TEST_F(HyperLinkTest, NotifyModeSends1125WithTheIdToTheParentAndOpensNothing) {
    EXPECT_EQ(static_cast<int>(hushline::ui::LinkNotifyMessage), 1125);
    auto* about = new CStaticHyperLink("About", m_parent.get());
    about->setObjectName("id1016");
    about->setGeometry(120, 20, 80, 24);
    about->SetOpener([this](const std::string& address) { m_opened.push_back(address); });
    about->SetNotifyParent(true);
    about->show();

    QTest::mouseMove(about, QPoint(10, 12));
    ASSERT_EQ(QWidget::mouseGrabber(), about);
    QTest::mouseClick(about, Qt::LeftButton, {}, QPoint(10, 12));
    ASSERT_EQ(m_parent->notices.size(), 1u);
    EXPECT_EQ(m_parent->notices[0].controlId, 1016);
    EXPECT_EQ(m_parent->notices[0].parameter, 0);
    EXPECT_FALSE(m_parent->notices[0].mouseHeld) << "a modal dialog opened here must get the mouse";
    EXPECT_TRUE(m_opened.empty());
}

TEST_F(HyperLinkTest, TheIdSentIsTheOneItsObjectNameCarries) {
    m_link->SetNotifyParent(true);
    const struct {
        const char* objectName;
        int controlId;
    } cases[] = {{"id77", 77}, {"id1016", 1016}, {"helpLink", 0}, {"id", 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.objectName);
        m_parent->notices.clear();
        m_link->setObjectName(QString::fromLatin1(c.objectName));
        Click();
        ASSERT_EQ(m_parent->notices.size(), 1u);
        EXPECT_EQ(m_parent->notices[0].controlId, c.controlId);
    }
    EXPECT_TRUE(m_opened.empty());
}

TEST_F(HyperLinkTest, ClickHandsTheAddressToTheLauncher) {
    m_link->SetUrl("https://www.tessaly.example/hushline/guide/");
    MoveOnto();
    Click();
    ASSERT_EQ(m_opened.size(), 1u);
    EXPECT_EQ(m_opened[0], "https://www.tessaly.example/hushline/guide/");
    EXPECT_TRUE(m_parent->notices.empty());
    EXPECT_EQ(QWidget::mouseGrabber(), nullptr);
}

TEST_F(HyperLinkTest, AnEmptyAddressIsHandedOnUnchanged) {
    Click();
    ASSERT_EQ(m_opened.size(), 1u);
    EXPECT_EQ(m_opened[0], "");
}

TEST_F(HyperLinkTest, PressInsideReleaseOutsideIsNoClick) {
    m_link->SetUrl("https://www.tessaly.example/");
    QTest::mousePress(m_link, Qt::LeftButton, {}, QPoint(10, 12));
    QTest::mouseRelease(m_link, Qt::LeftButton, {}, QPoint(150, 12));
    EXPECT_TRUE(m_opened.empty());
    QTest::mouseClick(m_link, Qt::RightButton, {}, QPoint(10, 12));
    EXPECT_TRUE(m_opened.empty()) << "only the left button clicks";
}

TEST_F(HyperLinkTest, OwnerColoursShowAtTheNextPaint) {
    // The About box and the Settings dialog make their links blue.
    m_link->SetColours(Rgb(0, 0, 255), Rgb(255, 0, 0));
    EXPECT_GT(Drawn(IsBlue), 0);
    EXPECT_EQ(Drawn(IsRed), 0);
    MoveOnto();
    EXPECT_GT(Drawn(IsRed), 0);
    EXPECT_EQ(Drawn(IsBlue), 0);
    // Kept blue even under the mouse when the hover colour is blue too.
    m_link->SetColours(Rgb(0, 0, 255), Rgb(0, 0, 255));
    const QImage stillBlue = Grab(m_link);
    EXPECT_GT(CountPixels(stillBlue, stillBlue.rect(), IsBlue), 0);
}

TEST_F(HyperLinkTest, HidingOrDisablingEndsTheHover) {
    MoveOnto();
    ASSERT_TRUE(Hovering());
    m_link->hide();
    EXPECT_EQ(QWidget::mouseGrabber(), nullptr);

    m_link->show();
    QTest::mouseMove(m_link, QPoint(12, 12));
    ASSERT_TRUE(Hovering());
    m_link->setEnabled(false);
    EXPECT_EQ(QWidget::mouseGrabber(), nullptr);
    // Disabled, it is drawn away from the mouse's colour.
    EXPECT_EQ(Drawn(IsRed), 0);
}

TEST_F(HyperLinkTest, TipShowsInTheActiveWindow) {
    m_link->SetLinkTip("Get more Help on using Hushline");
    m_parent->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(m_parent.get()));
    MoveOnto();
    EXPECT_TRUE(QTest::qWaitFor([] { return QToolTip::isVisible(); }, 5000));
    EXPECT_EQ(QToolTip::text(), QStringLiteral("Get more Help on using Hushline"));
}

TEST_F(HyperLinkTest, TipShowsWhileAnotherWindowIsActive) {
    m_link->SetLinkTip("Get more Help on using Hushline");
    QWidget other;
    other.setGeometry(500, 300, 100, 100);
    other.show();
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    ASSERT_FALSE(m_link->isActiveWindow());
    MoveOnto();
    ASSERT_TRUE(Hovering());
    EXPECT_TRUE(QTest::qWaitFor([] { return QToolTip::isVisible(); }, 5000));
    EXPECT_EQ(QToolTip::text(), QStringLiteral("Get more Help on using Hushline"));
}

TEST_F(HyperLinkTest, NoTipWithoutText) {
    QWidget other;
    other.setGeometry(500, 300, 100, 100);
    other.show();
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    MoveOnto();
    QTest::qWait(1200);  // longer than the tip's wake-up delay
    EXPECT_FALSE(QToolTip::isVisible());
}

}  // namespace
