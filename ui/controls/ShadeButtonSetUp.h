// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ui/controls/ColorRef.h"
#include "ui/controls/PaletteDib.h"

namespace hushline::ui {

class CxShadeButton;

// One row of a dialog's button set-up: the caption font (none when face is null), the
// tooltip text, the shading style and the icons. Every dialog runs its rows in its
// initialisation, one button after another, in the order the button wants them.
struct ShadeButtonSetUp {
    int id;
    const char* face;  // null: the stock default GUI font
    int fontHeight;
    int fontWeight;
    const char* tip;
    ShadeStyle shadeStyle;
    int icon;  // 0: no icons
    int disabledIcon;
    int hoverIcon;
    int iconOffset;

    static constexpr ColorRef kText = Rgb(0, 0, 0);
    static constexpr ColorRef kTextHover = Rgb(255, 0, 0);

    // Caption font, tips (no checked text), shading, caption colours, then the icons.
    void ApplyTo(CxShadeButton& button) const;
};

}  // namespace hushline::ui
