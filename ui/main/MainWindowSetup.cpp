// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/main/MainWindowSetup.h"

#include "ui/main/CRavelinDlg.h"
#include "ui/main/WindowServices.h"

namespace hushline::ui {

std::unique_ptr<CRavelinDlg> MainWindowSetup::Build(SystemPaths paths, MainWindowSeams seams) {
    auto services = std::make_unique<WindowServices>(std::move(paths), seams);
    return std::make_unique<CRavelinDlg>(std::move(services), std::move(seams));
}

}  // namespace hushline::ui
