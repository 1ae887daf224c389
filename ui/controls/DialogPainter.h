// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPalette>

#include "ui/controls/PaletteDib.h"

class QPaintEvent;
class QRegion;
class QWidget;

namespace hushline::ui {

// The shaded background shared by the program's dialogs: light at the top left, dark at
// the bottom right, the face colour in the middle, with grain and a faint blue cast.
// A dialog keeps one PaletteDib and calls Paint from its paintEvent.
class DialogPainter {
public:
    // Builds the background for a client area of width × height pixels from the given
    // system colours. The grain comes from the process-wide generator unless one is given.
    static void BuildDialogBackground(PaletteDib& picture, int width, int height, const ShadeColours& colours,
                                      const RandomSource& random);
    static void BuildDialogBackground(PaletteDib& picture, int width, int height, const QPalette& palette);
    static void BuildDialogBackground(PaletteDib& picture, int width, int height, const QPalette& palette,
                                      const RandomSource& random);

    // Rebuilds `picture` for the dialog's current size and colours (new grain, same
    // shading), draws it into an off-screen image and copies that to the dialog in one go.
    // Call it from the dialog's paintEvent. False when the client area is empty.
    static bool Paint(QWidget& dialog, PaletteDib& picture);
    static bool Paint(QWidget& dialog, PaletteDib& picture, const RandomSource& random);
    // The same for a paint of part of the dialog (the paint event's region), as when a
    // control over it changes: only that part gets new grain and is drawn, the rest of
    // the picture stays what the dialog shows there. A region that covers the whole
    // client area, a new size or new colours rebuild the whole picture as above.
    static bool Paint(QWidget& dialog, PaletteDib& picture, const QRegion& area);
    static bool Paint(QWidget& dialog, PaletteDib& picture, const QRegion& area, const RandomSource& random);

    // For dialogs whose paint covers everything: Qt then does not clear the background
    // before each paint, so nothing flickers.
    static void SuppressErase(QWidget& dialog);

    // A label whose text is drawn straight onto the dialog's background, with no
    // background of its own, whatever its palette or style would otherwise fill in.
    static void DrawTransparent(QWidget& label);
};

}  // namespace hushline::ui
