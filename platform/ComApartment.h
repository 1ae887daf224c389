// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace hushline {

// COM on the calling thread for as long as one call lasts (Windows only). A thread that is
// in an apartment already (the window's) keeps it and uses it.
class ComApartment {
public:
    ComApartment();
    ~ComApartment();
    ComApartment(const ComApartment&) = delete;
    ComApartment& operator=(const ComApartment&) = delete;

    // Whether COM can be used here.
    bool Usable() const { return m_usable; }
    // Why it cannot (an HRESULT); 0 when it can.
    long Result() const { return m_result; }

private:
    bool m_leave = false;
    bool m_usable = false;
    long m_result = 0;
};

}  // namespace hushline
