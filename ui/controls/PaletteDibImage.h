// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QImage>
#include <QPalette>

#include "ui/controls/ColorRef.h"
#include "ui/controls/PaletteDib.h"

class QPainter;

namespace hushline::ui {

// The one place where a PaletteDib meets Qt: it becomes a QImage only to be drawn.
class PaletteDibImage {
public:
    // The picture top row first, as Qt wants it: 8-bit and 1-bit pictures keep their
    // palette as a colour table, 4-bit ones are widened to 8 bits, 24-bit ones become RGB.
    // A null image when there is no block or nothing to show.
    static QImage ToImage(const PaletteDib& picture);
    // Copies the whole picture to (x, y); false when there was nothing to draw.
    static bool DrawAt(const PaletteDib& picture, QPainter* painter, int x, int y);

    // The system's button shadow, face and highlight colours as Qt's palette holds them.
    static ShadeColours SystemShadeColours(const QPalette& palette);

    static QColor ToQColor(ColorRef colour) { return QColor(RedOf(colour), GreenOf(colour), BlueOf(colour)); }
    static ColorRef FromQColor(const QColor& colour) { return Rgb(colour.red(), colour.green(), colour.blue()); }
};

}  // namespace hushline::ui
