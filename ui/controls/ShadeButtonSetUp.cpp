// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/controls/ShadeButtonSetUp.h"

#include <QString>

#include "ui/controls/CxShadeButton.h"

namespace hushline::ui {

void ShadeButtonSetUp::ApplyTo(CxShadeButton& button) const {
    if (face != nullptr) button.SetCaptionFont(QString::fromUtf8(face), fontHeight, fontWeight, false, false);
    button.SetTipTexts(QString::fromUtf8(tip), QString());
    // The shading is computed for the button's size now, so it must have its geometry.
    button.BuildShading(shadeStyle);
    button.SetTextColours(kText, kTextHover);
    if (icon != 0) button.SetButtonIcons(icon, disabledIcon, hoverIcon, iconOffset);
}

}  // namespace hushline::ui
