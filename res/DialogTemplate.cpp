// SPDX-License-Identifier: GPL-3.0-or-later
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
    // After the template's own controls: at the left of the two button rows and left of
    // the links, where they move none of them (the layout keeps them there).
    DialogControl{kIdTimedBlock, ControlKind::PushButton, "Block For...", 7, 263, 54, 17, kTabStop | kVisible, 0},
    DialogControl{kIdTimetable, ControlKind::PushButton, "Timetable", 7, 308, 67, 20, kTabStop | kVisible, 0},
    DialogControl{kIdOptionsLink, ControlKind::StaticText, "Options", 400, 39, 32, 8, kVisible, 0},
};

using style::kPickDate;
using style::kPickTime;
using style::kPushLikeRadio;

const std::array kTimedBlockControls = {
    DialogControl{kIdStatic, ControlKind::StaticBitmap, "", 0, 0, 300, 40, style::kStaticBitmap | kVisible,
                  kBitmapProductBanner},
    DialogControl{kIdTimedHeading, ControlKind::StaticText, "Block for a While", 7, 46, 200, 10, kVisible, 0},
    DialogControl{kIdStatic, ControlKind::StaticLine, "", 7, 58, 285, 1, style::kStaticEtchedHorizontal | kVisible, 0},
    DialogControl{kIdTimedSelected, ControlKind::RadioButton, "", 14, 64, 278, 10, kTabStop | kVisible, 0},
    DialogControl{kIdTimedAll, ControlKind::RadioButton, "All Social Networks", 14, 76, 278, 10,
                  kTabStop | kVisible, 0},
    DialogControl{kIdTimedForLabel, ControlKind::StaticText, "For:", 14, 94, 40, 8, kVisible, 0},
    DialogControl{kIdTimed15Minutes, ControlKind::PushButton, "15 min", 58, 90, 44, 15,
                  kPushLikeRadio | kTabStop | kVisible, 0},
    DialogControl{kIdTimed1Hour, ControlKind::PushButton, "1 hour", 106, 90, 44, 15,
                  kPushLikeRadio | kTabStop | kVisible, 0},
    DialogControl{kIdTimed2Hours, ControlKind::PushButton, "2 hours", 154, 90, 44, 15,
                  kPushLikeRadio | kTabStop | kVisible, 0},
    DialogControl{kIdTimed4Hours, ControlKind::PushButton, "4 hours", 202, 90, 44, 15,
                  kPushLikeRadio | kTabStop | kVisible, 0},
    DialogControl{kIdTimedOther, ControlKind::PushButton, "Other:", 58, 109, 44, 15,
                  kPushLikeRadio | kTabStop | kVisible, 0},
    DialogControl{kIdTimedDuration, ControlKind::Edit, "", 106, 110, 60, 13,
                  style::kEditAutoHScroll | kBorder | kTabStop | kVisible, 0},
    DialogControl{kIdTimedDurationNote, ControlKind::StaticText, "such as 30m, 1h30m or 2d", 172, 112, 120, 8,
                  kVisible, 0},
    DialogControl{kIdTimedUntil, ControlKind::PushButton, "Until:", 58, 128, 44, 15,
                  kPushLikeRadio | kTabStop | kVisible, 0},
    DialogControl{kIdTimedUntilTime, ControlKind::DateTimePicker, "", 106, 129, 42, 13,
                  kPickTime | kBorder | kTabStop | kVisible, 0},
    DialogControl{kIdTimedOnDate, ControlKind::CheckBox, "on", 154, 131, 24, 9, kTabStop | kVisible, 0},
    DialogControl{kIdTimedUntilDate, ControlKind::DateTimePicker, "", 180, 129, 62, 13,
                  kPickDate | kBorder | kTabStop | kVisible, 0},
    DialogControl{kIdTimedLocked, ControlKind::CheckBox, "Locked: cannot be unblocked before the end", 14, 150, 278,
                  10, kTabStop | kVisible, 0},
    DialogControl{kIdTimedEnd, ControlKind::StaticText, "", 14, 164, 278, 8, kVisible, 0},
    DialogControl{kIdStatic, ControlKind::StaticLine, "", 7, 177, 285, 1, style::kStaticEtchedHorizontal | kVisible, 0},
    DialogControl{kIdTimedOk, ControlKind::PushButton, "Block", 79, 184, 66, 21,
                  style::kDefaultButton | kTabStop | kVisible, 0},
    DialogControl{kIdTimedCancel, ControlKind::PushButton, "Cancel", 155, 184, 66, 21, kTabStop | kVisible, 0},
};

const std::array kTimetableControls = {
    DialogControl{kIdStatic, ControlKind::StaticBitmap, "", 0, 0, 300, 40, style::kStaticBitmap | kVisible,
                  kBitmapProductBanner},
    DialogControl{kIdEntriesGroup, ControlKind::GroupBox, "Timetable and Timed Blocks", 11, 48, 379, 128, kVisible, 0},
    DialogControl{kIdEntryList, ControlKind::ListView, "", 24, 62, 354, 88,
                  style::kListReport | style::kListSingleSelection | style::kListShowSelectionAlways | kBorder |
                      kTabStop | kVisible,
                  0},
    DialogControl{kIdEntriesNote, ControlKind::StaticText,
                  "A locked entry cannot be removed while it holds its Social Networks.", 24, 158, 260, 8, kVisible, 0},
    DialogControl{kIdRemoveEntry, ControlKind::PushButton, "Remove", 296, 155, 83, 17, kTabStop | kVisible, 0},
    DialogControl{kIdNewEntryGroup, ControlKind::GroupBox, "Add a Timetable Entry", 11, 182, 379, 146, kVisible, 0},
    DialogControl{kIdDaysLabel, ControlKind::StaticText, "Days:", 24, 198, 30, 8, kVisible, 0},
    DialogControl{kIdMonday, ControlKind::CheckBox, "Mon", 58, 197, 28, 10, kTabStop | kVisible, 0},
    DialogControl{kIdMonday + 1, ControlKind::CheckBox, "Tue", 87, 197, 28, 10, kTabStop | kVisible, 0},
    DialogControl{kIdMonday + 2, ControlKind::CheckBox, "Wed", 116, 197, 28, 10, kTabStop | kVisible, 0},
    DialogControl{kIdMonday + 3, ControlKind::CheckBox, "Thu", 145, 197, 28, 10, kTabStop | kVisible, 0},
    DialogControl{kIdMonday + 4, ControlKind::CheckBox, "Fri", 174, 197, 28, 10, kTabStop | kVisible, 0},
    DialogControl{kIdMonday + 5, ControlKind::CheckBox, "Sat", 203, 197, 28, 10, kTabStop | kVisible, 0},
    DialogControl{kIdMonday + 6, ControlKind::CheckBox, "Sun", 232, 197, 28, 10, kTabStop | kVisible, 0},
    DialogControl{kIdFromLabel, ControlKind::StaticText, "From:", 24, 216, 30, 8, kVisible, 0},
    DialogControl{kIdFromTime, ControlKind::DateTimePicker, "", 58, 214, 44, 13,
                  kPickTime | kBorder | kTabStop | kVisible, 0},
    DialogControl{kIdToLabel, ControlKind::StaticText, "To:", 110, 216, 16, 8, kVisible, 0},
    DialogControl{kIdToTime, ControlKind::DateTimePicker, "", 128, 214, 44, 13,
                  kPickTime | kBorder | kTabStop | kVisible, 0},
    DialogControl{kIdWindowNote, ControlKind::StaticText,
                  "A To before From ends the next day; a To of 00:00 is the end of the day.", 24, 232, 236, 16,
                  kVisible, 0},
    DialogControl{kIdEntryLocked, ControlKind::CheckBox, "Locked: nothing unblocks them while it holds", 24, 244,
                  236, 10, kTabStop | kVisible, 0},
    DialogControl{kIdAddEntry, ControlKind::PushButton, "Add Entry", 24, 300, 83, 21,
                  style::kDefaultButton | kTabStop | kVisible, 0},
    DialogControl{kIdEntryNetworksLabel, ControlKind::StaticText, "Social Networks:", 268, 198, 110, 8, kVisible, 0},
    DialogControl{kIdEntryAllNetworks, ControlKind::CheckBox, "All Social Networks", 268, 210, 110, 10,
                  kTabStop | kVisible, 0},
    DialogControl{kIdEntryNetworks, ControlKind::CheckListBox, "", 268, 223, 110, 98, kBorder | kTabStop | kVisible, 0},
    DialogControl{kIdTimetableClose, ControlKind::PushButton, "Close", 168, 336, 66, 21, kTabStop | kVisible, 0},
};

const std::array kOptionsControls = {
    DialogControl{kIdStatic, ControlKind::StaticBitmap, "", 0, 0, 300, 40, style::kStaticBitmap | kVisible,
                  kBitmapProductBanner},
    DialogControl{kIdOptionsHeading, ControlKind::StaticText, "Options", 7, 46, 200, 10, kVisible, 0},
    DialogControl{kIdStatic, ControlKind::StaticLine, "", 7, 58, 285, 1, style::kStaticEtchedHorizontal | kVisible, 0},
    DialogControl{kIdGuardSwitch, ControlKind::CheckBox, "Guard the hosts file", 14, 66, 278, 10,
                  kTabStop | kVisible, 0},
    DialogControl{kIdGuardNote, ControlKind::StaticText, "", 26, 78, 266, 26, kVisible, 0},
    // Where the template left room for two more switches, each with its sentence; the
    // controls above and below stay where they were.
    DialogControl{kIdConnectionsSwitch, ControlKind::CheckBox, "Close open connections to what is blocked", 14, 106,
                  278, 10, kTabStop | kVisible, 0},
    DialogControl{kIdConnectionsNote, ControlKind::StaticText, "", 26, 117, 266, 17, kVisible, 0},
    DialogControl{kIdBrowsersSwitch, ControlKind::CheckBox, "Block in the browsers too", 14, 137, 278, 10,
                  kTabStop | kVisible, 0},
    DialogControl{kIdBrowsersNote, ControlKind::StaticText, "", 26, 149, 266, 18, kVisible, 0},
    DialogControl{kIdOptionsHint, ControlKind::Edit, "", 14, 168, 278, 38,
                  style::kEditMultiLine | style::kEditReadOnly | kBorder | kTabStop, 0},
    DialogControl{kIdStatic, ControlKind::StaticLine, "", 7, 211, 285, 1, style::kStaticEtchedHorizontal | kVisible, 0},
    DialogControl{kIdOptionsClose, ControlKind::PushButton, "Close", 117, 217, 66, 21,
                  style::kDefaultButton | kTabStop | kVisible, 0},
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
    DialogTemplate{kDialogTimedBlock, "Block for a While - Hushline", "MS Shell Dlg", 8, 300, 212, kModalDialogStyle,
                   0, kTimedBlockControls},
    DialogTemplate{kDialogTimetable, "Timetable - Hushline", "MS Shell Dlg", 8, 403, 364, kModalDialogStyle, 0,
                   kTimetableControls},
    DialogTemplate{kDialogOptions, "Options - Hushline", "MS Shell Dlg", 8, 300, 244, kModalDialogStyle, 0,
                   kOptionsControls},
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
