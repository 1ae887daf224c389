// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <span>

namespace hushline::res {

// Window and control styles, with the values the templates were designed with.
namespace style {
inline constexpr std::uint32_t kVisible = 0x10000000;
inline constexpr std::uint32_t kPopup = 0x80000000;
inline constexpr std::uint32_t kCaption = 0x00C00000;
inline constexpr std::uint32_t kBorder = 0x00800000;
inline constexpr std::uint32_t kSystemMenu = 0x00080000;
inline constexpr std::uint32_t kSizingBorder = 0x00040000;
inline constexpr std::uint32_t kMinimizeBox = 0x00020000;
inline constexpr std::uint32_t kMaximizeBox = 0x00010000;
inline constexpr std::uint32_t kTabStop = 0x00010000;
inline constexpr std::uint32_t kShellFont = 0x00000048;  // DS_SETFONT | DS_FIXEDSYS
inline constexpr std::uint32_t kAppWindow = 0x00040000;  // extended style: shown on the task bar
inline constexpr std::uint32_t kModalFrame = 0x00000080;

inline constexpr std::uint32_t kDefaultButton = 0x00000001;

inline constexpr std::uint32_t kStaticRight = 0x00000002;
inline constexpr std::uint32_t kStaticBitmap = 0x0000000E;
inline constexpr std::uint32_t kStaticEtchedHorizontal = 0x00000010;
inline constexpr std::uint32_t kStaticRealSizeImage = 0x00000800;

inline constexpr std::uint32_t kListReport = 0x00000001;
inline constexpr std::uint32_t kListShowSelectionAlways = 0x00000008;
inline constexpr std::uint32_t kListSingleSelection = 0x00000004;

inline constexpr std::uint32_t kEditMultiLine = 0x00000004;
inline constexpr std::uint32_t kEditPassword = 0x00000020;
inline constexpr std::uint32_t kEditAutoHScroll = 0x00000080;
inline constexpr std::uint32_t kEditReadOnly = 0x00000800;

// A shaded button of the radio kind that looks like a push button: checked, it stays down.
inline constexpr std::uint32_t kPushLikeRadio = 0x00001009;

// Date and time pickers: a time of day, or a date.
inline constexpr std::uint32_t kPickTime = 0x00000009;
inline constexpr std::uint32_t kPickDate = 0x00000000;
}  // namespace style

enum class ControlKind {
    PushButton,
    StaticText,
    StaticBitmap,
    StaticLine,
    ListView,
    GroupBox,
    Edit,
    CheckBox,
    RadioButton,
    DateTimePicker,
    CheckListBox,  // a list whose items each have a check box
};

// One control of a dialog template; positions and sizes are in dialog units.
struct DialogControl {
    int id;
    ControlKind kind;
    const char* text;
    int x;
    int y;
    int width;
    int height;
    std::uint32_t style;
    int imageId;  // bitmap of a picture control, else 0
};

struct DialogTemplate {
    int id;
    const char* caption;
    const char* fontName;
    int fontPointSize;
    int width;   // client size in dialog units
    int height;
    std::uint32_t style;
    std::uint32_t exStyle;
    std::span<const DialogControl> controls;

    // The control with that id, or nullptr.
    const DialogControl* Control(int controlId) const;
};

// The template with that id, or nullptr.
const DialogTemplate* FindDialogTemplate(int id);

}  // namespace hushline::res
