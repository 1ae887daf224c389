// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace hushline {

// One reference to a COM object, released with it (Windows only).
template <typename Interface>
class ComReference {
public:
    ComReference() = default;
    ~ComReference() { Reset(); }
    ComReference(const ComReference&) = delete;
    ComReference& operator=(const ComReference&) = delete;

    // Where a call puts the object it gives; the one held before is released.
    Interface** Out() {
        Reset();
        return &m_object;
    }
    // The same for a call that takes void**.
    void** OutVoid() { return reinterpret_cast<void**>(Out()); }
    Interface* operator->() const { return m_object; }
    Interface* Get() const { return m_object; }
    explicit operator bool() const { return m_object != nullptr; }

private:
    void Reset() {
        if (m_object != nullptr) m_object->Release();
        m_object = nullptr;
    }
    Interface* m_object = nullptr;
};

}  // namespace hushline
