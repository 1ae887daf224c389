// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>

namespace hushline {

// UTF-8, as the program keeps its text, to and from the UTF-16 that Windows' wide calls
// and COM take. Windows only.
class WideText {
public:
    // Empty when `text` is not valid UTF-8.
    static std::wstring FromUtf8(std::string_view text);
    // Unpaired surrogates become U+FFFD.
    static std::string ToUtf8(std::wstring_view text);
};

}  // namespace hushline
