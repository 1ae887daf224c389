// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFont>

namespace hushline::ui {

// Turns the font heights the dialogs are designed with into Qt font sizes. A positive
// height is the whole character cell (ascent plus descent, the internal leading inside
// it), a negative one the character alone (its em size). Qt sizes a font by its em, which
// is smaller than its cell, so a cell height needs the font's own metrics.
class FontHeight {
public:
    // Sizes the font: a cell height takes the largest pixel size whose cell fits in it
    // (never below one pixel), a character height that many pixels; 0 leaves the size.
    // Set the face, weight and style first: they make the cell.
    static void Apply(QFont& font, int height);
};

}  // namespace hushline::ui
