// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/ComText.h"

#include <windows.h>
#include <oleauto.h>

#include "platform/WideText.h"

namespace hushline {

ComText::ComText(std::string_view utf8) {
    const std::wstring wide = WideText::FromUtf8(utf8);
    m_text = ::SysAllocStringLen(wide.data(), static_cast<UINT>(wide.size()));
}

ComText::~ComText() { ::SysFreeString(m_text); }

std::string ComText::Taken(wchar_t* text) {
    if (text == nullptr) return {};
    std::string utf8 = WideText::ToUtf8(std::wstring_view(text, ::SysStringLen(text)));
    ::SysFreeString(text);
    return utf8;
}

}  // namespace hushline
