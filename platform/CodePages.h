// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace hushline {

// Paths in the code page of the file calls, the form every path of the program has on
// Windows (Windows only): the window's file dialog and the system's own ...A calls give
// them so. Names, website lists and passwords are UTF-8, as the window keeps them; their
// UTF-16 is WideText's.
class CodePages {
public:
    // A path in the file calls' code page, in UTF-16 as those calls read it.
    static std::wstring WideFromFilePath(std::string_view path);
    // A path in the file calls' code page, in UTF-8.
    static std::string Utf8FromFilePath(std::string_view path);
    // A UTF-8 path in the file calls' code page. None when one of its characters has no
    // form of its own there: the system's nearest look-alike ("?", or "a" for "ā") would
    // name another file.
    static std::optional<std::string> FilePathFromUtf8(std::string_view path);
};

}  // namespace hushline
