// SPDX-License-Identifier: GPL-3.0-or-later
// A dialog's button row applied to a real button: the parts of it a dialog's look tests
// cannot see on a push button.

#include <gtest/gtest.h>

#include <QString>

#include "ui/controls/CxShadeButton.h"
#include "ui/controls/PaletteDib.h"
#include "ui/controls/ShadeButtonSetUp.h"

namespace {

using hushline::ui::CxShadeButton;
using hushline::ui::ShadeButtonSetUp;

// A row gives no checked tip text: a button that can be checked keeps showing its tip.
TEST(ShadeButtonSetUp, GivesNoCheckedTipText) {
    const ShadeButtonSetUp row{1, nullptr, 0, 0, "Block the selected Social Network now", hushline::ui::ShadeDiagonal,
                               0, 0, 0, 0};
    CxShadeButton button(nullptr, CxShadeButton::kStyleAutoCheckBox);
    button.resize(120, 30);
    row.ApplyTo(button);
    EXPECT_EQ(button.toolTip(), QStringLiteral("Block the selected Social Network now"));
    button.SetCheck(CxShadeButton::CheckState::Checked);
    ASSERT_EQ(button.GetCheck(), CxShadeButton::CheckState::Checked);
    EXPECT_EQ(button.toolTip(), QStringLiteral("Block the selected Social Network now"));
}

}  // namespace
