#include "res/DialogTemplate.h"

#include <array>

#include "res/ResourceIds.h"

namespace hushline::res {

namespace {

using style::kBorder;
using style::kTabStop;
using style::kVisible;

const std::array kMainControls = {
    DialogControl{kIdRefreshStatus, ControlKind::PushButton, "Refresh Status", 7, 306, 91, 22,
                  style::kDefaultButton | kTabStop, 0},
    DialogControl{kIdBanner, ControlKind::StaticBitmap, "", 0, 0, 0, 0,
                  style::kStaticBitmap | style::kStaticRealSizeImage | kVisible, kBitmapBanner},
    DialogControl{kIdNetworkList, ControlKind::ListView, "", 7, 61, 492, 191,
                  style::kListReport | style::kListShowSelectionAlways | kBorder | kTabStop | kVisible, 0},
    DialogControl{kIdReport, ControlKind::PushButton, "Report", 432, 308, 67, 20, kTabStop | kVisible, 0},
    DialogControl{kIdHelpLink, ControlKind::StaticText, "Help", 477, 39, 24, 8, kVisible, 0},
    DialogControl{kIdAboutLink, ControlKind::StaticText, "About", 441, 39, 27, 8, kVisible, 0},
    DialogControl{kIdSettings, ControlKind::PushButton, "Settings", 345, 308, 67, 20, kTabStop | kVisible, 0},
    DialogControl{kIdRefresh, ControlKind::PushButton, "Refresh", 432, 274, 67, 20, kTabStop, 0},
    DialogControl{kIdBlock, ControlKind::PushButton, "Block", 128, 263, 54, 17, kTabStop | kVisible, 0},
    DialogControl{kIdBlockAll, ControlKind::PushButton, "Block All", 260, 263, 54, 17, kTabStop | kVisible, 0},
    DialogControl{kIdUnblockAll, ControlKind::PushButton, "Unblock All", 325, 263, 54, 17, kTabStop | kVisible, 0},
    DialogControl{kIdSeparator, ControlKind::StaticLine, "", 7, 291, 492, 1,
                  style::kStaticEtchedHorizontal | kVisible, 0},
    DialogControl{kIdUnblock, ControlKind::PushButton, "Unblock", 194, 263, 54, 17, kTabStop | kVisible, 0},
};

const std::array kTemplates = {
    DialogTemplate{kDialogMain, "Tessaly Hushline", "MS Shell Dlg", 8, 507, 341,
                   style::kPopup | kVisible | style::kCaption | style::kSystemMenu | style::kSizingBorder |
                       style::kMinimizeBox | style::kMaximizeBox | style::kShellFont,
                   style::kAppWindow, kMainControls},
};

}  // namespace

const DialogControl* DialogTemplate::Control(int controlId) const {
    for (const DialogControl& control : controls)
        if (control.id == controlId) return &control;
    return nullptr;
}

const DialogTemplate* FindDialogTemplate(int id) {
    for (const DialogTemplate& dialog : kTemplates)
        if (dialog.id == id) return &dialog;
    return nullptr;
}

}  // namespace hushline::res
