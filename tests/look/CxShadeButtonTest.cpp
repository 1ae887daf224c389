// SPDX-License-Identifier: GPL-3.0-or-later
// The shaded button as a real widget on the offscreen platform: its pictures, its looks
// (compared through grabs) and its mouse and keyboard behaviour.

#include <gtest/gtest.h>

#include <QCursor>
#include <QFontMetrics>
#include <QImage>
#include <QSignalSpy>
#include <QTest>
#include <QToolTip>
#include <QWidget>

#include <memory>

#include "tests/support/PixelStatistics.h"
#include "ui/controls/CxShadeButton.h"
#include "ui/controls/PaletteDib.h"
#include "ui/controls/PaletteDibImage.h"

namespace {

using hushline::test::ConstantRandom;
using hushline::test::CountPixels;
using hushline::test::kGrainZero;
using hushline::ui::CxShadeButton;
using hushline::ui::PaletteDib;
using hushline::ui::Rgb;

// System colours chosen so that every role is told apart in a grab.
const QColor kShadow(100, 50, 0);         // Dark: button shadow
const QColor kFace(200, 150, 100);        // Button: button face
const QColor kHighlight(255, 255, 255);   // Light: button highlight
const QColor kLight3d(230, 220, 210);     // Midlight: the outer light of a raised edge
const QColor kDarkShadow(20, 10, 5);      // Shadow: the outer dark of a raised edge
const QColor kButtonText(0, 0, 64);
const QColor kGreyText(120, 120, 120);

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
        button->BuildShading(hushline::ui::ShadeVerticalBump, ConstantRandom(kGrainZero));
        button->SetTextColours(Rgb(0, 0, 0), Rgb(255, 0, 0));
        button->show();
        return button;
    }

    // The mouse goes somewhere no window is.
    static void Park() {
        QCursor::setPos(3, 3);
        QCoreApplication::processEvents();
    }

    static QImage Grab(QWidget* widget) { return widget->grab().toImage().convertToFormat(QImage::Format_RGB32); }

    void HoverOver(QWidget* widget) { QTest::mouseMove(widget, widget->rect().center()); }

    std::unique_ptr<QWidget> m_host;
    CxShadeButton* m_button = nullptr;
    CxShadeButton* m_other = nullptr;
};

struct StyleCase {
    std::uint32_t style;
    int kind;
    bool pushLike;
    bool flat;
    bool border;
    Qt::Alignment alignment;
    bool isDefault;
};

TEST_F(ShadeButtonTest, BindingReadsKindLookAndAlignmentFromTheStyle) {
    const Qt::Alignment centre = Qt::AlignHCenter | Qt::AlignVCenter;
    const StyleCase cases[] = {
        {0x0000, CxShadeButton::KindPush, true, false, true, centre, false},    // plain push button
        {0x0001, CxShadeButton::KindPush, true, false, true, centre, true},     // default push button
        {0x0003, CxShadeButton::KindCheck, false, false, false, centre, false}, // (3 & 3) == 3
        {0x1003, CxShadeButton::KindCheck, true, false, true, centre, false},   // push-like check box keeps its edge
        {0x0007, CxShadeButton::KindCheck, false, false, false, centre, false}, // (7 & 3) == 3
        {0x0009, CxShadeButton::KindRadio, false, false, false, centre, false}, // (9 & 9) == 9
        {0x0002, CxShadeButton::KindPush, true, false, true, centre, false},    // neither rule: push
        {0x8000, CxShadeButton::KindPush, true, true, true, centre, false},     // flat
        {0x0100, CxShadeButton::KindPush, true, false, true, Qt::AlignLeft | Qt::AlignVCenter, false},
        {0x0200, CxShadeButton::KindPush, true, false, true, Qt::AlignRight | Qt::AlignVCenter, false},
        {0x0300, CxShadeButton::KindPush, true, false, true, centre, false},
    };
    for (const StyleCase& c : cases) {
        CxShadeButton button(nullptr, c.style);
        EXPECT_EQ(button.ButtonKind(), c.kind) << std::hex << c.style;
        EXPECT_EQ(button.IsPushLike(), c.pushLike) << std::hex << c.style;
        EXPECT_EQ(button.IsFlat(), c.flat) << std::hex << c.style;
        EXPECT_EQ(button.HasBorder(), c.border) << std::hex << c.style;
        EXPECT_EQ(button.TextAlignment(), c.alignment) << std::hex << c.style;
        EXPECT_EQ(button.IsDefault(), c.isDefault) << std::hex << c.style;
        EXPECT_EQ(button.Margin(), 4);
    }
}

TEST_F(ShadeButtonTest, StartsWithTheSystemButtonTextColour) {
    CxShadeButton button(m_host.get());
    EXPECT_EQ(button.TextColour(), Rgb(kButtonText.red(), kButtonText.green(), kButtonText.blue()));
}

// The colours of TestPalette give the ramp worked out in PaletteDibTest: entry 0 = (100,50,0),
// 64 = (150,100,50), 128 = (200,150,101), 255 = (255,255,255).
TEST_F(ShadeButtonTest, PicturesDifferOnlyByTheirPalettes) {
    const PaletteDib& normal = m_button->NormalPicture();
    ASSERT_EQ(normal.Width(), 120);
    ASSERT_EQ(normal.Height(), 30);
    ASSERT_EQ(normal.BitsPerPixel(), 8);

    // 5 % toward (8,113,230): (5*8 + 95*100)/100 = 95, (5*113 + 95*50)/100 = 53, (1150 + 0)/100 = 11
    EXPECT_EQ(normal.PaletteEntry(0), Rgb(95, 53, 11));
    // (40 + 95*200)/100 = 190, (565 + 95*150)/100 = 148, (1150 + 95*101)/100 = 107
    EXPECT_EQ(normal.PaletteEntry(128), Rgb(190, 148, 107));
    // (40 + 24225)/100 = 242, (565 + 24225)/100 = 247, (1150 + 24225)/100 = 253
    EXPECT_EQ(normal.PaletteEntry(255), Rgb(242, 247, 253));

    // Hover: then 20 % toward the highlight (255,255,255): (5100 + 80 e)/100 per channel.
    const PaletteDib& hover = m_button->HoverPicture();
    EXPECT_EQ(hover.PaletteEntry(0), Rgb(127, 93, 59));      // (5100 + 7600), (5100 + 4240), (5100 + 880)
    EXPECT_EQ(hover.PaletteEntry(255), Rgb(244, 248, 253));  // (5100 + 19360), (5100 + 19760), (5100 + 20240)

    // Pressed is the hover picture, disabled the normal one.
    const PaletteDib& pressed = m_button->PressedPicture();
    const PaletteDib& disabled = m_button->DisabledPicture();
    for (int i = 0; i < 256; ++i) {
        EXPECT_EQ(pressed.PaletteEntry(i), hover.PaletteEntry(i)) << i;
        EXPECT_EQ(disabled.PaletteEntry(i), normal.PaletteEntry(i)) << i;
    }
    for (const PaletteDib* picture : {&hover, &pressed, &disabled}) {
        ASSERT_EQ(picture->BlockSize(), normal.BlockSize());
        EXPECT_EQ(std::memcmp(picture->PixelRows(), normal.PixelRows(), normal.Header().sizeImage), 0);
    }

    // The pixels are the pattern of the style asked for.
    PaletteDib expected;
    ASSERT_TRUE(expected.Create(120, 30, 8));
    expected.FillShadePattern(hushline::ui::ShadeVerticalBump, ConstantRandom(kGrainZero));
    EXPECT_EQ(std::memcmp(normal.PixelRows(), expected.PixelRows(), expected.Header().sizeImage), 0);

    // The focus lines keep the untinted ramp.
    EXPECT_EQ(m_button->HorizontalFocusLine().PaletteEntry(0), Rgb(100, 50, 0));
    EXPECT_EQ(m_button->HorizontalFocusLine().PaletteEntry(64), Rgb(150, 100, 50));
    EXPECT_EQ(m_button->VerticalFocusLine().PaletteEntry(255), Rgb(255, 255, 255));
}

TEST_F(ShadeButtonTest, FocusLinesSpanTheInnerFrame) {
    // 120 x 30, m = 4: horizontal 120 - 8 - 1 = 111 wide, vertical 30 - 8 = 22 high.
    EXPECT_EQ(m_button->HorizontalFocusLine().Width(), 111);
    EXPECT_EQ(m_button->HorizontalFocusLine().Height(), 1);
    EXPECT_EQ(m_button->VerticalFocusLine().Width(), 1);
    EXPECT_EQ(m_button->VerticalFocusLine().Height(), 22);
}

TEST_F(ShadeButtonTest, NarrowButtonsStillGetFocusLinesOfLengthOne) {
    struct Narrow {
        int width;
        int height;
    } const sizes[] = {{9, 8}, {1, 1}, {8, 30}, {120, 5}};  // narrower than 2m + 2 = 10 on some side
    for (const Narrow& size : sizes) {
        CxShadeButton* narrow = MakeButton(QRect(0, 0, size.width, size.height), QString());
        const int expectedWidth = std::max(size.width - 9, 1);
        const int expectedHeight = std::max(size.height - 8, 1);
        EXPECT_EQ(narrow->HorizontalFocusLine().Width(), expectedWidth) << size.width;
        EXPECT_EQ(narrow->VerticalFocusLine().Height(), expectedHeight) << size.height;
        EXPECT_EQ(narrow->HorizontalFocusLine().PixelIndex(0, 0), 0);
        EXPECT_EQ(narrow->VerticalFocusLine().PixelIndex(0, 0), 0);
        Grab(narrow);  // drawing a tiny button must not fail
    }
}

TEST_F(ShadeButtonTest, RebuildingChangesTheGrainButNotTheShading) {
    QByteArray first(reinterpret_cast<const char*>(m_button->NormalPicture().PixelRows()),
                     static_cast<int>(m_button->NormalPicture().Header().sizeImage));
    m_button->BuildShading(hushline::ui::ShadeVerticalBump, ConstantRandom(kGrainZero));
    QByteArray again(reinterpret_cast<const char*>(m_button->NormalPicture().PixelRows()),
                     static_cast<int>(m_button->NormalPicture().Header().sizeImage));
    EXPECT_EQ(first, again);

    m_button->BuildShading(hushline::ui::ShadeVerticalBump);
    const PaletteDib& grainy = m_button->NormalPicture();
    int differing = 0;
    for (int row = 0; row < 30; ++row) {
        for (int x = 0; x < 120; ++x) {
            const int delta = grainy.PixelIndex(x, row) - static_cast<std::uint8_t>(first[row * grainy.RowStride() + x]);
            EXPECT_LE(std::abs(delta), 8);
            if (delta != 0) ++differing;
        }
    }
    EXPECT_GT(differing, 120 * 30 / 2);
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
    ASSERT_TRUE(m_button->IsHover());
    const QImage hover = Grab(m_button);
    EXPECT_GT(hushline::test::DifferingPixels(normal, hover), 120 * 30 / 2) << "lighter picture";
    EXPECT_GT(CountPixels(hover, hover.rect(), IsRed), 0) << "caption in the hover colour";

    Park();
    EXPECT_FALSE(m_button->IsHover());
    EXPECT_EQ(Grab(m_button), normal);
}

TEST_F(ShadeButtonTest, PressEndsTheHoverLookAndShowsThePressedOne) {
    const QImage normal = Grab(m_button);
    HoverOver(m_button);
    const QImage hover = Grab(m_button);
    QTest::mousePress(m_button, Qt::LeftButton, {}, QPoint(60, 15));
    EXPECT_FALSE(m_button->IsHover());
    EXPECT_TRUE(m_button->IsMouseDown());
    EXPECT_TRUE(m_button->isDown());
    const QImage pressed = Grab(m_button);
    EXPECT_NE(pressed, normal);
    EXPECT_NE(pressed, hover);
    EXPECT_EQ(CountPixels(pressed, pressed.rect(), IsRed), 0) << "the press ended the hover caption";
    QTest::mouseRelease(m_button, Qt::LeftButton, {}, QPoint(60, 15));
}

TEST_F(ShadeButtonTest, DraggedOffWhileHeldItLooksRaisedAndReleaseOutsideGivesNoClick) {
    QSignalSpy clicks(m_button, &QAbstractButton::clicked);
    const QImage normal = Grab(m_button);
    QTest::mousePress(m_button, Qt::LeftButton, {}, QPoint(60, 15));
    const QImage pressed = Grab(m_button);

    QTest::mouseMove(m_button, QPoint(60, 80));  // off the button, left button still held
    EXPECT_FALSE(m_button->isDown());
    EXPECT_TRUE(m_button->IsMouseDown());
    EXPECT_EQ(Grab(m_button), normal) << "raised while dragged off";

    QTest::mouseMove(m_button, QPoint(30, 10));  // back over it
    EXPECT_TRUE(m_button->isDown());
    EXPECT_EQ(Grab(m_button), pressed);

    QTest::mouseMove(m_button, QPoint(-10, 10));
    QTest::mouseRelease(m_button, Qt::LeftButton, {}, QPoint(-10, 10));
    EXPECT_EQ(clicks.count(), 0);
    EXPECT_FALSE(m_button->IsMouseDown());
    EXPECT_EQ(Grab(m_button), normal);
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
    EXPECT_FALSE(m_button->IsMouseDown());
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
    m_host->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(m_host.get()));
    m_button->setFocus();
    QTest::mousePress(m_button, Qt::LeftButton, {}, QPoint(60, 15));
    ASSERT_TRUE(m_button->IsMouseDown());
    m_other->setFocus();
    EXPECT_FALSE(m_button->IsMouseDown());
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
    };
    for (const Dot& dot : dots) {
        EXPECT_EQ(focused.pixelColor(dot.x, dot.y), dot.colour) << dot.x << "," << dot.y;
        EXPECT_NE(unfocused.pixelColor(dot.x, dot.y), dot.colour) << dot.x << "," << dot.y;
    }
    EXPECT_EQ(focused.pixelColor(4, 4), unfocused.pixelColor(4, 4)) << "the corner is left open";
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

TEST_F(ShadeButtonTest, IconsSitAtTheLeftVerticallyCentred) {
    const QImage without = Grab(m_button);
    // Icons 141 (24 px), disabled 155 (24 px), hover 144 (26 px), 4 extra pixels in.
    m_button->SetButtonIcons(141, 155, 144, 4);
    ASSERT_TRUE(m_button->HasIcon());
    // (0,0,24,24) moved right by m + 4 = 8 and down by max(0, 30/2 - 12) = 3.
    EXPECT_EQ(m_button->IconRect(), QRect(8, 3, 24, 24));
    EXPECT_EQ(m_button->MainIcon().size(), QSize(24, 24));
    EXPECT_EQ(m_button->HoverIcon().size(), QSize(26, 26));
    EXPECT_EQ(m_button->DisabledIcon().size(), QSize(24, 24));
    const QImage with = Grab(m_button);
    EXPECT_GT(hushline::test::DifferingPixels(with.copy(8, 3, 24, 24), without.copy(8, 3, 24, 24)), 0);

    // Taller than the button: the icon starts at the top.
    CxShadeButton* low = MakeButton(QRect(150, 20, 100, 10), "Low");
    low->SetButtonIcons(141, 0, 0, 8);
    EXPECT_EQ(low->IconRect(), QRect(12, 0, 24, 24));
    EXPECT_EQ(low->HoverIcon().cacheKey(), low->MainIcon().cacheKey()) << "no hover icon: the main one";
    EXPECT_TRUE(low->DisabledIcon().isNull());
    low->setEnabled(false);
    Grab(low);  // the embossed main icon stands in

    // A missing main icon leaves the button without icons.
    m_button->SetButtonIcons(999, 155, 144, 4);
    EXPECT_FALSE(m_button->HasIcon());
    EXPECT_TRUE(m_button->IconRect().isNull());
    EXPECT_TRUE(m_button->HoverIcon().isNull());
    EXPECT_EQ(Grab(m_button), without);
}

TEST_F(ShadeButtonTest, HoverAndDisabledIconsAreDrawnInTheirLooks) {
    m_button->SetButtonIcons(141, 155, 144, 4);
    const QImage normal = Grab(m_button).copy(8, 3, 24, 24);
    HoverOver(m_button);
    const QImage hover = Grab(m_button).copy(8, 3, 24, 24);
    EXPECT_GT(hushline::test::DifferingPixels(normal, hover), 24 * 24 / 4);
    Park();
    m_button->setEnabled(false);
    const QImage disabled = Grab(m_button).copy(8, 3, 24, 24);
    EXPECT_GT(hushline::test::DifferingPixels(normal, disabled), 24 * 24 / 4);
}

TEST_F(ShadeButtonTest, TooltipTextsFollowTheCheckState) {
    m_button->SetTipTexts("Block the selected Social Network now", QString());
    EXPECT_EQ(m_button->CurrentTipText(), QStringLiteral("Block the selected Social Network now"));
    EXPECT_FALSE(m_button->toolTip().isEmpty());
    EXPECT_EQ(m_button->toolTip().split('\n').join(' '), m_button->CurrentTipText());

    CxShadeButton* check = MakeButton(QRect(150, 20, 60, 30), "Check", CxShadeButton::kStyleAutoCheckBox);
    check->SetTipTexts("Off now", "On now");
    EXPECT_EQ(check->CurrentTipText(), QStringLiteral("Off now"));
    check->SetCheck(CxShadeButton::CheckState::Checked);
    EXPECT_EQ(check->CurrentTipText(), QStringLiteral("On now"));
    EXPECT_EQ(check->toolTip(), QStringLiteral("On now"));
    check->SetTipTexts("Off now", QString());
    EXPECT_EQ(check->CurrentTipText(), QStringLiteral("Off now")) << "an empty checked text falls back";
}

TEST_F(ShadeButtonTest, LongTooltipsWrapAtThreeHundredPixels) {
    const QString text = "Generate report of current social network status to HTML/CSV/XML/JSON file "
                         "and a good deal more words so that the line is certainly wider than the tip";
    m_button->SetTipTexts(text, QString());
    const QStringList lines = m_button->toolTip().split('\n');
    EXPECT_GT(lines.size(), 1);
    const QFontMetrics metrics(QToolTip::font());
    for (const QString& line : lines) EXPECT_LE(metrics.horizontalAdvance(line), 300) << line.toStdString();
    EXPECT_EQ(lines.join(' '), text);
}

TEST_F(ShadeButtonTest, CaptionFontIsMadeFromTheDescription) {
    EXPECT_FALSE(m_button->CaptionFont().has_value());
    m_button->SetCaptionFont("Tahoma", 12, 600, false, false);
    ASSERT_TRUE(m_button->CaptionFont().has_value());
    const QFont font = *m_button->CaptionFont();
    EXPECT_EQ(font.families().value(0), QStringLiteral("Tahoma"));
    EXPECT_EQ(font.weight(), QFont::DemiBold);
    EXPECT_FALSE(font.italic());
    EXPECT_FALSE(font.underline());
    EXPECT_GT(font.pixelSize(), 0);
    EXPECT_LE(QFontMetrics(font).height(), 12) << "12 is the whole character cell";

    m_button->SetCaptionFont(QString(40, QLatin1Char('x')), -14, 700, true, true);
    const QFont second = *m_button->CaptionFont();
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
