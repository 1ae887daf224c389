#pragma once

// Numeric identifiers of Hushline's resources and of the controls of its dialogs. They
// stay numbers because the templates, the menus and the command routing refer to them.
namespace hushline::res {

// Dialog templates.
inline constexpr int kDialogMain = 102;

// Strings.
inline constexpr int kStringAboutItem = 101;

// Menus.
inline constexpr int kMenuNetworkList = 159;

// Icons.
inline constexpr int kIconApplication = 128;
inline constexpr int kIconNetwork = 247;

// Bitmaps.
inline constexpr int kBitmapBanner = 129;
inline constexpr int kBitmapSortAscending = 131;
inline constexpr int kBitmapSortDescending = 132;
inline constexpr int kBitmapMenuVisit = 199;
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

// Items of the network list's menu.
inline constexpr int kMenuUnblock = 32772;
inline constexpr int kMenuBlock = 32774;
inline constexpr int kMenuVisitWebsite = 32776;
inline constexpr int kMenuBlockAll = 32777;
inline constexpr int kMenuUnblockAll = 32782;

}  // namespace hushline::res
