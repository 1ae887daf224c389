// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ui/controls/PaletteDib.h"

namespace hushline::ui {

// The pictures a shaded button draws from: its normal look, a lighter one for the mouse-over
// and the pressed looks, one for the disabled look, and the two dotted lines of its focus
// frame. They are computed once, for one size, and drawn as they are at every paint.
class ShadeButtonLook {
public:
    // No pictures: the button is drawn on the face colour.
    ShadeButtonLook() = default;
    // The pictures for a button of width × height pixels whose focus frame sits `margin`
    // pixels in, filled with the pattern of `style` in the shadow, face and highlight
    // colours, one grain value drawn from `random` per pixel of the normal picture.
    ShadeButtonLook(int width, int height, int margin, ShadeStyle style, const ShadeColours& colours,
                    const RandomSource& random);

    // Away from the mouse; the shading with a faint blue cast.
    const PaletteDib& Normal() const { return m_dibNormal; }
    // Under the mouse: the same pixels, the palette a fifth of the way to the highlight.
    const PaletteDib& Hover() const { return m_dibHover; }
    // Held down or checked: the hover picture.
    const PaletteDib& Pressed() const { return m_dibPressed; }
    // Disabled: the normal picture.
    const PaletteDib& Disabled() const { return m_dibDisabled; }
    // The focus frame's top and bottom side (one pixel high) and its left and right side
    // (one pixel wide): shadow and highlight dots in turn, at least one dot long.
    const PaletteDib& HorizontalFocusLine() const { return m_dibFocusH; }
    const PaletteDib& VerticalFocusLine() const { return m_dibFocusV; }

private:
    PaletteDib m_dibNormal;
    PaletteDib m_dibPressed;
    PaletteDib m_dibDisabled;
    PaletteDib m_dibHover;
    PaletteDib m_dibFocusH;
    PaletteDib m_dibFocusV;
};

}  // namespace hushline::ui
