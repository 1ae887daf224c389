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

// Pictures, lines and labels that the dialog never addresses.
constexpr int kNoId = -1;

const std::array kAboutControls = {
    DialogControl{kNoId, ControlKind::StaticBitmap, "", 0, 0, 300, 40, style::kStaticBitmap | kVisible,
                  kBitmapProductBanner},
    DialogControl{kIdAboutHeading, ControlKind::StaticText, "Product Information", 7, 48, 144, 9, kVisible, 0},
    DialogControl{kNoId, ControlKind::StaticLine, "", 7, 58, 285, 1, style::kStaticEtchedHorizontal | kVisible, 0},
    // The product title and the two texts of the build settings are set when the box opens.
    DialogControl{kIdProductTitle, ControlKind::StaticText, "", 7, 63, 260, 9, kVisible, 0},
    DialogControl{kIdEditionVersion, ControlKind::StaticText, "2021 Edition (Version 4.0.0.1)", 7, 73, 149, 9,
                  kVisible, 0},
    DialogControl{kIdSupportContact, ControlKind::StaticText, "", 7, 83, 101, 10, kVisible, 0},
    DialogControl{kIdWebsiteLink, ControlKind::StaticText, "", 7, 93, 98, 10, kVisible, 0},
    DialogControl{kNoId, ControlKind::StaticLine, "", 7, 123, 285, 1, style::kStaticEtchedHorizontal | kVisible, 0},
    DialogControl{kNoId, ControlKind::StaticLine, "", 6, 169, 286, 1, style::kStaticEtchedHorizontal | kVisible, 0},
};

const std::array kLoginControls = {
    DialogControl{kIdLoginNote, ControlKind::StaticText,
                  "Note: If you have forgotten the password then contact our Support Center.", 7, 172, 276, 8,
                  kVisible, 0},
    DialogControl{kNoId, ControlKind::StaticLine, "", 4, 72, 289, 1, style::kStaticEtchedHorizontal | kVisible, 0},
    DialogControl{kNoId, ControlKind::StaticBitmap, "", 0, 0, 300, 40, style::kStaticBitmap | kVisible,
                  kBitmapProductBanner},
    DialogControl{kNoId, ControlKind::StaticLine, "", 5, 167, 289, 1, style::kStaticEtchedHorizontal | kVisible, 0},
    DialogControl{kIdLoginCancel, ControlKind::PushButton, "Cancel", 165, 124, 76, 21, kTabStop | kVisible, 0},
    DialogControl{kIdLoginPassword, ControlKind::Edit, "", 36, 92, 228, 16,
                  style::kEditPassword | style::kEditAutoHScroll | kBorder | kTabStop | kVisible, 0},
    DialogControl{kIdLoginHeading, ControlKind::StaticText, "Enter Login Password", 91, 51, 162, 12, kVisible, 0},
    DialogControl{kIdLogin, ControlKind::PushButton, "Login", 58, 124, 76, 21,
                  style::kDefaultButton | kTabStop | kVisible, 0},
};

constexpr std::uint32_t kModalDialogStyle =
    style::kPopup | style::kCaption | style::kSystemMenu | style::kModalFrame | style::kShellFont;

const std::array kTemplates = {
    DialogTemplate{kDialogAbout, "About Tessaly Hushline", "MS Shell Dlg", 8, 299, 189, kModalDialogStyle, 0,
                   kAboutControls},
    DialogTemplate{kDialogLogin, "Tessaly Hushline - Login Password", "MS Shell Dlg", 8, 299, 189,
                   kModalDialogStyle, 0, kLoginControls},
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
