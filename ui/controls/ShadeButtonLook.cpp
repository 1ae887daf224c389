// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/controls/ShadeButtonLook.h"

#include <algorithm>

namespace hushline::ui {

namespace {
constexpr int kHoverPercent = 20;
}  // namespace

ShadeButtonLook::ShadeButtonLook(int width, int height, int margin, ShadeStyle style, const ShadeColours& colours,
                                 const RandomSource& random) {
    // With width 80, height 24 and margin 4 the lines are 71 and 16 pixels long; the lower limit
    // of 1 covers buttons smaller than their margins.
    m_dibFocusH.Create(std::max(width - 2 * margin - 1, 1), 1, 8);
    m_dibFocusV.Create(1, std::max(height - 2 * margin, 1), 8);
    m_dibNormal.Create(width, height, 8);

    m_dibFocusH.SetShadingRamp(colours);
    m_dibFocusV.SetShadingRamp(colours);
    m_dibNormal.SetShadingRamp(colours);
    // Tinting follows the ramp because it shifts palette entries already there. The copies below
    // inherit this cast; the focus lines do not.
    m_dibNormal.TintPalette(kShadingBlueCast, kShadingBlueCastPercent);

    m_dibFocusH.FillFocusDots();
    m_dibFocusV.FillFocusDots();
    m_dibNormal.FillShadePattern(style, random);

    // The other looks differ only by palette, so one pattern serves all four.
    m_dibDisabled.CopyFrom(m_dibNormal);
    m_dibHover.CopyFrom(m_dibNormal);
    // A channel at 100 with a highlight of 200 moves to 120. The pressed look is copied afterwards
    // so that it gets this lighter palette.
    m_dibHover.TintPalette(colours.highlight, kHoverPercent);
    m_dibPressed.CopyFrom(m_dibHover);
}

}  // namespace hushline::ui
