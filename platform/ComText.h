// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>

namespace hushline {

// A COM string (BSTR) made from UTF-8 text, freed with it (Windows only).
class ComText {
public:
    explicit ComText(std::string_view utf8);
    ~ComText();
    ComText(const ComText&) = delete;
    ComText& operator=(const ComText&) = delete;

    // The BSTR; null when it could not be made.
    wchar_t* Get() const { return m_text; }
    explicit operator bool() const { return m_text != nullptr; }

    // What a call gave as a BSTR, in UTF-8; the BSTR is freed.
    static std::string Taken(wchar_t* text);

private:
    wchar_t* m_text = nullptr;
};

}  // namespace hushline
