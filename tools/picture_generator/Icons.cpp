// SPDX-License-Identifier: GPL-3.0-or-later
// Icons, menu pictures and sort marks. Every icon is drawn on a 24-unit grid and scaled to
// its pixel size, so the same shape serves 16 to 256 pixels; outlines stay one device pixel
// wide so that small sizes keep a clear edge.

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPathStroker>
#include <QPen>
#include <QTransform>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "Drawing.h"

namespace hushline::pictures {
namespace {

// DrawIcon scales the painter by size / kGrid and hands the painters the inverse as their pen
// width. At 48 pixels the scale is 2 and the pen 0.5 units, which is one pixel again.
constexpr qreal kGrid = 24.0;

// FillShape runs from light at the top of a shape to base at its foot and outlines it with edge.
// Some painters also take base or edge alone for flat details.
struct Hue {
    QColor light;
    QColor base;
    QColor edge;
};

const Hue kBlue{QColor(0x5c, 0xa6, 0xf5), QColor(0x1c, 0x6c, 0xd6), QColor(0x0c, 0x3f, 0x86)};
const Hue kGreen{QColor(0x6c, 0xd2, 0x7c), QColor(0x2a, 0x9a, 0x45), QColor(0x16, 0x62, 0x2a)};
const Hue kRed{QColor(0xf2, 0x6b, 0x5f), QColor(0xcf, 0x2b, 0x22), QColor(0x86, 0x17, 0x12)};
const Hue kGold{QColor(0xff, 0xd8, 0x5a), QColor(0xe0, 0x9b, 0x12), QColor(0x8a, 0x5a, 0x05)};
const Hue kSlate{QColor(0xa9, 0xb8, 0xcc), QColor(0x5e, 0x70, 0x8a), QColor(0x33, 0x40, 0x54)};
const Hue kPaper{QColor(0xff, 0xff, 0xff), QColor(0xe6, 0xec, 0xf4), QColor(0x5d, 0x6b, 0x80)};

QImage Blank(int width, int height) {
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds uninitialised memory, so without this fill the parts no shape covers
    // would show garbage.
    image.fill(Qt::transparent);
    return image;
}

// Fills with a soft top-to-bottom gradient and draws a one-pixel edge.
void FillShape(QPainter& p, const QPainterPath& path, const Hue& hue, qreal pixel) {
    // The gradient spans the shape's own box, so a shape gets the full run from light to base
    // wherever it lies. Parts that should share one run must be united into a single path first.
    const QRectF r = path.boundingRect();
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    g.setColorAt(0.0, hue.light);
    g.setColorAt(1.0, hue.base);
    p.setBrush(g);
    // The width is in the painter's current units, so a caller that has scaled the painter must
    // pass the size of one device pixel in those units.
    p.setPen(QPen(hue.edge, pixel, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(path);
}

QPainterPath Circle(QPointF centre, qreal radius) {
    QPainterPath path;
    path.addEllipse(centre, radius, radius);
    return path;
}

// Turns a centre line into the area its stroke covers, so that it can be united with other shapes
// and then filled and edged by FillShape like any outline.
QPainterPath Stroked(const QPainterPath& line, qreal width, Qt::PenCapStyle cap) {
    QPainterPathStroker stroker;
    stroker.setWidth(width);
    stroker.setCapStyle(cap);
    stroker.setJoinStyle(Qt::RoundJoin);
    return stroker.createStroke(line).simplified();
}

// Point on a circle at a painter angle in degrees (counter-clockwise from three o'clock).
QPointF OnCircle(QPointF centre, qreal radius, qreal degrees) {
    // The sine is subtracted because y grows downward: 90 degrees gives the point straight above
    // the centre.
    const qreal a = degrees * std::numbers::pi / 180.0;
    return {centre.x() + radius * std::cos(a), centre.y() - radius * std::sin(a)};
}

// An arc running clockwise from `fromDeg` over `sweepDeg` degrees, ending in an arrowhead.
QPainterPath ArcArrow(QPointF c, qreal r, qreal fromDeg, qreal sweepDeg, qreal width, qreal head) {
    QPainterPath arc;
    const QRectF box(c.x() - r, c.y() - r, 2 * r, 2 * r);
    // Moves to the start of the arc first; arcTo joins the current point to the arc with a line,
    // which would otherwise run in from the origin.
    arc.arcMoveTo(box, fromDeg);
    // Qt counts positive sweeps counter-clockwise, hence the minus sign for a clockwise arrow.
    arc.arcTo(box, fromDeg, -sweepDeg);
    QPainterPath shape = Stroked(arc, width, Qt::FlatCap);

    // For the list arrow, 0 - 296 = -296 degrees, the same direction as 64, at the upper right.
    // The tangent there is about (0.90, 0.44), so the head points right and down.
    const qreal end = fromDeg - sweepDeg;
    const qreal a = end * std::numbers::pi / 180.0;
    const QPointF tangent(std::sin(a), std::cos(a));  // clockwise direction on screen
    const QPointF normal(std::cos(a), -std::sin(a));  // away from the centre
    // The head starts 0.4 units back along the arc so that it overlaps the flat end of the stroke
    // and the union leaves no seam.
    const QPointF base = OnCircle(c, r, end) - tangent * 0.4;
    QPainterPath tip;
    // The head is 2 * head wide at its base and 1.15 * head long. With a head of 3.7 on a stroke
    // of 3.2 it stands out 2.1 units on either side.
    tip.moveTo(base + normal * head);
    tip.lineTo(base + tangent * head * 1.15);
    tip.lineTo(base - normal * head);
    tip.closeSubpath();
    return shape.united(tip).simplified();
}

void PaintRefreshStatus(QPainter& p, qreal px) {
    const QPointF c(12, 12);
    // The first arc runs from 165 down to 37 degrees, the second from 345 to 217, half a turn
    // apart. The 52 degrees left between them make room for the heads; a longer sweep would push a
    // head into the other arrow's tail.
    QPainterPath shape = ArcArrow(c, 7.2, 165, 128, 3.2, 3.6);
    shape = shape.united(ArcArrow(c, 7.2, 345, 128, 3.2, 3.6));
    FillShape(p, shape, kGreen, px);
}

void PaintRefreshList(QPainter& p, qreal px) {
    // Open at the upper right, where the head points on clockwise.
    FillShape(p, ArcArrow(QPointF(11.6, 12.4), 7.4, 0, 296, 3.2, 3.7), kBlue, px);
}

void PaintReport(QPainter& p, qreal px) {
    const qreal left = 4.5, top = 2.5, right = 19.5, bottom = 21.5, fold = 5.0;
    QPainterPath page;
    page.moveTo(left, top);
    page.lineTo(right - fold, top);
    page.lineTo(right, top + fold);
    page.lineTo(right, bottom);
    page.lineTo(left, bottom);
    page.closeSubpath();
    FillShape(p, page, kPaper, px);

    // The folded flap: it shares the slanted edge from (14.5, 2.5) to (19.5, 7.5) with the page,
    // so both must use the same fold size.
    QPainterPath corner;
    corner.moveTo(right - fold, top);
    corner.lineTo(right - fold, top + fold);
    corner.lineTo(right, top + fold);
    corner.closeSubpath();
    p.setBrush(QColor(0xc6, 0xd1, 0xdf));
    p.setPen(QPen(kPaper.edge, px, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(corner);

    // Two lines of "text" and three bars: a page of figures.
    p.setPen(QPen(QColor(0x8b, 0x98, 0xab), 1.3, Qt::SolidLine, Qt::FlatCap));
    p.drawLine(QPointF(7, 6.5), QPointF(12.5, 6.5));
    p.drawLine(QPointF(7, 9.3), QPointF(14.5, 9.3));
    const struct {
        qreal x, height;
        const Hue* hue;
    } bars[] = {{7.0, 5.0, &kBlue}, {10.7, 8.0, &kGreen}, {14.4, 3.6, &kRed}};
    for (const auto& bar : bars) {
        QPainterPath b;
        // The bars stand on a common line at y = 19 and grow upward, so the top is 19 minus the
        // height: the first, 5 high, starts at 14.
        b.addRect(QRectF(bar.x, 19.0 - bar.height, 2.8, bar.height));
        p.setPen(Qt::NoPen);
        p.setBrush(bar.hue->base);
        p.drawPath(b);
    }
}

void PaintGear(QPainter& p, qreal px) {
    const QPointF c(12, 12);
    QPainterPath gear = Circle(c, 7.2);
    for (int i = 0; i < 8; ++i) {
        QPainterPath tooth;
        // The tooth is drawn above the origin, from radius 10.6 in to 5.6. That sinks it 1.6 units
        // into the body of radius 7.2, so the union has no gap at its root.
        tooth.addRoundedRect(QRectF(-1.9, -10.6, 3.8, 5.0), 0.8, 0.8);
        QTransform t;
        // QTransform applies the later call to the points first: the tooth turns about the origin
        // and then moves to the centre. Swapping the two calls would swing the centre itself
        // around.
        t.translate(c.x(), c.y());
        // The extra 22.5 degrees is half the step between teeth, which puts a gap, not a tooth, at
        // the top.
        t.rotate(i * 45.0 + 22.5);
        gear = gear.united(t.map(tooth));
    }
    // The hole is cut from the finished union, so it stays transparent and gets an edge of its own
    // from FillShape.
    gear = gear.subtracted(Circle(c, 3.0)).simplified();
    FillShape(p, gear, kSlate, px);
}

void PaintKey(QPainter& p, qreal px) {
    // Laid out along the x axis, then turned so that the key points to the lower right.
    QPainterPath key = Circle(QPointF(0, 0), 5.0);
    // The shaft begins inside the ring, and the two bits begin inside the shaft (1.0 against its
    // lower edge at 1.6), so the parts join without gaps.
    key.addRect(QRectF(3.5, -1.6, 11.0, 3.2));
    key.addRect(QRectF(9.4, 1.0, 1.9, 2.8));
    key.addRect(QRectF(12.4, 1.0, 2.1, 3.8));
    key = key.simplified().subtracted(Circle(QPointF(-1.3, 0), 1.8));
    QTransform t;
    // The ring's centre is the origin, so the key turns about it and then moves to (7.6, 7.6). The
    // end of the shaft at (14.5, 0) lands near (17.9, 17.9).
    t.translate(7.6, 7.6);
    t.rotate(45);
    FillShape(p, t.map(key).simplified(), kGold, px);
}

// half is measured along each axis, so an arm is longer than half by the root of two: 3.9 gives
// about 5.5, and the round cap adds half the width. PaintPlus measures its arms directly. Both
// leave their pen set on the painter.
void PaintCross(QPainter& p, QPointF c, qreal half, qreal width, const QColor& colour) {
    p.setPen(QPen(colour, width, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(c + QPointF(-half, -half), c + QPointF(half, half));
    p.drawLine(c + QPointF(-half, half), c + QPointF(half, -half));
}

void PaintPlus(QPainter& p, QPointF c, qreal half, qreal width, const QColor& colour) {
    p.setPen(QPen(colour, width, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(c + QPointF(-half, 0), c + QPointF(half, 0));
    p.drawLine(c + QPointF(0, -half), c + QPointF(0, half));
}

void PaintCancel(QPainter& p, qreal px) {
    const QPointF c(12, 12);
    FillShape(p, Circle(c, 9.8), kRed, px);
    PaintCross(p, c, 3.9, 2.8, Qt::white);
}

void PaintAdd(QPainter& p, qreal px) {
    const QPointF c(12, 12);
    FillShape(p, Circle(c, 9.8), kGreen, px);
    PaintPlus(p, c, 5.0, 2.9, Qt::white);
}

void PaintSave(QPainter& p, qreal px) {
    QPainterPath disk;
    // Three corners are rounded by one unit, while the upper right is cut off slantwise from
    // (17.5, 3.5) to (20.5, 6.5).
    disk.moveTo(3.5, 4.5);
    disk.quadTo(3.5, 3.5, 4.5, 3.5);
    disk.lineTo(17.5, 3.5);
    disk.lineTo(20.5, 6.5);
    disk.lineTo(20.5, 19.5);
    disk.quadTo(20.5, 20.5, 19.5, 20.5);
    disk.lineTo(4.5, 20.5);
    disk.quadTo(3.5, 20.5, 3.5, 19.5);
    disk.closeSubpath();
    FillShape(p, disk, kBlue, px);

    // The metal shutter with its window, and the paper label.
    p.setPen(QPen(kBlue.edge, px));
    p.setBrush(QColor(0xdf, 0xe5, 0xec));
    p.drawRect(QRectF(7.5, 3.5, 9.0, 6.0));
    p.setPen(Qt::NoPen);
    p.setBrush(kBlue.edge);
    p.drawRect(QRectF(13.0, 4.7, 2.0, 3.6));
    p.setPen(QPen(kBlue.edge, px));
    p.setBrush(QColor(0xfa, 0xfc, 0xff));
    p.drawRect(QRectF(6.0, 12.5, 12.0, 8.0));
    // This pen is one grid unit, not one device pixel, so the label's lines thicken with the icon.
    p.setPen(QPen(QColor(0x9d, 0xb4, 0xd2), 1.0));
    p.drawLine(QPointF(8.0, 15.2), QPointF(16.0, 15.2));
    p.drawLine(QPointF(8.0, 17.8), QPointF(16.0, 17.8));
}

void PaintGlobe(QPainter& p, qreal px, QPointF c, qreal r) {
    FillShape(p, Circle(c, r), kBlue, px);
    p.save();
    // The outline's inner side lies half a pixel within r. Clipping there keeps the white lines
    // off the dark edge; the surrounding save and restore keep the clip from later drawing.
    p.setClipPath(Circle(c, r - px * 0.5));
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(255, 255, 255, 190), px));
    p.drawEllipse(c, r * 0.45, r);
    p.drawLine(QPointF(c.x() - r, c.y()), QPointF(c.x() + r, c.y()));
    // r / px is the radius in device pixels: about 6.7 for a 16-pixel icon, which skips this
    // block, and 10 for a 24-pixel one, which takes it. The menu globe, at 5.9, skips it too.
    if (r / px >= 8) {
        // Parallels and the centre meridian only where they do not crowd the picture.
        p.drawLine(QPointF(c.x(), c.y() - r), QPointF(c.x(), c.y() + r));
        QPainterPath north, south;
        // Both parallels bow downward. A quadratic curve passes midway between its ends and its
        // control point, so the northern one drops from 0.55 r above the centre to 0.45 r.
        north.moveTo(c.x() - r, c.y() - r * 0.55);
        north.quadTo(c.x(), c.y() - r * 0.35, c.x() + r, c.y() - r * 0.55);
        south.moveTo(c.x() - r, c.y() + r * 0.45);
        south.quadTo(c.x(), c.y() + r * 0.65, c.x() + r, c.y() + r * 0.45);
        p.drawPath(north);
        p.drawPath(south);
    }
    p.restore();
}

// Greys the picture and lifts it toward the button face, keeping its transparency.
void Grey(QImage& image) {
    // The loop reads plain colour channels. In the premultiplied format they are already
    // multiplied by alpha, and changing them separately would give wrong colours at soft edges.
    image = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const QRgb c = row[x];
            const int luma = (299 * qRed(c) + 587 * qGreen(c) + 114 * qBlue(c)) / 1000;
            // Squeezes the brightness from 0..255 into 118..236, so black becomes mid grey and
            // white a light grey. Alpha then drops to nine tenths, 255 becoming 229.
            const int v = 118 + luma * 118 / 255;
            row[x] = qRgba(v, v, v, qAlpha(c) * 9 / 10);
        }
    }
}

// Lights the picture up a little for the mouse-over state.
void Brighten(QImage& image) {
    image = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const QRgb c = row[x];
            // Moves a channel a seventh of the way to 255 and adds 6: 0 becomes 42 and 128 becomes
            // 152. The min is needed near the top, where 255 would give 261 and overflow into the
            // next channel.
            auto lift = [](int v) { return std::min(255, v + (255 - v) / 7 + 6); };
            row[x] = qRgba(lift(qRed(c)), lift(qGreen(c)), lift(qBlue(c)), qAlpha(c));
        }
    }
}

}  // namespace

void DrawShieldMark(QPainter& p, const QRectF& box, bool onDark) {
    // Designed on a 100-unit square; the caller's box decides the size.
    p.save();
    p.translate(box.topLeft());
    // The smaller side sets the scale, and the next shift centres the square in a box that is not
    // square.
    const qreal scale = std::min(box.width(), box.height()) / 100.0;
    p.translate((box.width() - 100 * scale) / 2, (box.height() - 100 * scale) / 2);
    p.scale(scale, scale);
    p.setRenderHint(QPainter::Antialiasing);
    // A device pixel is 1 / scale units: 6.25 at 16 pixels, which wins over 3.2, and about 3.1 at
    // 32, where 3.2 wins. This counts on the caller's painter not being scaled.
    const qreal edge = onDark ? 5.5 : std::max(3.2, 1.0 / scale);  // at least one pixel

    QPainterPath shield;
    shield.moveTo(50, 5);
    shield.cubicTo(62, 13, 75, 16, 89, 16);
    shield.lineTo(89, 45);
    shield.cubicTo(89, 71, 72, 88, 50, 96);
    shield.cubicTo(28, 88, 11, 71, 11, 45);
    shield.lineTo(11, 16);
    shield.cubicTo(25, 16, 38, 13, 50, 5);
    shield.closeSubpath();

    QLinearGradient fill(0, 5, 0, 96);
    fill.setColorAt(0.0, QColor(0x4b, 0x9b, 0xf5));
    fill.setColorAt(1.0, QColor(0x15, 0x5c, 0xc6));
    p.setPen(Qt::NoPen);
    p.setBrush(fill);
    p.drawPath(shield);
    // The right half a shade darker, as if lit from the left.
    p.save();
    // The clip starts at the shield's middle line, x = 50. The restore below must come before the
    // edge is stroked, or the left half of the edge would be lost.
    p.setClipRect(QRectF(50, 0, 50, 100));
    p.setBrush(QColor(0x06, 0x25, 0x5c, 60));
    p.drawPath(shield);
    p.restore();
    p.setBrush(Qt::NoBrush);
    if (!onDark && scale >= 0.48) {
        // A light inner rim, only where there are pixels enough to show it.
        QTransform inset;
        // Shrinks the outline about (50, 50): the right side at 89 moves to about 83.5. Without
        // the two shifts it would shrink toward the upper left corner.
        inset.translate(50, 50);
        inset.scale(0.86, 0.86);
        inset.translate(-50, -50);
        p.setPen(QPen(QColor(255, 255, 255, 70), 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPath(inset.map(shield));
    }
    const QColor edgeColour = onDark ? QColor(0xf2, 0xf7, 0xff) : QColor(0x0a, 0x2e, 0x6a);
    p.setPen(QPen(edgeColour, edge, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(shield);

    // The padlock. The smallest icon (16 pixels, the only size under 20) gets it set pixel
    // by pixel, since smoothing leaves only a blur there.
    const QColor white(0xff, 0xff, 0xff);
    const QColor keyhole(0x15, 0x4f, 0xa8);
    if (scale < 0.2) {
        // Drops the 100-unit system along with any transform of the caller, so the rectangles
        // below are whole device pixels counted from the box's corner. They fit a 16-pixel box and
        // do not scale.
        p.resetTransform();
        p.translate(box.topLeft());
        p.setRenderHint(QPainter::Antialiasing, false);
        p.setPen(Qt::NoPen);
        p.setBrush(white);
        p.drawRect(QRect(5, 7, 6, 5));
        p.drawRect(QRect(6, 4, 1, 3));
        p.drawRect(QRect(9, 4, 1, 3));
        p.drawRect(QRect(7, 3, 2, 1));
        p.setBrush(keyhole);
        p.drawRect(QRect(7, 8, 2, 2));
        // This early way out needs its own restore to match the save at the top.
        p.restore();
        return;
    }
    p.setPen(QPen(white, 7.5, Qt::SolidLine, Qt::FlatCap));
    QPainterPath shackle;
    // The legs run down to 50, four units below the top of the body, which is painted afterwards
    // and hides their flat ends.
    shackle.moveTo(38.5, 50);
    shackle.lineTo(38.5, 40);
    // Starts at the left and sweeps clockwise over the top, landing at (61.5, 40), where the right
    // leg begins.
    shackle.arcTo(QRectF(38.5, 28.5, 23, 23), 180, -180);
    shackle.lineTo(61.5, 50);
    p.drawPath(shackle);
    p.setPen(Qt::NoPen);
    p.setBrush(white);
    p.drawRoundedRect(QRectF(31, 46, 38, 30), 5, 5);
    p.setBrush(keyhole);
    p.drawEllipse(QPointF(50, 57.5), 4.6, 4.6);
    QPainterPath slot;
    slot.moveTo(47.6, 59);
    slot.lineTo(52.4, 59);
    slot.lineTo(53.4, 69);
    slot.lineTo(46.6, 69);
    slot.closeSubpath();
    p.drawPath(slot);
    p.restore();
}

QImage DrawIcon(IconKind kind, int size, Variant variant) {
    QImage image = Blank(size, size);
    {
        // The block ends the painter before the image is recoloured or converted, as an image must
        // not be replaced while a painter is active on it.
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        if (kind == IconKind::AppShield) {
            // The mark does its own scaling from the box in pixels, so it must be drawn before any
            // grid scale is set.
            DrawShieldMark(p, QRectF(0, 0, size, size), false);
        } else {
            p.scale(size / kGrid, size / kGrid);
            const qreal px = kGrid / size;  // one device pixel in grid units
            switch (kind) {
            case IconKind::Globe: PaintGlobe(p, px, QPointF(12, 12), 10.0); break;
            case IconKind::RefreshStatus: PaintRefreshStatus(p, px); break;
            case IconKind::RefreshList: PaintRefreshList(p, px); break;
            case IconKind::Report: PaintReport(p, px); break;
            case IconKind::Settings: PaintGear(p, px); break;
            case IconKind::Login: PaintKey(p, px); break;
            case IconKind::Cancel: PaintCancel(p, px); break;
            case IconKind::Save: PaintSave(p, px); break;
            case IconKind::Add: PaintAdd(p, px); break;
            case IconKind::AppShield: break;
            }
        }
    }
    // The variants recolour finished pixels, so the painters above need not know of them, and the
    // shapes are identical in all three looks.
    if (variant == Variant::Disabled) {
        Grey(image);
    } else if (variant == Variant::Hover) {
        Brighten(image);
    }
    return image.convertToFormat(QImage::Format_ARGB32);
}

QImage DrawMenuBitmap(MenuKind kind) {
    // 13 pixels: shapes are centred on pixel 6 (its centre is 6.5) to stay sharp.
    QImage image = Blank(13, 13);
    {
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        const QPointF c(6.5, 6.5);
        // The painter is not scaled here, so one unit is one pixel and the shared helpers get a
        // pen of 1.
        const qreal px = 1.0;
        switch (kind) {
        case MenuKind::Block:
            // Radius 5.9 plus half the pen is 6.4, just inside the 6.5 pixels from the centre to
            // the border; a larger disc would be cut off.
            FillShape(p, Circle(c, 5.9), kRed, px);
            p.setPen(Qt::NoPen);
            p.setBrush(Qt::white);
            p.drawRect(QRectF(3, 5, 7, 3));
            break;
        case MenuKind::Unblock: {
            FillShape(p, Circle(c, 5.9), kGreen, px);
            // The tick is set pixel by pixel: smoothing blurs it at this size.
            p.setRenderHint(QPainter::Antialiasing, false);
            p.setPen(Qt::NoPen);
            p.setBrush(Qt::white);
            // The second row repeats the first one pixel lower, making the stroke two pixels
            // thick, with its lowest point at column 5.
            const int tick[][2] = {{3, 6}, {4, 7}, {5, 8}, {6, 7}, {7, 6}, {8, 5}, {9, 4},
                                   {3, 7}, {4, 8}, {5, 9}, {6, 8}, {7, 7}, {8, 6}, {9, 5}};
            for (const auto& dot : tick) {
                p.drawRect(QRect(dot[0], dot[1], 1, 1));
            }
            break;
        }
        case MenuKind::Website: PaintGlobe(p, px, c, 5.9); break;
        case MenuKind::Copy: {
            QPainterPath back;
            // Edges on half coordinates let the one-pixel pen cover whole pixels: the line at 1.5
            // fills column 1. The front page is drawn second so that it hides the overlap.
            back.addRect(QRectF(1.5, 0.5, 7, 8));
            FillShape(p, back, kPaper, px);
            QPainterPath front;
            front.addRect(QRectF(4.5, 3.5, 7, 9));
            FillShape(p, front, kPaper, px);
            p.setPen(QPen(QColor(0x7d, 0x8f, 0xa8), 1.0));
            p.drawLine(QPointF(6, 6.5), QPointF(10, 6.5));
            p.drawLine(QPointF(6, 8.5), QPointF(10, 8.5));
            p.drawLine(QPointF(6, 10.5), QPointF(9, 10.5));
            break;
        }
        case MenuKind::Edit: {
            // A pencil from the upper right down to its point at the lower left.
            QPainterPath body;
            body.moveTo(2.8, 8.0);
            body.lineTo(8.8, 2.0);
            body.lineTo(11.0, 4.2);
            body.lineTo(5.0, 10.2);
            body.closeSubpath();
            FillShape(p, body, kGold, px);
            QPainterPath point;
            // The point shares the body's lower left edge, and the eraser below shares the upper
            // right one, so moving the body means moving their corners too.
            point.moveTo(2.8, 8.0);
            point.lineTo(5.0, 10.2);
            point.lineTo(1.2, 11.8);
            point.closeSubpath();
            p.setBrush(QColor(0xf3, 0xd9, 0xb1));
            p.setPen(QPen(kGold.edge, px, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            p.drawPath(point);
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(0x33, 0x33, 0x33));
            p.drawEllipse(QPointF(1.9, 11.1), 0.8, 0.8);
            p.setBrush(kRed.base);
            QPainterPath eraser;
            eraser.moveTo(8.8, 2.0);
            eraser.lineTo(9.9, 0.9);
            eraser.lineTo(12.1, 3.1);
            eraser.lineTo(11.0, 4.2);
            eraser.closeSubpath();
            p.drawPath(eraser);
            break;
        }
        case MenuKind::Remove:
            // Lines have no outline of their own, so a wider dark cross goes underneath; the 3.2
            // and 2.0 widths leave a rim of 0.6 pixels on each side.
            PaintCross(p, c, 3.6, 3.2, kRed.edge);
            PaintCross(p, c, 3.6, 2.0, kRed.base);
            break;
        }
    }
    return image.convertToFormat(QImage::Format_ARGB32);
}

QImage DrawSortMark(bool ascending) {
    // Drawn pixel by pixel in the three-dimensional shadow grey (128, 128, 128) so that a
    // header can map it to the current system colours; everything else is transparent.
    QImage image(14, 14, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    const QRgb shadow = qRgb(128, 128, 128);
    // A triangle seven pixels wide and four high, apex up for ascending.
    for (int i = 0; i < 4; ++i) {
        // Row i is 2 * i + 1 pixels wide around column 6. Ascending puts the single pixel at y = 5
        // and the row of seven at y = 8; descending swaps them. Both fill rows 5 to 8, so the mark
        // does not jump when the order is reversed.
        const int y = ascending ? 5 + i : 8 - i;
        for (int x = 6 - i; x <= 6 + i; ++x) {
            image.setPixel(x, y, shadow);
        }
    }
    return image;
}

}  // namespace hushline::pictures
