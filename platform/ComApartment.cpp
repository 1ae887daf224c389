// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/ComApartment.h"

#include <windows.h>

namespace hushline {

ComApartment::ComApartment() {
    const HRESULT result = ::CoInitializeEx(nullptr, COINIT_MULTITHREADED);
    m_leave = SUCCEEDED(result);
    m_usable = m_leave || result == RPC_E_CHANGED_MODE;
    m_result = m_usable ? S_OK : result;
}

ComApartment::~ComApartment() {
    if (m_leave) ::CoUninitialize();
}

}  // namespace hushline
