// SPDX-License-Identifier: GPL-3.0-or-later
#include "res/DialogTemplate.h"

#include <array>

#include "res/ResourceIds.h"

namespace hushline::res {

namespace {

using style::kBorder;
using style::kTabStop;
using style::kVisible;

// Describes four dialogs as constant tables and looks them up by id. Each control array holds one
// dialog's contents, and kTemplates ties it to a caption, font, size and styles through a span, so
// no row is copied and no count is kept by hand. A caller gets a template from FindDialogTemplate,
// then a control from its Control method. In the main window below, both refresh buttons lack
// kVisible and so start hidden. Rows are not in screen order: Unblock is last, but at x 194 it
// sits between Block at 128 and Block All at 260.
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

// Unlike the main window's list, this one has kListSingleSelection, so at most one row can be
// selected. Right edges line up by arithmetic: the site list edit ends at 138 + 240 = 378, the
// list at 24 + 354 = 378 and the password edit at 96 + 282 = 378. Moving a left edge therefore
// means changing the width as well.
const std::array kSettingsControls = {
    DialogControl{kIdStatic, ControlKind::StaticBitmap, "", 0, 0, 405, 31, style::kStaticBitmap | kVisible,
                  kBitmapSettingsHeader},
    DialogControl{kIdAddGroup, ControlKind::GroupBox, "Add Social Network", 11, 42, 379, 235, kVisible, 0},
    DialogControl{kIdAddNote, ControlKind::StaticText, "Here you can add new social network or any custom website", 24,
                  57, 253, 10, kVisible, 0},
    DialogControl{kIdExamplesLink, ControlKind::StaticText, "See Examples Here", 290, 56, 85, 10,
                  style::kStaticRight | kVisible, 0},
    DialogControl{kIdNameLabel, ControlKind::StaticText, "Social Network Name:", 25, 76, 96, 10, kVisible, 0},
    DialogControl{kIdSiteListLabel, ControlKind::StaticText,
                  "Website List (eg: www.facebook.com,facebook.com,m.facebook.com):", 139, 75, 240, 10, kVisible, 0},
    DialogControl{kIdNameEdit, ControlKind::Edit, "", 24, 88, 102, 14,
                  style::kEditAutoHScroll | kBorder | kTabStop | kVisible, 0},
    DialogControl{kIdSiteListEdit, ControlKind::Edit, "", 138, 88, 240, 14,
                  style::kEditAutoHScroll | kBorder | kTabStop | kVisible, 0},
    DialogControl{kIdAddUpdate, ControlKind::PushButton, "Update", 296, 109, 83, 21, kTabStop | kVisible, 0},
    DialogControl{kIdCustomList, ControlKind::ListView, "", 24, 140, 354, 123,
                  style::kListReport | style::kListSingleSelection | style::kListShowSelectionAlways | kBorder |
                      kTabStop | kVisible,
                  0},
    DialogControl{kIdPasswordGroup, ControlKind::GroupBox, "Password Protection", 11, 286, 379, 61, kVisible, 0},
    DialogControl{kIdPasswordNote, ControlKind::StaticText,
                  "Here you can set the login password to prevent this application from being accessed by others.",
                  24, 302, 353, 10, kVisible, 0},
    DialogControl{kIdPasswordLabel, ControlKind::StaticText, "Set Login Password:", 24, 321, 66, 10, kVisible, 0},
    DialogControl{kIdPasswordEdit, ControlKind::Edit, "", 96, 319, 282, 14,
                  style::kEditPassword | style::kEditAutoHScroll | kBorder | kTabStop | kVisible, 0},
    DialogControl{kIdSave, ControlKind::PushButton, "Save", 115, 362, 66, 21,
                  style::kDefaultButton | kTabStop | kVisible, 0},
    DialogControl{kIdClose, ControlKind::PushButton, "Close", 219, 362, 66, 21, kTabStop | kVisible, 0},
};

// The picture and the three lines share kIdStatic, so that id can't tell them apart; a control
// that code has to reach needs an id of its own. The rows with empty text still reserve their
// space, such as 101 units for kIdSupportContact.
const std::array kAboutControls = {
    DialogControl{kIdStatic, ControlKind::StaticBitmap, "", 0, 0, 300, 40, style::kStaticBitmap | kVisible,
                  kBitmapProductBanner},
    DialogControl{kIdAboutHeading, ControlKind::StaticText, "Product Information", 7, 48, 144, 9, kVisible, 0},
    DialogControl{kIdStatic, ControlKind::StaticLine, "", 7, 58, 285, 1, style::kStaticEtchedHorizontal | kVisible, 0},
    // The product title and the two texts of the build settings are set when the box opens.
    DialogControl{kIdProductTitle, ControlKind::StaticText, "", 7, 63, 260, 9, kVisible, 0},
    DialogControl{kIdEditionVersion, ControlKind::StaticText, "2021 Edition (Version 4.0.0.1)", 7, 73, 149, 9,
                  kVisible, 0},
    DialogControl{kIdSupportContact, ControlKind::StaticText, "", 7, 83, 101, 10, kVisible, 0},
    DialogControl{kIdWebsiteLink, ControlKind::StaticText, "", 7, 93, 98, 10, kVisible, 0},
    DialogControl{kIdStatic, ControlKind::StaticLine, "", 7, 123, 285, 1, style::kStaticEtchedHorizontal | kVisible, 0},
    DialogControl{kIdStatic, ControlKind::StaticLine, "", 6, 169, 286, 1, style::kStaticEtchedHorizontal | kVisible, 0},
};

// The buttons are centred as a pair: Login starts 58 units from the left, and Cancel ends at 165 +
// 76 = 241, which leaves 299 - 241 = 58 on the right. Changing the dialog's width in kTemplates
// would upset this.
const std::array kLoginControls = {
    DialogControl{kIdLoginNote, ControlKind::StaticText,
                  "Note: If you have forgotten the password then contact our Support Center.", 7, 172, 276, 8,
                  kVisible, 0},
    DialogControl{kIdStatic, ControlKind::StaticLine, "", 4, 72, 289, 1, style::kStaticEtchedHorizontal | kVisible, 0},
    DialogControl{kIdStatic, ControlKind::StaticBitmap, "", 0, 0, 300, 40, style::kStaticBitmap | kVisible,
                  kBitmapProductBanner},
    DialogControl{kIdStatic, ControlKind::StaticLine, "", 5, 167, 289, 1, style::kStaticEtchedHorizontal | kVisible, 0},
    DialogControl{kIdLoginCancel, ControlKind::PushButton, "Cancel", 165, 124, 76, 21, kTabStop | kVisible, 0},
    DialogControl{kIdLoginPassword, ControlKind::Edit, "", 36, 92, 228, 16,
                  style::kEditPassword | style::kEditAutoHScroll | kBorder | kTabStop | kVisible, 0},
    DialogControl{kIdLoginHeading, ControlKind::StaticText, "Enter Login Password", 91, 51, 162, 12, kVisible, 0},
    DialogControl{kIdLogin, ControlKind::PushButton, "Login", 58, 124, 76, 21,
                  style::kDefaultButton | kTabStop | kVisible, 0},
};

// Shared by the About and Login boxes. Settings spells out the same five flags in its own row, so
// a change here doesn't reach it.
constexpr std::uint32_t kModalDialogStyle =
    style::kPopup | style::kCaption | style::kSystemMenu | style::kModalFrame | style::kShellFont;

// The spans point into the arrays above, so those must outlive this table, as static storage
// ensures. Dialog units scale with the font, so another font name or size would resize every
// control in that dialog. Only the main window has kVisible, a sizing border and the minimize and
// maximize boxes. Its kAppWindow belongs in exStyle: the value 0x00040000 means kSizingBorder when
// placed in style.
const std::array kTemplates = {
    DialogTemplate{kDialogAbout, "About Tessaly Hushline", "MS Shell Dlg", 8, 299, 189, kModalDialogStyle, 0,
                   kAboutControls},
    DialogTemplate{kDialogLogin, "Tessaly Hushline - Login Password", "MS Shell Dlg", 8, 299, 189,
                   kModalDialogStyle, 0, kLoginControls},
    DialogTemplate{kDialogMain, "Tessaly Hushline", "MS Shell Dlg", 8, 507, 341,
                   style::kPopup | kVisible | style::kCaption | style::kSystemMenu | style::kSizingBorder |
                       style::kMinimizeBox | style::kMaximizeBox | style::kShellFont,
                   style::kAppWindow, kMainControls},
    DialogTemplate{kDialogSettings, "Settings - Hushline", "MS Shell Dlg", 8, 403, 404,
                   style::kPopup | style::kCaption | style::kSystemMenu | style::kModalFrame | style::kShellFont, 0,
                   kSettingsControls},
};

}  // namespace

// Scans in table order and returns the first match, which matters for the repeated kIdStatic: in
// the Login box it gives the line at y 72, not the picture. The pointer refers to the static
// table, so the caller must not free it.
const DialogControl* DialogTemplate::Control(int controlId) const {
    for (const DialogControl& control : controls)
        if (control.id == controlId) return &control;
    return nullptr;
}

// Compares each row's id in turn and returns a pointer into kTemplates, valid until the program
// ends. An unknown id gives nullptr, so check the result before calling Control on it.
const DialogTemplate* FindDialogTemplate(int id) {
    for (const DialogTemplate& dialog : kTemplates)
        if (dialog.id == id) return &dialog;
    return nullptr;
}

}  // namespace hushline::res
