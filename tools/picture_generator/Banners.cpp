// SPDX-License-Identifier: GPL-3.0-or-later
// The banners across the top of the dialogs: the product name beside the shield mark on a
// blue band. The dialogs show them at their own size and never scale them, so everything is
// placed in whole pixels for crisp text.

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainter>
#include <QPen>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "Drawing.h"

namespace hushline::pictures {
namespace {

const QColor kDeep(0x0a, 0x36, 0x7e);
const QColor kBright(0x2a, 0x78, 0xd6);
const QColor kAccent(0x6c, 0xb8, 0xff);
const QColor kTagline(0xd2, 0xe4, 0xff);

struct Layout {
    int bandHeight;      // height of the blue band; below it a pale strip, if any
    int markSize;        // the shield's box
    int markLeft;
    int titlePixels;     // size of the product name
    int taglinePixels;
    int titleBaseline;
    int taglineBaseline;
    int fadeWidth;       // pixels over which the blue lightens to the right
    const char* tagline;
};

// The blue band: deep at the left behind the name, lighter toward the right, lit from the
// top, with a light edge at its foot.
void PaintBand(QPainter& p, int width, const Layout& l) {
    const QRectF band(0, 0, width, l.bandHeight);
    QLinearGradient across(0, 0, l.fadeWidth, 0);
    across.setColorAt(0.0, kDeep);
    across.setColorAt(1.0, kBright);
    p.fillRect(band, across);

    QLinearGradient down(0, 0, 0, l.bandHeight);
    down.setColorAt(0.0, QColor(255, 255, 255, 46));
    down.setColorAt(0.45, QColor(255, 255, 255, 0));
    down.setColorAt(1.0, QColor(0, 0, 0, 34));
    p.fillRect(band, down);

    p.fillRect(QRectF(0, l.bandHeight - 2, width, 1), kAccent);
    p.fillRect(QRectF(0, l.bandHeight - 1, width, 1), kBright.darker(150));
}

// Two slanted bands of faint light after the text, like a sheen on glass; they stay clear
// of the text so it reads cleanly.
void PaintSheen(QPainter& p, qreal from, const Layout& l) {
    const qreal h = l.bandHeight - 2;
    const qreal slant = h * 0.6;
    const struct {
        qreal offset, width;
        int alpha;
    } bands[] = {{0, 38, 18}, {50, 14, 14}};
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    for (const auto& b : bands) {
        const qreal x = from + slant + b.offset;
        QPainterPath path;
        path.moveTo(x, 0);
        path.lineTo(x + b.width, 0);
        path.lineTo(x + b.width - slant, h);
        path.lineTo(x - slant, h);
        path.closeSubpath();
        p.setBrush(QColor(255, 255, 255, b.alpha));
        p.drawPath(path);
    }
    p.restore();
}

void Fail(const char* what) {
    std::fprintf(stderr, "hushline-pictures: %s\n", what);
    std::exit(1);
}

// Draws the name and the tagline and returns where the longer of them ends.
qreal PaintTexts(QPainter& p, int width, const Layout& l) {
    const int textLeft = l.markLeft + l.markSize + l.markLeft;
    const QFont title = BrandFont(true, l.titlePixels);
    const QFont tagline = BrandFont(false, l.taglinePixels);
    const QString name = QStringLiteral("Tessaly Hushline");
    const QString line = QString::fromUtf8(l.tagline);
    const qreal right = textLeft + std::max(QFontMetricsF(title).horizontalAdvance(name),
                                            QFontMetricsF(tagline).horizontalAdvance(line));
    if (right > width - 8) {
        Fail("banner text does not fit");
    }
    p.setRenderHint(QPainter::TextAntialiasing);
    p.setFont(title);
    p.setPen(QColor(0, 0, 0, 90));
    p.drawText(QPointF(textLeft + 1, l.titleBaseline + 1), name);
    p.setPen(Qt::white);
    p.drawText(QPointF(textLeft, l.titleBaseline), name);
    p.setFont(tagline);
    p.setPen(kTagline);
    p.drawText(QPointF(textLeft, l.taglineBaseline), line);
    return right;
}

QImage Banner(int width, int height, const Layout& l) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(QColor(0xe6, 0xed, 0xf6));
    QPainter p(&image);
    if (l.bandHeight < height) {
        // A pale strip under the band: dark link texts stay readable on it, and it melts
        // into the light dialog background.
        QLinearGradient strip(0, l.bandHeight, 0, height);
        strip.setColorAt(0.0, QColor(0xf4, 0xf8, 0xfe));
        strip.setColorAt(1.0, QColor(0xe2, 0xea, 0xf5));
        p.fillRect(QRectF(0, l.bandHeight, width, height - l.bandHeight), strip);
    }
    PaintBand(p, width, l);
    const qreal markTop = (l.bandHeight - 2 - l.markSize) / 2.0;
    DrawShieldMark(p, QRectF(l.markLeft, markTop, l.markSize, l.markSize), true);
    const qreal textRight = PaintTexts(p, width, l);
    if (textRight + 120 < width) {
        PaintSheen(p, textRight + 24, l);
    }
    p.end();
    return image;
}

}  // namespace

bool LoadBrandFonts() {
    const char* files[] = {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
                           "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"};
    for (const char* file : files) {
        if (QFontDatabase::addApplicationFont(QString::fromUtf8(file)) < 0) {
            std::fprintf(stderr, "hushline-pictures: cannot load %s (install fonts-dejavu-core)\n", file);
            return false;
        }
    }
    return true;
}

QFont BrandFont(bool bold, int pixelSize) {
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    // Fixed hinting and plain grey smoothing, so that the desktop's font settings cannot
    // change the pixels.
    font.setHintingPreference(QFont::PreferVerticalHinting);
    font.setStyleStrategy(
        QFont::StyleStrategy(QFont::PreferAntialias | QFont::NoSubpixelAntialias | QFont::NoFontMerging));
    return font;
}

QImage DrawBanner(int id) {
    switch (id) {
    case 129:
        // The main window: 80 pixels high and wide enough for any screen; the name sits at
        // the left and the band simply continues to the right. The links of the window lie
        // on the pale strip at the bottom right.
        return Banner(5000, 80,
                      {58, 46, 14, 26, 12, 29, 47, 900,
                       "Block and unblock social networks on this computer"});
    case 166:
        // The About box and the login gate.
        return Banner(450, 65,
                      {65, 46, 12, 23, 11, 30, 47, 450, "Social network blocking for this computer"});
    case 249:
        // The Settings dialog.
        return Banner(608, 50,
                      {50, 36, 10, 19, 11, 22, 38, 608,
                       "Settings \u2014 the social networks and websites you block"});
    default: Fail("no such banner"); return {};
    }
}

}  // namespace hushline::pictures
