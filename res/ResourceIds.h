// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Numeric identifiers of Hushline's resources and of the controls of its dialogs. They
// stay numbers because the templates, the menus and the command routing refer to them.
namespace hushline::res {

// Dialog templates.
inline constexpr int kDialogAbout = 100;
inline constexpr int kDialogMain = 102;
inline constexpr int kDialogSettings = 196;
inline constexpr int kDialogLogin = 197;
inline constexpr int kDialogTimedBlock = 300;
inline constexpr int kDialogTimetable = 301;
inline constexpr int kDialogOptions = 302;

// Strings.
inline constexpr int kStringAboutItem = 101;

// Menus.
inline constexpr int kMenuNetworkList = 159;
inline constexpr int kMenuCustomList = 243;

// Icons.
inline constexpr int kIconApplication = 128;
inline constexpr int kIconNetwork = 247;

// Bitmaps.
inline constexpr int kBitmapBanner = 129;
inline constexpr int kBitmapSortAscending = 131;
inline constexpr int kBitmapSortDescending = 132;
inline constexpr int kBitmapMenuCopy = 158;
inline constexpr int kBitmapProductBanner = 166;  // the About box and the login gate
inline constexpr int kBitmapMenuRemove = 173;
inline constexpr int kBitmapMenuVisit = 199;
inline constexpr int kBitmapSettingsHeader = 249;
inline constexpr int kBitmapMenuEdit = 258;
inline constexpr int kBitmapMenuBlock = 274;
inline constexpr int kBitmapMenuUnblock = 275;

// Commands that are not controls.
inline constexpr int kCommandOk = 1;        // Enter, and the hidden "Refresh Status" button
inline constexpr int kCommandCancel = 2;    // Esc and the close box
inline constexpr int kCommandAbout = 16;    // the system menu's About item

// Icons of the shaded buttons: main, disabled and hover pictures, sized in pixels by their
// files.
inline constexpr int kIconRefreshStatus = 141;
inline constexpr int kIconReport = 142;
inline constexpr int kIconReportHover = 143;
inline constexpr int kIconRefreshStatusHover = 144;
inline constexpr int kIconReportDisabled = 153;
inline constexpr int kIconRefreshStatusDisabled = 155;
inline constexpr int kIconSave = 200;
inline constexpr int kIconSettings = 202;
inline constexpr int kIconSettingsDisabled = 203;
inline constexpr int kIconSettingsHover = 204;
inline constexpr int kIconAdd = 205;
inline constexpr int kIconAddHover = 206;
inline constexpr int kIconAddDisabled = 246;
inline constexpr int kIconCancel = 250;
inline constexpr int kIconCancelDisabled = 251;
inline constexpr int kIconCancelHover = 252;
inline constexpr int kIconSaveDisabled = 253;
inline constexpr int kIconSaveHover = 254;
inline constexpr int kIconRefresh = 276;
inline constexpr int kIconRefreshDisabled = 277;
inline constexpr int kIconRefreshHover = 278;
inline constexpr int kIconLogin = 280;
inline constexpr int kIconLoginHover = 281;

// Controls of the main dialog.
inline constexpr int kIdRefreshStatus = 1;
inline constexpr int kIdNetworkList = 1000;
inline constexpr int kIdReport = 1011;
inline constexpr int kIdSettings = 1014;
inline constexpr int kIdHelpLink = 1015;
inline constexpr int kIdAboutLink = 1016;
inline constexpr int kIdRefresh = 1017;
inline constexpr int kIdBlock = 1019;
inline constexpr int kIdBanner = 1020;
inline constexpr int kIdBlockAll = 1021;
inline constexpr int kIdUnblockAll = 1022;
inline constexpr int kIdUnblock = 1023;
inline constexpr int kIdSeparator = 1051;
// Added beside the template's own controls, where they move none of them.
inline constexpr int kIdTimedBlock = 1060;
inline constexpr int kIdTimetable = 1061;
inline constexpr int kIdOptionsLink = 1062;

// Controls of the About box.
inline constexpr int kIdSupportContact = 1005;
inline constexpr int kIdNoticeLine = 1006;
inline constexpr int kIdWebsiteLink = 1015;
inline constexpr int kIdAboutHeading = 1024;
inline constexpr int kIdProductTitle = 1026;
inline constexpr int kIdEditionVersion = 1027;

// Controls of the login gate. Its Login button is command 1, the dialog's OK.
inline constexpr int kIdLogin = 1;
inline constexpr int kIdLoginNote = 1006;
inline constexpr int kIdLoginPassword = 1038;
inline constexpr int kIdLoginHeading = 1054;
inline constexpr int kIdLoginCancel = 1056;

// Controls of the Settings dialog. 1 and 2 are its Save and Close buttons.
inline constexpr int kIdStatic = -1;  // a control the dialog never addresses
inline constexpr int kIdSave = 1;
inline constexpr int kIdClose = 2;
inline constexpr int kIdCustomList = 1033;
inline constexpr int kIdAddUpdate = 1036;
inline constexpr int kIdPasswordEdit = 1038;
inline constexpr int kIdAddGroup = 1041;
inline constexpr int kIdPasswordGroup = 1042;
inline constexpr int kIdSiteListEdit = 1043;
inline constexpr int kIdNameLabel = 1045;
inline constexpr int kIdPasswordNote = 1046;
inline constexpr int kIdPasswordLabel = 1049;
inline constexpr int kIdNameEdit = 1052;
inline constexpr int kIdSiteListLabel = 1053;
inline constexpr int kIdAddNote = 1076;
inline constexpr int kIdExamplesLink = 1077;

// Controls of the timed-block dialog. 1 and 2 are its Block and Cancel buttons.
inline constexpr int kIdTimedOk = 1;
inline constexpr int kIdTimedCancel = 2;
inline constexpr int kIdTimedHeading = 1100;
inline constexpr int kIdTimedSelected = 1101;
inline constexpr int kIdTimedAll = 1102;
inline constexpr int kIdTimedForLabel = 1103;
inline constexpr int kIdTimed15Minutes = 1104;
inline constexpr int kIdTimed1Hour = 1105;
inline constexpr int kIdTimed2Hours = 1106;
inline constexpr int kIdTimed4Hours = 1107;
inline constexpr int kIdTimedOther = 1108;
inline constexpr int kIdTimedDuration = 1109;
inline constexpr int kIdTimedDurationNote = 1110;
inline constexpr int kIdTimedUntil = 1111;
inline constexpr int kIdTimedUntilTime = 1112;
inline constexpr int kIdTimedOnDate = 1113;
inline constexpr int kIdTimedUntilDate = 1114;
inline constexpr int kIdTimedLocked = 1115;
inline constexpr int kIdTimedEnd = 1116;

// Controls of the timetable dialog. 2 is its Close button.
inline constexpr int kIdTimetableClose = 2;
inline constexpr int kIdEntriesGroup = 1130;
inline constexpr int kIdEntryList = 1131;
inline constexpr int kIdEntriesNote = 1132;
inline constexpr int kIdRemoveEntry = 1133;
inline constexpr int kIdNewEntryGroup = 1134;
inline constexpr int kIdDaysLabel = 1135;
inline constexpr int kIdFromLabel = 1136;
inline constexpr int kIdToLabel = 1137;
inline constexpr int kIdWindowNote = 1138;
inline constexpr int kIdMonday = 1140;  // to 1146, Sunday: the days in reading order
inline constexpr int kIdFromTime = 1147;
inline constexpr int kIdToTime = 1148;
inline constexpr int kIdEntryLocked = 1149;
inline constexpr int kIdAddEntry = 1150;
inline constexpr int kIdEntryNetworksLabel = 1151;
inline constexpr int kIdEntryAllNetworks = 1152;
inline constexpr int kIdEntryNetworks = 1153;

// Controls of the options dialog. 2 is its Close button.
inline constexpr int kIdOptionsClose = 2;
inline constexpr int kIdOptionsHeading = 1160;
inline constexpr int kIdGuardSwitch = 1161;
inline constexpr int kIdGuardNote = 1162;
inline constexpr int kIdOptionsHint = 1163;
inline constexpr int kIdConnectionsSwitch = 1164;
inline constexpr int kIdConnectionsNote = 1165;
inline constexpr int kIdBrowsersSwitch = 1166;
inline constexpr int kIdBrowsersNote = 1167;

// Items of the network list's menu.
inline constexpr int kMenuUnblock = 32772;
inline constexpr int kMenuBlock = 32774;
inline constexpr int kMenuVisitWebsite = 32776;
inline constexpr int kMenuBlockAll = 32777;
inline constexpr int kMenuUnblockAll = 32782;
inline constexpr int kMenuTimedBlock = 32790;

// Items of the Settings list's menu.
inline constexpr int kMenuCopyName = 32778;
inline constexpr int kMenuCopyWebsiteList = 32779;
inline constexpr int kMenuEdit = 32780;
inline constexpr int kMenuRemove = 32781;

}  // namespace hushline::res
