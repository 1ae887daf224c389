// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QIcon>
#include <QPalette>
#include <QPixmap>

namespace hushline::ui {

// The compiled-in pictures (res/PictureFiles.h) as the controls draw them. A picture that is
// missing gives a null pixmap (or an empty icon); the window still works without it.
class Pictures {
public:
    static QPixmap Bitmap(int id);
    static QPixmap Icon(int id, int size);
    // The icon at its own size: the largest one held.
    static QPixmap Icon(int id);
    // Every size of the icon that exists.
    static QIcon IconFamily(int id);
    // The three greys of a classic bitmap (dark, face, light) replaced by the matching
    // colours of the palette, so that the picture fits the current colours.
    static QPixmap Map3DColors(const QPixmap& bitmap, const QPalette& palette);
};

}  // namespace hushline::ui
