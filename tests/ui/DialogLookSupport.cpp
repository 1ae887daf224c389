// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/ui/DialogLookSupport.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QEnterEvent>
#include <QFontMetrics>
#include <QWidget>

#include <algorithm>
#include <cmath>

#include "platform/Random.h"
#include "ui/controls/CxShadeButton.h"
#include "ui/controls/DialogPainter.h"
#include "ui/controls/PaletteDibImage.h"
#include "ui/controls/Pictures.h"
#include "ui/controls/ShadeButtonLook.h"

namespace hushline::ui::test {

QImage Grab(QWidget& widget) { return widget.grab().toImage().convertToFormat(QImage::Format_RGB32); }

QImage PictureImage(const PaletteDib& picture) {
    return PaletteDibImage::ToImage(picture).convertToFormat(QImage::Format_RGB32);
}

QRegion UncoveredRegion(const QWidget& dialog, const std::vector<const QWidget*>& seeThrough) {
    QRegion region(dialog.rect());
    for (const QObject* object : dialog.children()) {
        const auto* child = qobject_cast<const QWidget*>(object);
        if (child == nullptr || child->isWindow() || !child->isVisible()) continue;
        if (std::find(seeThrough.begin(), seeThrough.end(), child) != seeThrough.end()) continue;
        region -= child->geometry();
    }
    return region;
}

GrainAndShading CompareGrabs(const QImage& first, const QImage& second, const QRegion& region) {
    GrainAndShading result;
    for (const QRect& part : region & first.rect()) {
        for (int y = part.top(); y <= part.bottom(); ++y) {
            for (int x = part.left(); x <= part.right(); ++x) {
                ++result.comparedPixels;
                if (first.pixel(x, y) != second.pixel(x, y)) ++result.differingPixels;
            }
        }
    }
    constexpr int kBlock = 20;
    for (int y = 0; y + kBlock <= first.height(); y += kBlock) {
        for (int x = 0; x + kBlock <= first.width(); x += kBlock) {
            const QRect block(x, y, kBlock, kBlock);
            const QRegion inside = region & block;
            int pixels = 0;
            for (const QRect& part : inside) pixels += part.width() * part.height();
            if (pixels < 100) continue;
            ++result.comparedBlocks;
            const double difference = std::abs(MeanSum(first, block, region) - MeanSum(second, block, region));
            result.largestBlockDifference = std::max(result.largestBlockDifference, difference);
        }
    }
    return result;
}

int ShowThroughPixels(QWidget& dialog, QWidget& label) {
    // The same seed before both paints gives both backgrounds the same grain.
    constexpr unsigned kSeed = 4711;
    Random::Seed(kSeed);
    const QImage with = Grab(dialog);
    label.hide();
    Random::Seed(kSeed);
    const QImage without = Grab(dialog);
    label.show();
    const QRect area = label.geometry() & dialog.rect();
    return EqualPixels(with, without, area);
}

int ShadedPixels(const QWidget& dialog, const QImage& shown, const QRegion& region) {
    // The shading alone: the draw that is no grain at all.
    PaletteDib picture;
    DialogPainter::BuildDialogBackground(picture, dialog.width(), dialog.height(), dialog.palette(),
                                         hushline::test::ConstantRandom(hushline::test::kGrainZero));
    return hushline::test::PixelsWithinGrain(shown, PaletteDibImage::ToImage(picture), region);
}

void ExpectShadedBackground(const QWidget& dialog, const QImage& shown) {
    ASSERT_EQ(shown.size(), dialog.size());
    const QRegion uncovered = UncoveredRegion(dialog);
    int pixels = 0;
    for (const QRect& part : uncovered) pixels += part.width() * part.height();
    ASSERT_GT(pixels, dialog.width() * dialog.height() / 10);
    EXPECT_EQ(ShadedPixels(dialog, shown, uncovered), pixels)
        << "wherever no control sits, the dialog shows the shaded background";

    const int w = dialog.width();
    const int h = dialog.height();
    const double topLeft = MeanSum(shown, QRect(0, 0, w / 2, h / 2), uncovered);
    const double bottomRight = MeanSum(shown, QRect(w / 2, h / 2, w - w / 2, h - h / 2), uncovered);
    ASSERT_GE(topLeft, 0);
    ASSERT_GE(bottomRight, 0);
    EXPECT_GT(topLeft, bottomRight + 60) << "light at the top left, dark at the bottom right";
}

namespace {

int Area(const QRegion& region) {
    int pixels = 0;
    for (const QRect& part : region) pixels += part.width() * part.height();
    return pixels;
}

template <typename Predicate>
int CountIn(const QImage& image, const QRegion& region, Predicate predicate) {
    int count = 0;
    for (const QRect& part : region) count += hushline::test::CountPixels(image, part, predicate);
    return count;
}

// The caption's colour where a glyph covers a whole pixel; the smoothing may leave a step.
bool Near(const QColor& c, int red, int green, int blue) {
    return std::abs(c.red() - red) <= 2 && std::abs(c.green() - green) <= 2 && std::abs(c.blue() - blue) <= 2;
}
bool IsBlack(const QColor& c) { return Near(c, 0, 0, 0); }
bool IsRed(const QColor& c) { return Near(c, 255, 0, 0); }

// The looks of a button, grabbed: away from the mouse, under it, and disabled. The button
// is left as it was found.
struct ButtonLooks {
    QImage normal;
    QImage hover;
    QImage disabled;
};
ButtonLooks GrabLooks(CxShadeButton& button) {
    // Hidden buttons cannot be reached by the mouse, so the button hears of it directly.
    const QPointF inside(button.width() / 2.0, button.height() / 2.0);
    QEvent leave(QEvent::Leave);
    QEnterEvent enter(inside, button.mapTo(button.window(), inside), button.mapToGlobal(inside));
    const bool enabled = button.isEnabled();
    ButtonLooks looks;
    button.setEnabled(true);
    QCoreApplication::sendEvent(&button, &leave);
    looks.normal = Grab(button);
    QCoreApplication::sendEvent(&button, &enter);
    looks.hover = Grab(button);
    QCoreApplication::sendEvent(&button, &leave);
    button.setEnabled(false);
    looks.disabled = Grab(button);
    button.setEnabled(enabled);
    return looks;
}

}  // namespace

void ExpectShadedButton(CxShadeButton* button, const ExpectedButton& e) {
    SCOPED_TRACE(e.id);
    ASSERT_NE(button, nullptr) << "a shaded button";
    EXPECT_EQ(button->toolTip().split(QLatin1Char('\n')).join(QLatin1Char(' ')).toStdString(), e.tip);
    const QFont font = button->font();
    if (e.face == nullptr) {
        EXPECT_EQ(font, QApplication::font()) << "the default font, not the dialog's";
    } else {
        EXPECT_EQ(font.families().value(0).toStdString(), e.face);
        EXPECT_EQ(font.weight(), e.weight);
        EXPECT_FALSE(font.italic());
        EXPECT_FALSE(font.underline());
    }

    const int w = button->width();
    const int h = button->height();
    constexpr int m = 4;
    const ButtonLooks looks = GrabLooks(*button);

    // Where the icon sits: m + offset pixels in, vertically centred, at its own size.
    QRect iconRect;
    if (e.icon.id != 0) {
        for (const IconSpec& icon : {e.icon, e.disabledIcon, e.hoverIcon})
            EXPECT_EQ(Pictures::Icon(icon.id).size(), QSize(icon.size, icon.size)) << icon.id;
        iconRect = QRect(m + e.offset, std::max(0, h / 2 - e.icon.size / 2), e.icon.size, e.icon.size);
    }
    // The caption, centred in what the edges and the icon leave it, with a pixel around it
    // for the smoothing of its glyphs.
    const int textLeft = m + 2 + iconRect.width();
    const QRect textRect(textLeft, 0, w - (m + 2) - textLeft, h);
    const QRect caption = QFontMetrics(font)
                              .boundingRect(textRect, Qt::AlignCenter | Qt::TextSingleLine | Qt::TextShowMnemonic,
                                            button->text())
                              .adjusted(-1, -1, 1, 1);
    // Inside the edges (three pixels deep on a default button), without the focus frame's
    // lines (the button may have the focus).
    QRegion picture = QRegion(QRect(0, 0, w, h).adjusted(3, 3, -3, -3));
    for (const QRect& line : {QRect(0, m, w, 1), QRect(0, h - m, w, 1), QRect(m, 0, 1, h), QRect(w - m, 0, 1, h)})
        picture -= line;
    const QRegion background = picture - iconRect - caption;
    ASSERT_GT(Area(background), w * h / 4);

    // The pictures are built for the button's size, in its style: each look shows its
    // shading wherever neither icon nor caption covers it.
    const ShadeButtonLook shading(w, h, m, static_cast<ShadeStyle>(e.style),
                                  PaletteDibImage::SystemShadeColours(button->palette()),
                                  hushline::test::ConstantRandom(hushline::test::kGrainZero));
    const QImage normal = PaletteDibImage::ToImage(shading.Normal());
    EXPECT_EQ(hushline::test::PixelsWithinGrain(looks.normal, normal, background), Area(background));
    EXPECT_EQ(hushline::test::PixelsWithinGrain(looks.hover, PaletteDibImage::ToImage(shading.Hover()), background),
              Area(background));
    EXPECT_EQ(hushline::test::PixelsWithinGrain(looks.disabled, normal, background), Area(background));

    // The caption is black away from the mouse and red under it.
    const QRegion captionArea = QRegion(caption & QRect(0, 0, w, h)) - iconRect;
    EXPECT_GT(CountIn(looks.normal, captionArea, IsBlack), 0);
    EXPECT_EQ(CountIn(looks.normal, captionArea, IsRed), 0);
    EXPECT_GT(CountIn(looks.hover, captionArea, IsRed), 0);
    EXPECT_EQ(CountIn(looks.hover, captionArea, IsBlack), 0);

    if (e.icon.id == 0) return;
    // Each look draws its own icon over its picture. The grain is made known for this: the
    // button is shaded again (in the style just checked) right after a seed.
    constexpr unsigned kSeed = 1789;
    Random::Seed(kSeed);
    button->BuildShading(static_cast<ShadeStyle>(e.style));
    const ButtonLooks again = GrabLooks(*button);
    Random::Seed(kSeed);
    const ShadeButtonLook pictures(w, h, m, static_cast<ShadeStyle>(e.style),
                                   PaletteDibImage::SystemShadeColours(button->palette()), [] { return Random::Next(); });
    const QColor face = button->palette().color(QPalette::Active, QPalette::Button);
    const QRegion iconArea = picture - caption;
    const struct {
        const QImage& look;
        const PaletteDib& picture;
        int icon;
    } icons[] = {{again.normal, pictures.Normal(), e.icon.id},
                 {again.hover, pictures.Hover(), e.hoverIcon.id},
                 {again.disabled, pictures.Disabled(), e.disabledIcon.id}};
    for (const auto& look : icons) {
        SCOPED_TRACE(look.icon);
        const hushline::test::IconPixels pixels = hushline::test::MatchIcon(
            look.look, PaletteDibImage::ToImage(look.picture), {0, 0}, face, Pictures::Icon(look.icon), iconRect, iconArea);
        ASSERT_GT(pixels.compared, 0);
        EXPECT_GT(pixels.changed, pixels.compared / 4) << "the icon covers much of its box";
        EXPECT_EQ(pixels.shown, pixels.compared);
    }
}

bool SaveScreenshot(const QImage& image, const QString& name) {
    const QString folder = QStringLiteral(HUSHLINE_SCREENSHOT_DIR);
    if (!QDir().mkpath(folder)) return false;
    return image.save(folder + QLatin1Char('/') + name + QStringLiteral(".png"));
}

}  // namespace hushline::ui::test
