// SPDX-License-Identifier: GPL-3.0-or-later
// The shaded button as a real widget on the offscreen platform, seen from outside: its
// looks (compared through grabs with the pictures it was given), its tooltip and font, and
// its mouse and keyboard behaviour.

#include <gtest/gtest.h>

#include <QApplication>
#include <QCursor>
#include <QFontMetrics>
#include <QHelpEvent>
#include <QImage>
#include <QPainter>
#include <QSignalSpy>
#include <QStyle>
#include <QStyleOption>
#include <QTest>
#include <QToolTip>
#include <QWidget>

#include <memory>

#include "platform/Random.h"
#include "tests/support/PixelStatistics.h"
#include "ui/controls/CxShadeButton.h"
#include "ui/controls/PaletteDib.h"
#include "ui/controls/PaletteDibImage.h"
#include "ui/controls/Pictures.h"
#include "ui/controls/ShadeButtonLook.h"

namespace {

using hushline::test::ConstantRandom;
using hushline::test::CountPixels;
using hushline::test::kGrainZero;
using hushline::test::MatchIcon;
using hushline::ui::CxShadeButton;
using hushline::ui::PaletteDib;
using hushline::ui::PaletteDibImage;
using hushline::ui::Pictures;
using hushline::ui::Rgb;
using hushline::ui::ShadeButtonLook;

// System colours chosen so that every role is told apart in a grab.
const QColor kShadow(100, 50, 0);         // Dark: button shadow
const QColor kFace(200, 150, 100);        // Button: button face
const QColor kHighlight(255, 255, 255);   // Light: button highlight
const QColor kLight3d(230, 220, 210);     // Midlight: the outer light of a raised edge
const QColor kDarkShadow(20, 10, 5);      // Shadow: the outer dark of a raised edge
const QColor kButtonText(0, 0, 64);
const QColor kGreyText(120, 120, 120);
// The shadow, face and highlight above, from which every picture of the button is made.
const hushline::ui::ShadeColours kShadeColours{Rgb(100, 50, 0), Rgb(200, 150, 100), Rgb(255, 255, 255)};

// Every button of these tests is shaded right after this seed, so its grain can be made
// again.
constexpr unsigned kSeed = 2718;
constexpr int kMargin = 4;

QPalette TestPalette() {
    QPalette palette;
    palette.setColor(QPalette::Dark, kShadow);
    palette.setColor(QPalette::Button, kFace);
    palette.setColor(QPalette::Light, kHighlight);
    palette.setColor(QPalette::Midlight, kLight3d);
    palette.setColor(QPalette::Shadow, kDarkShadow);
    palette.setColor(QPalette::ButtonText, kButtonText);
    palette.setColor(QPalette::Disabled, QPalette::ButtonText, kGreyText);
    return palette;
}

bool IsRed(const QColor& c) { return c.red() > 200 && c.green() < 80 && c.blue() < 80; }
// The black caption and its smoothing; no colour of the pictures or the edges is as dark.
bool IsDark(const QColor& c) { return c.red() < 60 && c.green() < 60 && c.blue() < 60; }

// What the pictures show of a button: inside its edges, without the lines of the focus
// frame (m pixels in), which a focused button draws over them.
QRegion InsideTheEdges(const QWidget& button) {
    const int w = button.width();
    const int h = button.height();
    QRegion region(button.rect().adjusted(2, 2, -2, -2));
    for (const QRect& line : {QRect(0, kMargin, w, 1), QRect(0, h - kMargin, w, 1), QRect(kMargin, 0, 1, h),
                              QRect(w - kMargin, 0, 1, h)})
        region -= line;
    return region;
}

int Area(const QRegion& region) {
    int pixels = 0;
    for (const QRect& part : region) pixels += part.width() * part.height();
    return pixels;
}

// Pixels of `region` where `shown` has the colour of `picture` drawn at `at`.
int PicturePixels(const QImage& shown, const PaletteDib& picture, const QRegion& region, QPoint at = {0, 0}) {
    QImage expected(shown.size(), QImage::Format_RGB32);
    expected.fill(kFace);
    {
        QPainter painter(&expected);
        painter.drawImage(at, PaletteDibImage::ToImage(picture));
    }
    int equal = 0;
    for (const QRect& part : region) equal += hushline::test::EqualPixels(shown, expected, part);
    return equal;
}

// The bounding box of the caption's dark pixels inside the edges; empty when there are none.
QRect CaptionBox(const QImage& image) {
    QRect box;
    for (int y = 2; y < image.height() - 2; ++y)
        for (int x = 2; x < image.width() - 2; ++x)
            if (IsDark(image.pixelColor(x, y))) box |= QRect(x, y, 1, 1);
    return box;
}

// The tooltip as one line: the button breaks it into lines no wider than the tip window.
std::string TipOf(const QWidget& button) {
    return button.toolTip().split(QLatin1Char('\n')).join(QLatin1Char(' ')).toStdString();
}

class ShadeButtonTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_host = std::make_unique<QWidget>();
        m_host->setPalette(TestPalette());
        m_host->setGeometry(100, 100, 300, 200);
        m_button = MakeButton(QRect(20, 20, 120, 30), "Block");
        m_other = MakeButton(QRect(20, 120, 120, 30), "Other");
        m_host->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_host.get()));
        Park();
    }
    void TearDown() override {
        m_host.reset();
        Park();
    }

    CxShadeButton* MakeButton(const QRect& geometry, const QString& caption, std::uint32_t style = 0) {
        auto* button = new CxShadeButton(m_host.get(), style);
        button->setGeometry(geometry);
        button->setText(caption);
        hushline::Random::Seed(kSeed);
        button->BuildShading(hushline::ui::ShadeVerticalBump);
        button->SetTextColours(Rgb(0, 0, 0), Rgb(255, 0, 0));
        button->show();
        return button;
    }

    // The pictures MakeButton gave the button, made again from the same seed.
    static ShadeButtonLook LookOf(const QWidget& button) {
        hushline::Random::Seed(kSeed);
        return ShadeButtonLook(button.width(), button.height(), kMargin, hushline::ui::ShadeVerticalBump,
                               kShadeColours,
                               [] { return hushline::Random::Next(); });
    }

    // The mouse goes somewhere no window is.
    static void Park() {
        QCursor::setPos(3, 3);
        QCoreApplication::processEvents();
    }

    static QImage Grab(QWidget* widget) { return widget->grab().toImage().convertToFormat(QImage::Format_RGB32); }

    void HoverOver(QWidget* widget) { QTest::mouseMove(widget, widget->rect().center()); }

    void Focus(QWidget* widget) {
        m_host->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(m_host.get()));
        widget->setFocus();
        ASSERT_TRUE(widget->hasFocus());
    }

    std::unique_ptr<QWidget> m_host;
    CxShadeButton* m_button = nullptr;
    CxShadeButton* m_other = nullptr;
};

// What a click does to the check state, by the kind the style makes.
enum class Clicks { NeverCheck, Toggle, CheckAndStay };
// The edge a button draws, as its top left pixel shows it.
enum class Edge { None, Raised, Double, Frame };
enum class Side { Left, Centre, Right };

struct StyleCase {
    std::uint32_t style;
    Clicks clicks;
    Edge edge;       // at rest
    Edge hoverEdge;  // under the mouse
    bool pushLike;  // pressed, the caption moves one pixel right and down
    Side caption;
    bool isDefault;
};

// The margin m = 4 shows in the focus frame (FocusShowsADottedFrame).
TEST_F(ShadeButtonTest, BindingReadsKindLookAndAlignmentFromTheStyle) {
    const StyleCase cases[] = {
        {0x0000, Clicks::NeverCheck, Edge::Raised, Edge::Raised, true, Side::Centre, false},  // plain push button
        {0x0001, Clicks::NeverCheck, Edge::Double, Edge::Double, true, Side::Centre, true},   // default push button
        {0x0003, Clicks::Toggle, Edge::None, Edge::None, false, Side::Centre, false},         // (3 & 3) == 3
        {0x1003, Clicks::Toggle, Edge::Raised, Edge::Raised, true, Side::Centre, false},  // push-like check box keeps its edge
        {0x0007, Clicks::Toggle, Edge::None, Edge::None, false, Side::Centre, false},        // (7 & 3) == 3
        {0x0009, Clicks::CheckAndStay, Edge::None, Edge::None, false, Side::Centre, false},  // (9 & 9) == 9
        {0x0002, Clicks::NeverCheck, Edge::Raised, Edge::Raised, true, Side::Centre, false},  // neither rule: push
        {0x8000, Clicks::NeverCheck, Edge::None, Edge::Frame, true, Side::Centre, false},  // flat: a frame under the mouse
        {0x0100, Clicks::NeverCheck, Edge::Raised, Edge::Raised, true, Side::Left, false},
        {0x0200, Clicks::NeverCheck, Edge::Raised, Edge::Raised, true, Side::Right, false},
        {0x0300, Clicks::NeverCheck, Edge::Raised, Edge::Raised, true, Side::Centre, false},
    };
    using State = CxShadeButton::CheckState;
    for (const StyleCase& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.style);
        std::unique_ptr<CxShadeButton> button(MakeButton(QRect(150, 20, 140, 30), "Block", c.style));
        EXPECT_EQ(button->IsDefault(), c.isDefault);

        const auto expectEdge = [](const QImage& image, Edge edge, const char* look) {
            SCOPED_TRACE(look);
            const QColor corner = image.pixelColor(0, 0);
            switch (edge) {
                case Edge::Raised: EXPECT_EQ(corner, kLight3d); break;
                case Edge::Double: EXPECT_EQ(corner, kShadow) << "sunken outside"; break;
                case Edge::Frame: EXPECT_EQ(corner, kHighlight) << "a one-pixel frame"; break;
                case Edge::None:
                    EXPECT_NE(corner, kLight3d);
                    EXPECT_NE(corner, kShadow);
                    EXPECT_NE(corner, kHighlight);
                    break;
            }
        };
        const QImage rest = Grab(button.get());
        expectEdge(rest, c.edge, "at rest");
        HoverOver(button.get());
        expectEdge(Grab(button.get()), c.hoverEdge, "under the mouse");
        Park();
        // The caption's side: m + 2 = 6 pixels clear of the left or the right end.
        const QRect caption = CaptionBox(rest);
        ASSERT_FALSE(caption.isEmpty());
        switch (c.caption) {
            case Side::Left: EXPECT_NEAR(caption.left(), 6, 2); break;
            case Side::Right: EXPECT_NEAR(caption.right(), 140 - 7, 2); break;
            case Side::Centre: EXPECT_NEAR(caption.center().x(), 70, 3); break;
        }

        QTest::mousePress(button.get(), Qt::LeftButton, {}, QPoint(70, 15));
        const QRect pressed = CaptionBox(Grab(button.get()));
        EXPECT_EQ(pressed, c.pushLike ? caption.translated(1, 1) : caption);
        QTest::mouseRelease(button.get(), Qt::LeftButton, {}, QPoint(-20, 15));  // outside: no click

        QTest::mouseClick(button.get(), Qt::LeftButton, {}, QPoint(70, 15));
        const State first = button->GetCheck();
        QTest::mouseClick(button.get(), Qt::LeftButton, {}, QPoint(70, 15));
        const State second = button->GetCheck();
        switch (c.clicks) {
            case Clicks::NeverCheck:
                EXPECT_EQ(first, State::Unchecked);
                EXPECT_EQ(second, State::Unchecked);
                break;
            case Clicks::Toggle:
                EXPECT_EQ(first, State::Checked);
                EXPECT_EQ(second, State::Unchecked);
                break;
            case Clicks::CheckAndStay:
                EXPECT_EQ(first, State::Checked);
                EXPECT_EQ(second, State::Checked);
                break;
        }
        QCoreApplication::sendPostedEvents();
        Park();
    }
}

TEST_F(ShadeButtonTest, StartsWithTheSystemButtonTextColour) {
    auto* plain = new CxShadeButton(m_host.get());
    plain->setGeometry(150, 20, 120, 30);
    plain->setText("Block");
    plain->BuildShading(hushline::ui::ShadeVerticalBump);
    plain->show();
    const QImage image = Grab(plain);
    EXPECT_GT(CountPixels(image, image.rect(), [](const QColor& c) { return c == kButtonText; }), 0);
}

// Each look draws its picture: the normal one at rest, the hover one under the mouse, the
// pressed one a pixel in while held down, the disabled one when disabled.
TEST_F(ShadeButtonTest, EachLookShowsItsPicture) {
    CxShadeButton* blank = MakeButton(QRect(150, 20, 120, 30), QString());
    const ShadeButtonLook look = LookOf(*blank);
    const QRegion inside = InsideTheEdges(*blank);
    const int all = Area(inside);
    ASSERT_GT(all, 2000);

    EXPECT_EQ(PicturePixels(Grab(blank), look.Normal(), inside), all) << "at rest";
    HoverOver(blank);
    EXPECT_EQ(PicturePixels(Grab(blank), look.Hover(), inside), all) << "under the mouse";
    QTest::mousePress(blank, Qt::LeftButton, {}, QPoint(60, 15));
    EXPECT_EQ(PicturePixels(Grab(blank), look.Pressed(), inside, QPoint(1, 1)), all) << "held down";
    QTest::mouseRelease(blank, Qt::LeftButton, {}, QPoint(-20, 15));
    Park();
    blank->setEnabled(false);
    EXPECT_EQ(PicturePixels(Grab(blank), look.Disabled(), inside), all) << "disabled";

    // The looks are told apart by their palettes.
    EXPECT_LT(PicturePixels(Grab(blank), look.Hover(), inside), all / 10);
}

// The frame's lines (ShadeButtonLookTest has their lengths) drawn on a button narrower
// than 2m + 2 pixels: one dot each.
TEST_F(ShadeButtonTest, NarrowButtonsStillGetFocusLinesOfLengthOne) {
    struct Narrow {
        int width;
        int height;
    } const sizes[] = {{9, 8}, {1, 1}, {8, 30}, {120, 5}};  // narrower than 2m + 2 = 10 on some side
    for (const Narrow& size : sizes) {
        CxShadeButton* narrow = MakeButton(QRect(0, 0, size.width, size.height), QString());
        Grab(narrow);  // drawing a tiny button must not fail
    }
    // 9 x 8: the sides at m = 4 and w - m = 5, h - m = 4; each line is its first, dark dot.
    CxShadeButton* narrow = MakeButton(QRect(150, 20, 9, 8), QString());
    Focus(narrow);
    const QImage focused = Grab(narrow);
    EXPECT_EQ(focused.pixelColor(5, 4), kShadow) << "top and bottom line";
    EXPECT_EQ(focused.pixelColor(4, 5), kShadow) << "left line";
    EXPECT_EQ(focused.pixelColor(5, 5), kShadow) << "right line";
}

TEST_F(ShadeButtonTest, RebuildingChangesTheGrainButNotTheShading) {
    CxShadeButton* blank = MakeButton(QRect(150, 20, 120, 30), QString());
    const QRegion inside = InsideTheEdges(*blank);
    const QImage first = Grab(blank);
    hushline::Random::Seed(kSeed);
    blank->BuildShading(hushline::ui::ShadeVerticalBump);
    EXPECT_EQ(Grab(blank), first) << "the same draws give the same grain";

    blank->BuildShading(hushline::ui::ShadeVerticalBump);
    const QImage again = Grab(blank);
    int differing = 0;
    for (const QRect& part : inside) differing += part.width() * part.height() - hushline::test::EqualPixels(first, again, part);
    EXPECT_GT(differing, Area(inside) / 2) << "new grain";
    // The same shading under both: every pixel within eight steps of the grainless picture.
    const ShadeButtonLook grainless(blank->width(), blank->height(), kMargin, hushline::ui::ShadeVerticalBump,
                                    kShadeColours, ConstantRandom(kGrainZero));
    const QImage shading = PaletteDibImage::ToImage(grainless.Normal());
    EXPECT_EQ(hushline::test::PixelsWithinGrain(first, shading, inside), Area(inside));
    EXPECT_EQ(hushline::test::PixelsWithinGrain(again, shading, inside), Area(inside));
}

// The button keeps each look it has finished; whatever it is drawn from changes the look it
// shows at once, and a look shown again is the same as before.
TEST_F(ShadeButtonTest, AKeptLookGivesWayToWhatChanged) {
    // Disabling would move the focus on, and the focus frame with it.
    m_button->setFocusPolicy(Qt::NoFocus);
    m_button->clearFocus();
    const QImage normal = Grab(m_button);
    m_button->setText(QStringLiteral("Unblock"));
    EXPECT_NE(Grab(m_button), normal) << "the caption";
    m_button->setText(QStringLiteral("Block"));
    EXPECT_EQ(Grab(m_button), normal);

    m_button->SetTextColours(Rgb(0, 0, 255), Rgb(255, 0, 0));
    EXPECT_NE(Grab(m_button), normal) << "the caption's colour";
    m_button->SetTextColours(Rgb(0, 0, 0), Rgb(255, 0, 0));
    EXPECT_EQ(Grab(m_button), normal);

    m_button->setEnabled(false);
    const QImage disabled = Grab(m_button);
    EXPECT_NE(disabled, normal);
    m_button->setEnabled(true);
    EXPECT_EQ(Grab(m_button), normal);
    m_button->setEnabled(false);
    EXPECT_EQ(Grab(m_button), disabled);
    m_button->setEnabled(true);

    m_button->resize(m_button->width() + 10, m_button->height());
    EXPECT_EQ(Grab(m_button).width(), normal.width() + 10) << "a new size is drawn at that size";
}

// A window that counts its paints.
class PaintCountingHost : public QWidget {
public:
    int paints = 0;

protected:
    void paintEvent(QPaintEvent* /*event*/) override { ++paints; }
};

// The pictures cover the whole button: disabling, enabling or hovering it repaints the
// button alone, never the window behind it, also once the style has polished it.
TEST(ShadeButtonRepaint, ARepaintedButtonLeavesTheWindowBehindItAlone) {
    PaintCountingHost host;
    host.setGeometry(100, 100, 300, 200);
    auto* button = new CxShadeButton(&host);
    button->setGeometry(20, 20, 120, 30);
    button->setText(QStringLiteral("Block All"));
    hushline::Random::Seed(kSeed);
    button->BuildShading(hushline::ui::ShadeVerticalBump);
    host.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));
    ASSERT_TRUE(QTest::qWaitFor([&] { return host.paints > 0; }));
    EXPECT_TRUE(button->testAttribute(Qt::WA_OpaquePaintEvent));

    const QImage enabled = button->grab().toImage();
    host.paints = 0;
    button->setEnabled(false);
    button->repaint();
    const QImage disabled = button->grab().toImage();
    button->setEnabled(true);
    button->repaint();
    QCoreApplication::processEvents();
    EXPECT_EQ(host.paints, 0);
    EXPECT_NE(disabled, enabled) << "the engraved look was painted";
}

TEST_F(ShadeButtonTest, WithoutShadingEveryLookIsTheFaceColour) {
    auto* plain = new CxShadeButton(m_host.get());
    plain->setGeometry(150, 20, 60, 30);
    const QImage image = Grab(plain);
    EXPECT_EQ(image.pixelColor(30, 5), kFace);
    plain->setEnabled(false);
    EXPECT_EQ(Grab(plain).pixelColor(30, 5), kFace);
}

TEST_F(ShadeButtonTest, HoverShowsOnEnterAndGoesOnLeave) {
    const QImage normal = Grab(m_button);
    EXPECT_EQ(CountPixels(normal, normal.rect(), IsRed), 0);

    HoverOver(m_button);
    const QImage hover = Grab(m_button);
    EXPECT_GT(hushline::test::DifferingPixels(normal, hover), 120 * 30 / 2) << "lighter picture";
    EXPECT_GT(CountPixels(hover, hover.rect(), IsRed), 0) << "caption in the hover colour";
    EXPECT_EQ(CountPixels(hover, hover.rect().adjusted(2, 2, -2, -2), IsDark), 0) << "and not in the normal one";
    // The hover picture wherever the caption is not.
    const QRegion picture = InsideTheEdges(*m_button) - CaptionBox(normal).adjusted(-2, -2, 2, 2);
    EXPECT_EQ(PicturePixels(hover, LookOf(*m_button).Hover(), picture), Area(picture));

    Park();
    EXPECT_EQ(Grab(m_button), normal);
}

TEST_F(ShadeButtonTest, PressEndsTheHoverLookAndShowsThePressedOne) {
    const QImage normal = Grab(m_button);
    HoverOver(m_button);
    const QImage hover = Grab(m_button);
    QTest::mousePress(m_button, Qt::LeftButton, {}, QPoint(60, 15));
    EXPECT_TRUE(m_button->isDown());
    const QImage pressed = Grab(m_button);
    EXPECT_NE(pressed, normal);
    EXPECT_NE(pressed, hover);
    EXPECT_EQ(CountPixels(pressed, pressed.rect(), IsRed), 0) << "the press ended the hover caption";
    EXPECT_GT(CountPixels(pressed, pressed.rect(), IsDark), 0);
    // The pressed picture, one pixel in, with the caption one pixel right and down.
    EXPECT_EQ(CaptionBox(pressed), CaptionBox(normal).translated(1, 1));
    const QRegion picture = InsideTheEdges(*m_button) - CaptionBox(pressed).adjusted(-2, -2, 2, 2);
    EXPECT_EQ(PicturePixels(pressed, LookOf(*m_button).Pressed(), picture, QPoint(1, 1)), Area(picture));
    QTest::mouseRelease(m_button, Qt::LeftButton, {}, QPoint(60, 15));
}

TEST_F(ShadeButtonTest, DraggedOffWhileHeldItLooksRaisedAndReleaseOutsideGivesNoClick) {
    QSignalSpy clicks(m_button, &QAbstractButton::clicked);
    const QImage normal = Grab(m_button);
    QTest::mousePress(m_button, Qt::LeftButton, {}, QPoint(60, 15));
    const QImage pressed = Grab(m_button);

    QTest::mouseMove(m_button, QPoint(60, 80));  // off the button, left button still held
    EXPECT_FALSE(m_button->isDown());
    EXPECT_EQ(Grab(m_button), normal) << "raised while dragged off";

    QTest::mouseMove(m_button, QPoint(30, 10));  // back over it: still held
    EXPECT_TRUE(m_button->isDown());
    EXPECT_EQ(Grab(m_button), pressed);

    QTest::mouseMove(m_button, QPoint(-10, 10));
    QTest::mouseRelease(m_button, Qt::LeftButton, {}, QPoint(-10, 10));
    EXPECT_EQ(clicks.count(), 0);
    EXPECT_EQ(Grab(m_button), normal);
    // The hold ended: the second press of a double click now counts as a new press.
    QTest::mouseDClick(m_button, Qt::LeftButton, {}, QPoint(60, 15));
    QTest::mouseRelease(m_button, Qt::LeftButton, {}, QPoint(60, 15));
    EXPECT_EQ(clicks.count(), 1);
}

TEST_F(ShadeButtonTest, ReleaseOutsideWithoutAMoveGivesNoClickEither) {
    QSignalSpy clicks(m_button, &QAbstractButton::clicked);
    QTest::mousePress(m_button, Qt::LeftButton, {}, QPoint(60, 15));
    QTest::mouseRelease(m_button, Qt::LeftButton, {}, QPoint(200, 15));
    EXPECT_EQ(clicks.count(), 0);
    EXPECT_FALSE(m_button->isDown());
}

TEST_F(ShadeButtonTest, ClickOverTheButtonGivesOneClick) {
    QSignalSpy clicks(m_button, &QAbstractButton::clicked);
    QTest::mouseClick(m_button, Qt::LeftButton, {}, QPoint(60, 15));
    EXPECT_EQ(clicks.count(), 1);
    EXPECT_FALSE(m_button->isDown());
    // The hold ended with the click: a lone double click is a press of its own.
    QTest::mouseDClick(m_button, Qt::LeftButton, {}, QPoint(60, 15));
    QTest::mouseRelease(m_button, Qt::LeftButton, {}, QPoint(60, 15));
    EXPECT_EQ(clicks.count(), 2);
}

TEST_F(ShadeButtonTest, DoubleClickGivesTwoClicks) {
    QSignalSpy clicks(m_button, &QAbstractButton::clicked);
    const QPoint at(60, 15);
    // As Qt delivers it from a real mouse: a press comes before the double-click event.
    QTest::mousePress(m_button, Qt::LeftButton, {}, at);
    QTest::mouseRelease(m_button, Qt::LeftButton, {}, at);
    QTest::mousePress(m_button, Qt::LeftButton, {}, at);
    QTest::mouseDClick(m_button, Qt::LeftButton, {}, at);
    QTest::mouseRelease(m_button, Qt::LeftButton, {}, at);
    EXPECT_EQ(clicks.count(), 2);

    // And with the double-click event standing in for the second press.
    clicks.clear();
    QTest::mousePress(m_button, Qt::LeftButton, {}, at);
    QTest::mouseRelease(m_button, Qt::LeftButton, {}, at);
    QTest::mouseDClick(m_button, Qt::LeftButton, {}, at);
    QTest::mouseRelease(m_button, Qt::LeftButton, {}, at);
    EXPECT_EQ(clicks.count(), 2);
}

TEST_F(ShadeButtonTest, EnterOnAFocusedPushButtonClicksIt) {
    QSignalSpy clicks(m_button, &QAbstractButton::clicked);
    QTest::keyClick(m_button, Qt::Key_Return);
    QTest::keyClick(m_button, Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(clicks.count(), 2);
    QTest::keyClick(m_button, Qt::Key_Return, Qt::ShiftModifier);
    EXPECT_EQ(clicks.count(), 2) << "Shift+Enter is not Enter";
}

TEST_F(ShadeButtonTest, PressDefaultButtonClicksTheVisibleEnabledDefaultButton) {
    QSignalSpy plain(m_button, &QAbstractButton::clicked);
    EXPECT_FALSE(CxShadeButton::PressDefaultButton(*m_host)) << "no default button yet";
    auto* ok = MakeButton(QRect(20, 170, 120, 30), "OK", CxShadeButton::kStyleDefPushButton);
    QSignalSpy clicks(ok, &QAbstractButton::clicked);
    EXPECT_TRUE(CxShadeButton::PressDefaultButton(*m_host));
    EXPECT_EQ(clicks.count(), 1);
    ok->setEnabled(false);
    EXPECT_TRUE(CxShadeButton::PressDefaultButton(*m_host)) << "there is one, though it cannot be pressed";
    EXPECT_EQ(clicks.count(), 1);
    ok->setEnabled(true);
    ok->hide();
    EXPECT_FALSE(CxShadeButton::PressDefaultButton(*m_host)) << "a hidden one does not count";
    EXPECT_EQ(clicks.count(), 1);
    EXPECT_EQ(plain.count(), 0);
}

TEST_F(ShadeButtonTest, LosingTheFocusWhileHeldEndsThePress) {
    QSignalSpy clicks(m_button, &QAbstractButton::clicked);
    Focus(m_button);
    QTest::mousePress(m_button, Qt::LeftButton, {}, QPoint(60, 15));
    ASSERT_TRUE(m_button->isDown());
    m_other->setFocus();
    EXPECT_FALSE(m_button->isDown());
    QTest::mouseMove(m_button, QPoint(61, 15));
    EXPECT_FALSE(m_button->isDown()) << "moving over it again does not press it";
    QTest::mouseRelease(m_button, Qt::LeftButton, {}, QPoint(61, 15));
    EXPECT_EQ(clicks.count(), 0);
}

TEST_F(ShadeButtonTest, DisabledLookIsEngravedAndIgnoresTheMouse) {
    const QImage enabled = Grab(m_button);
    m_button->setEnabled(false);
    const QImage disabled = Grab(m_button);
    EXPECT_NE(disabled, enabled);
    // Engraved caption: grey text over a highlight copy, never the caption colours.
    EXPECT_GT(CountPixels(disabled, disabled.rect(), [](const QColor& c) { return c == kGreyText; }), 0);
    EXPECT_GT(CountPixels(disabled, QRect(8, 4, 104, 22), [](const QColor& c) { return c == kHighlight; }), 0);
    EXPECT_EQ(CountPixels(disabled, disabled.rect().adjusted(2, 2, -2, -2), IsDark), 0);
    // On the disabled picture, inside a raised edge; the engraved caption reaches a pixel
    // further up and left than the caption at rest.
    const QRegion picture = InsideTheEdges(*m_button) - CaptionBox(enabled).adjusted(-2, -2, 2, 2);
    EXPECT_EQ(PicturePixels(disabled, LookOf(*m_button).Disabled(), picture), Area(picture));
    EXPECT_EQ(disabled.pixelColor(0, 0), kLight3d);
    EXPECT_EQ(disabled.pixelColor(119, 29), kDarkShadow);

    HoverOver(m_button);
    EXPECT_EQ(Grab(m_button), disabled);
    QTest::mouseMove(m_button, QPoint(5, 5));
    EXPECT_EQ(Grab(m_button), disabled);
    EXPECT_EQ(CountPixels(Grab(m_button), disabled.rect(), IsRed), 0);
}

TEST_F(ShadeButtonTest, DisabledLookHasNoFocusFrame) {
    m_host->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(m_host.get()));
    m_button->setEnabled(false);
    const QImage withoutFocus = Grab(m_button);
    m_button->setFocus();  // a disabled widget does not take the focus; the look stays the same
    EXPECT_EQ(Grab(m_button), withoutFocus);
}

// Frame of a 120 x 30 button with m = 4: sides at x = 4 and x = 116, y = 4 and y = 26.
// Horizontal lines start at x = 5 with the shadow dot; vertical lines end at y = 26 with it.
TEST_F(ShadeButtonTest, FocusShowsADottedFrame) {
    m_host->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(m_host.get()));
    m_other->setFocus();
    ASSERT_FALSE(m_button->hasFocus());
    const QImage unfocused = Grab(m_button);
    m_button->setFocus();
    ASSERT_TRUE(m_button->hasFocus());
    const QImage focused = Grab(m_button);
    struct Dot {
        int x;
        int y;
        QColor colour;
    } const dots[] = {
        {5, 4, kShadow}, {6, 4, kHighlight}, {7, 4, kShadow},        // top line, from the left
        {5, 26, kShadow}, {6, 26, kHighlight},                        // bottom line
        {4, 26, kShadow}, {4, 25, kHighlight}, {4, 24, kShadow},     // left line, from the bottom
        {116, 26, kShadow}, {116, 25, kHighlight},                    // right line
        {4, 5, kHighlight},                                           // 22 long: its top dot (k = 21) is light
        {116, 5, kHighlight},
        {115, 4, kShadow}, {115, 26, kShadow},                        // 111 long: its last dot (k = 110) is dark
    };
    for (const Dot& dot : dots) {
        EXPECT_EQ(focused.pixelColor(dot.x, dot.y), dot.colour) << dot.x << "," << dot.y;
        EXPECT_NE(unfocused.pixelColor(dot.x, dot.y), dot.colour) << dot.x << "," << dot.y;
    }
    for (const QPoint corner : {QPoint(4, 4), QPoint(116, 4)})
        EXPECT_EQ(focused.pixelColor(corner), unfocused.pixelColor(corner)) << "the top corners are left open";
}

TEST_F(ShadeButtonTest, EdgesOfTheNormalDefaultAndPressedLooks) {
    struct Pixel {
        int x;
        int y;
        QColor colour;
    };
    const auto expectPixels = [](const QImage& image, std::initializer_list<Pixel> pixels, const char* look) {
        for (const Pixel& p : pixels) EXPECT_EQ(image.pixelColor(p.x, p.y), p.colour) << look << " " << p.x << "," << p.y;
    };
    // Raised edge: outer ring light / darkest shadow, inner ring highlight / shadow.
    expectPixels(Grab(m_button), {{0, 0, kLight3d}, {1, 1, kHighlight}, {119, 29, kDarkShadow}, {118, 28, kShadow},
                                  {119, 0, kDarkShadow}, {0, 29, kDarkShadow}},
                 "normal");
    // Default: a sunken edge outside, a raised one starting one pixel in.
    m_button->SetDefault(true);
    expectPixels(Grab(m_button), {{0, 0, kShadow}, {1, 1, kLight3d}, {2, 2, kHighlight}, {119, 29, kHighlight},
                                  {118, 28, kDarkShadow}, {117, 27, kShadow}},
                 "default");
    m_button->SetDefault(false);
    // Pressed: a sunken edge, outer shadow / highlight, inner darkest shadow / light.
    QTest::mousePress(m_button, Qt::LeftButton, {}, QPoint(60, 15));
    expectPixels(Grab(m_button), {{0, 0, kShadow}, {1, 1, kDarkShadow}, {119, 29, kHighlight}, {118, 28, kLight3d}},
                 "pressed");
    QTest::mouseRelease(m_button, Qt::LeftButton, {}, QPoint(60, 15));

    // Flat: no edge at rest, a one-pixel frame under the mouse, the reverse one while pressed.
    CxShadeButton* flat = MakeButton(QRect(150, 20, 60, 30), "Flat", CxShadeButton::kStyleFlat);
    const QImage resting = Grab(flat);
    EXPECT_NE(resting.pixelColor(0, 0), kHighlight);
    EXPECT_NE(resting.pixelColor(59, 29), kShadow);
    HoverOver(flat);
    expectPixels(Grab(flat), {{0, 0, kHighlight}, {59, 29, kShadow}}, "flat under the mouse");
    QTest::mousePress(flat, Qt::LeftButton, {}, QPoint(30, 15));
    expectPixels(Grab(flat), {{0, 0, kShadow}, {59, 29, kHighlight}}, "flat pressed");
    QTest::mouseRelease(flat, Qt::LeftButton, {}, QPoint(30, 15));
}

// `shown` is `picture` (drawn at `at`) with the icon drawn into `rect` over it, wherever
// the region lets the icon show.
void ExpectIcon(const QImage& shown, const PaletteDib& picture, QPoint at, const QPixmap& icon, const QRect& rect,
                const QRegion& region, const char* what = "") {
    SCOPED_TRACE(what);
    ASSERT_FALSE(icon.isNull());
    const hushline::test::IconPixels pixels =
        MatchIcon(shown, PaletteDibImage::ToImage(picture), at, kFace, icon, rect, region);
    ASSERT_GT(pixels.compared, 0);
    EXPECT_GT(pixels.changed, pixels.compared / 4) << "the icon covers much of its box";
    EXPECT_EQ(pixels.shown, pixels.compared);
}

TEST_F(ShadeButtonTest, IconsSitAtTheLeftVerticallyCentred) {
    const QImage without = Grab(m_button);
    HoverOver(m_button);
    const QImage hoverWithout = Grab(m_button);
    Park();
    // Icons 141 (24 px), disabled 155 (24 px), hover 144 (26 px), 4 extra pixels in.
    m_button->SetButtonIcons(141, 155, 144, 4);
    // (0,0,24,24) moved right by m + 4 = 8 and down by max(0, 30/2 - 12) = 3.
    const QRect place(8, 3, 24, 24);
    const QImage with = Grab(m_button);
    ExpectIcon(with, LookOf(*m_button).Normal(), {0, 0}, Pictures::Icon(141), place, InsideTheEdges(*m_button));
    EXPECT_EQ(hushline::test::EqualPixels(with, without, QRect(0, 0, 8, 30)), 8 * 30) << "nothing left of it";
    // The caption starts after the icon box: centred in 30 .. 114 instead of 6 .. 114.
    EXPECT_NEAR(CaptionBox(with).center().x() - CaptionBox(without).center().x(), 12, 1);

    // Taller than the button: the icon starts at the top.
    CxShadeButton* low = MakeButton(QRect(150, 20, 100, 10), "Low");
    low->SetButtonIcons(141, 0, 0, 8);
    const ShadeButtonLook lowLook = LookOf(*low);
    const QRect lowPlace(12, 0, 24, 24);
    const QRegion lowInside = InsideTheEdges(*low);
    ExpectIcon(Grab(low), lowLook.Normal(), {0, 0}, Pictures::Icon(141), lowPlace, lowInside);
    HoverOver(low);
    ExpectIcon(Grab(low), lowLook.Hover(), {0, 0}, Pictures::Icon(141), lowPlace, lowInside,
               "no hover icon: the main one");
    Park();
    low->setEnabled(false);
    QStyleOption option;
    option.initFrom(low);
    const QPixmap embossed = low->style()->generatedIconPixmap(QIcon::Disabled, Pictures::Icon(141), &option);
    ExpectIcon(Grab(low), lowLook.Disabled(), {0, 0}, embossed, lowPlace, lowInside,
               "no disabled icon: the embossed main one");

    // A missing main icon leaves the button without icons, the hover one included.
    m_button->SetButtonIcons(999, 155, 144, 4);
    EXPECT_EQ(Grab(m_button), without);
    HoverOver(m_button);
    EXPECT_EQ(Grab(m_button), hoverWithout);
}

TEST_F(ShadeButtonTest, EachLookDrawsItsIcon) {
    m_button->SetButtonIcons(141, 155, 144, 4);
    const ShadeButtonLook look = LookOf(*m_button);
    const QRect place(8, 3, 24, 24);
    const QRegion inside = InsideTheEdges(*m_button);
    ExpectIcon(Grab(m_button), look.Normal(), {0, 0}, Pictures::Icon(141), place, inside, "at rest");

    HoverOver(m_button);
    ExpectIcon(Grab(m_button), look.Hover(), {0, 0}, Pictures::Icon(144), place, inside,
               "under the mouse: the 26-pixel hover icon in the main icon's box");

    QTest::mousePress(m_button, Qt::LeftButton, {}, QPoint(60, 15));
    ExpectIcon(Grab(m_button), look.Pressed(), {1, 1}, Pictures::Icon(141), place.translated(1, 1), inside,
               "held down: the main icon one pixel in");
    QTest::mouseRelease(m_button, Qt::LeftButton, {}, QPoint(-20, 15));
    Park();

    m_button->setEnabled(false);
    ExpectIcon(Grab(m_button), look.Disabled(), {0, 0}, Pictures::Icon(155), place, inside, "disabled");
}

TEST_F(ShadeButtonTest, TooltipTextsFollowTheCheckState) {
    m_button->SetTipTexts("Block the selected Social Network now", QString());
    EXPECT_EQ(TipOf(*m_button), "Block the selected Social Network now");

    CxShadeButton* check = MakeButton(QRect(150, 20, 60, 30), "Check", CxShadeButton::kStyleAutoCheckBox);
    check->SetTipTexts("Off now", "On now");
    EXPECT_EQ(TipOf(*check), "Off now");
    check->SetCheck(CxShadeButton::CheckState::Checked);
    EXPECT_EQ(check->toolTip(), QStringLiteral("On now"));
    check->SetTipTexts("Off now", QString());
    EXPECT_EQ(TipOf(*check), "Off now") << "an empty checked text falls back";
    check->SetCheck(CxShadeButton::CheckState::Unchecked);
    check->SetTipTexts("Off now", "On now");
    QTest::mouseClick(check, Qt::LeftButton, {}, QPoint(30, 15));
    EXPECT_EQ(TipOf(*check), "On now") << "checked by a click";

    // A push button is never checked, so it never shows its checked text.
    m_button->SetTipTexts("Block", "Blocked");
    m_button->SetCheck(CxShadeButton::CheckState::Checked);
    EXPECT_EQ(TipOf(*m_button), "Block");
}

TEST_F(ShadeButtonTest, LongTooltipsWrapAtThreeHundredPixels) {
    const QString text = "Generate report of current social network status to HTML/CSV/XML/JSON file "
                         "and a good deal more words so that the line is certainly wider than the tip";
    m_button->SetTipTexts(text, QString());
    // The lines are made when the tip is about to show.
    QHelpEvent help(QEvent::ToolTip, QPoint(5, 5), m_button->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(m_button, &help);
    QToolTip::hideText();
    const QStringList lines = m_button->toolTip().split('\n');
    EXPECT_GT(lines.size(), 1);
    const QFontMetrics metrics(QToolTip::font());
    for (const QString& line : lines) EXPECT_LE(metrics.horizontalAdvance(line), 300) << line.toStdString();
    EXPECT_EQ(lines.join(' '), text);
}

TEST_F(ShadeButtonTest, CaptionFontIsMadeFromTheDescription) {
    // Without a caption font: the application's font, whatever font the parent has.
    EXPECT_EQ(m_button->font(), QApplication::font());
    const QImage before = Grab(m_button);
    m_host->setFont(QFont(QStringLiteral("Serif"), 30, QFont::Bold));
    EXPECT_EQ(m_button->font(), QApplication::font());
    EXPECT_EQ(Grab(m_button), before);

    m_button->SetCaptionFont("Tahoma", 12, 600, false, false);
    const QFont font = m_button->font();
    EXPECT_EQ(font.families().value(0), QStringLiteral("Tahoma"));
    EXPECT_EQ(font.weight(), QFont::DemiBold);
    EXPECT_FALSE(font.italic());
    EXPECT_FALSE(font.underline());
    EXPECT_GT(font.pixelSize(), 0);
    EXPECT_LE(QFontMetrics(font).height(), 12) << "12 is the whole character cell";
    EXPECT_NE(Grab(m_button), before) << "the caption is drawn in it";

    m_button->SetCaptionFont(QString(40, QLatin1Char('x')), -14, 700, true, true);
    const QFont second = m_button->font();
    EXPECT_EQ(second.families().value(0), QString(31, QLatin1Char('x'))) << "at most 31 characters of the face";
    EXPECT_EQ(second.pixelSize(), 14);
    EXPECT_EQ(second.weight(), QFont::Bold);
    EXPECT_TRUE(second.italic());
    EXPECT_TRUE(second.underline());
}

TEST_F(ShadeButtonTest, CheckKindTogglesOnClickAndSpace) {
    CxShadeButton* check = MakeButton(QRect(150, 20, 60, 30), "Check", CxShadeButton::kStyleAutoCheckBox);
    const QImage unchecked = Grab(check);
    QTest::mouseClick(check, Qt::LeftButton, {}, QPoint(30, 15));
    EXPECT_EQ(check->GetCheck(), CxShadeButton::CheckState::Checked);
    Park();
    EXPECT_NE(Grab(check), unchecked) << "checked shows the pressed look";
    QTest::mouseClick(check, Qt::LeftButton, {}, QPoint(30, 15));
    EXPECT_EQ(check->GetCheck(), CxShadeButton::CheckState::Unchecked);

    // Released outside: no toggle.
    QTest::mousePress(check, Qt::LeftButton, {}, QPoint(30, 15));
    QTest::mouseRelease(check, Qt::LeftButton, {}, QPoint(90, 15));
    EXPECT_EQ(check->GetCheck(), CxShadeButton::CheckState::Unchecked);

    QTest::keyClick(check, Qt::Key_Space);
    EXPECT_EQ(check->GetCheck(), CxShadeButton::CheckState::Checked);
    QTest::keyClick(check, Qt::Key_Space);
    EXPECT_EQ(check->GetCheck(), CxShadeButton::CheckState::Unchecked);
}

TEST_F(ShadeButtonTest, PushButtonsNeverStayChecked) {
    m_button->SetCheck(CxShadeButton::CheckState::Checked);
    EXPECT_EQ(m_button->GetCheck(), CxShadeButton::CheckState::Unchecked);
    QTest::keyClick(m_button, Qt::Key_Space);
    EXPECT_EQ(m_button->GetCheck(), CxShadeButton::CheckState::Unchecked);
}

TEST_F(ShadeButtonTest, RadioKindUnchecksTheOthersThroughMessage1280) {
    EXPECT_EQ(static_cast<int>(hushline::ui::UncheckMessage), 1280);
    CxShadeButton* first = MakeButton(QRect(150, 20, 40, 20), "1", CxShadeButton::kStyleAutoRadioButton);
    CxShadeButton* second = MakeButton(QRect(150, 50, 40, 20), "2", CxShadeButton::kStyleAutoRadioButton);
    CxShadeButton* third = MakeButton(QRect(150, 80, 40, 20), "3", CxShadeButton::kStyleAutoRadioButton);
    QTest::mouseClick(first, Qt::LeftButton);
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(first->GetCheck(), CxShadeButton::CheckState::Checked);

    QTest::mouseClick(second, Qt::LeftButton);
    EXPECT_EQ(first->GetCheck(), CxShadeButton::CheckState::Checked) << "the message is posted, not sent";
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(first->GetCheck(), CxShadeButton::CheckState::Unchecked);
    EXPECT_EQ(second->GetCheck(), CxShadeButton::CheckState::Checked);
    EXPECT_EQ(third->GetCheck(), CxShadeButton::CheckState::Unchecked);

    QTest::mouseClick(second, Qt::LeftButton);
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(second->GetCheck(), CxShadeButton::CheckState::Checked) << "a radio button stays checked when clicked again";
}

TEST_F(ShadeButtonTest, UncheckMessageClearsACheckedButton) {
    CxShadeButton* check = MakeButton(QRect(150, 20, 60, 30), "Check", CxShadeButton::kStyleAutoCheckBox);
    check->SetTipTexts("Off now", "On now");
    check->SetCheck(CxShadeButton::CheckState::Checked);
    QEvent uncheck(hushline::ui::UncheckMessage);
    QCoreApplication::sendEvent(check, &uncheck);
    EXPECT_EQ(check->GetCheck(), CxShadeButton::CheckState::Unchecked);
    EXPECT_EQ(check->toolTip(), QStringLiteral("Off now"));
}

}  // namespace
