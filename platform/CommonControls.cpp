// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/CommonControls.h"

#include <windows.h>

#include <commctrl.h>

namespace hushline {

bool CommonControls::Register() {
    INITCOMMONCONTROLSEX classes{};
    classes.dwSize = sizeof(classes);
    classes.dwICC = ICC_WIN95_CLASSES;  // 0xFF
    return InitCommonControlsEx(&classes) != FALSE;
}

}  // namespace hushline
