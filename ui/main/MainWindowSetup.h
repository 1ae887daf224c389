// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <memory>

#include "platform/SystemPaths.h"
#include "ui/main/MainWindowSeams.h"

namespace hushline::ui {

class CRavelinDlg;

// The main window as the program starts it: its services (WindowServices) built on these
// paths and seams, then the window on them, which owns them from then on. Not yet
// initialised: DoModal (or OnInitDialog) loads what is stored and shows it.
class MainWindowSetup {
public:
    static std::unique_ptr<CRavelinDlg> Build(SystemPaths paths, MainWindowSeams seams);
};

}  // namespace hushline::ui
