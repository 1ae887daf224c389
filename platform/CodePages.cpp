// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/CodePages.h"

#include <windows.h>

#include <climits>

#include "platform/Utf8Text.h"
#include "platform/WideText.h"

namespace hushline {

namespace {

// The code page the ...A file calls of this process use.
UINT FileCodePage() { return AreFileApisANSI() ? GetACP() : GetOEMCP(); }

// Longer texts are never handed to the conversions, whose counts are ints.
bool Fits(std::size_t length) { return length <= static_cast<std::size_t>(INT_MAX); }

std::wstring ToWide(UINT codePage, std::string_view text) {
    if (text.empty() || !Fits(text.size())) return std::wstring();
    const int size = static_cast<int>(text.size());
    const int n = MultiByteToWideChar(codePage, 0, text.data(), size, nullptr, 0);
    if (n <= 0) return std::wstring();
    std::wstring wide(static_cast<std::size_t>(n), L'\0');
    MultiByteToWideChar(codePage, 0, text.data(), size, wide.data(), n);
    return wide;
}

// `flags` and `usedDefault` as WideCharToMultiByte takes them.
std::string FromWide(UINT codePage, std::wstring_view text, DWORD flags, BOOL* usedDefault) {
    if (text.empty() || !Fits(text.size())) return std::string();
    const int size = static_cast<int>(text.size());
    const int n = WideCharToMultiByte(codePage, flags, text.data(), size, nullptr, 0, nullptr, usedDefault);
    if (n <= 0) return std::string();
    std::string narrow(static_cast<std::size_t>(n), '\0');
    WideCharToMultiByte(codePage, flags, text.data(), size, narrow.data(), n, nullptr, usedDefault);
    return narrow;
}

}  // namespace

std::wstring CodePages::WideFromFilePath(std::string_view path) { return ToWide(FileCodePage(), path); }

std::string CodePages::Utf8FromFilePath(std::string_view path) { return WideText::ToUtf8(WideFromFilePath(path)); }

std::optional<std::string> CodePages::FilePathFromUtf8(std::string_view path) {
    const UINT codePage = FileCodePage();
    if (codePage == CP_UTF8) return Utf8Text::IsValid(path) ? std::optional<std::string>(path) : std::nullopt;
    const std::wstring wide = WideText::FromUtf8(path);
    if (wide.empty() != path.empty()) return std::nullopt;
    BOOL usedDefault = FALSE;
    const std::string narrow = FromWide(codePage, wide, WC_NO_BEST_FIT_CHARS, &usedDefault);
    // Read back as the file calls will read it: only the very same characters name the file.
    if (usedDefault || WideFromFilePath(narrow) != wide) return std::nullopt;
    return narrow;
}

}  // namespace hushline
