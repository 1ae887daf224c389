// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Win32PolicyKeys.h"

#include <windows.h>

#include <utility>
#include <vector>

namespace hushline {

namespace {

constexpr REGSAM kView = KEY_WOW64_64KEY;
// A registry value name is at most 16383 characters; policy values are far shorter.
constexpr DWORD kLongestName = 16384;
// Text values longer than this are none of ours.
constexpr DWORD kLongestText = 1 << 20;

// A key open for as long as the object lives.
class OpenKey {
public:
    OpenKey(const std::string& path, REGSAM access, bool create) {
        const LONG result =
            create ? RegCreateKeyExA(HKEY_LOCAL_MACHINE, path.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                                     access | kView, nullptr, &m_key, nullptr)
                   : RegOpenKeyExA(HKEY_LOCAL_MACHINE, path.c_str(), 0, access | kView, &m_key);
        if (result != ERROR_SUCCESS) m_key = nullptr;
    }
    ~OpenKey() {
        if (m_key != nullptr) RegCloseKey(m_key);
    }
    OpenKey(const OpenKey&) = delete;
    OpenKey& operator=(const OpenKey&) = delete;
    HKEY Get() const { return m_key; }
    explicit operator bool() const { return m_key != nullptr; }

private:
    HKEY m_key = nullptr;
};

}  // namespace

Win32PolicyKeys::Win32PolicyKeys(std::string root) : m_root(std::move(root)) {}

std::string Win32PolicyKeys::Path(const std::string& key) const { return key.empty() ? m_root : m_root + "\\" + key; }

std::optional<PolicyKeys::Value> Win32PolicyKeys::Read(const std::string& key, const std::string& name) {
    const OpenKey open(Path(key), KEY_QUERY_VALUE, false);
    if (!open) return std::nullopt;
    DWORD type = 0;
    DWORD size = 0;
    if (RegQueryValueExA(open.Get(), name.c_str(), nullptr, &type, nullptr, &size) != ERROR_SUCCESS) return std::nullopt;
    if (type == REG_DWORD && size == sizeof(DWORD)) {
        DWORD number = 0;
        size = sizeof number;
        if (RegQueryValueExA(open.Get(), name.c_str(), nullptr, &type, reinterpret_cast<BYTE*>(&number), &size) !=
            ERROR_SUCCESS)
            return std::nullopt;
        return Value::Number(number);
    }
    if (type != REG_SZ || size > kLongestText) return Value{Value::Kind::Other, {}, 0};
    std::vector<char> buffer(size + 1, '\0');
    if (RegQueryValueExA(open.Get(), name.c_str(), nullptr, &type, reinterpret_cast<BYTE*>(buffer.data()), &size) !=
            ERROR_SUCCESS ||
        type != REG_SZ)
        return Value{Value::Kind::Other, {}, 0};
    // The stored text may or may not end with its terminating zero.
    std::string text(buffer.data(), size);
    while (!text.empty() && text.back() == '\0') text.pop_back();
    return Value::Text(std::move(text));
}

bool Win32PolicyKeys::Write(const std::string& key, const std::string& name, const Value& value) {
    if (value.kind == Value::Kind::Other) return false;
    const OpenKey open(Path(key), KEY_SET_VALUE, true);
    if (!open) return false;
    if (value.kind == Value::Kind::Number) {
        const DWORD number = value.number;
        return RegSetValueExA(open.Get(), name.c_str(), 0, REG_DWORD, reinterpret_cast<const BYTE*>(&number),
                              sizeof number) == ERROR_SUCCESS;
    }
    return RegSetValueExA(open.Get(), name.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(value.text.c_str()),
                          static_cast<DWORD>(value.text.size() + 1)) == ERROR_SUCCESS;
}

bool Win32PolicyKeys::Erase(const std::string& key, const std::string& name) {
    const OpenKey open(Path(key), KEY_SET_VALUE, false);
    if (!open) return true;
    const LONG result = RegDeleteValueA(open.Get(), name.c_str());
    return result == ERROR_SUCCESS || result == ERROR_FILE_NOT_FOUND;
}

bool Win32PolicyKeys::KeyExists(const std::string& key) {
    return static_cast<bool>(OpenKey(Path(key), KEY_QUERY_VALUE, false));
}

std::vector<std::string> Win32PolicyKeys::ValueNames(const std::string& key) {
    std::vector<std::string> names;
    const OpenKey open(Path(key), KEY_QUERY_VALUE, false);
    if (!open) return names;
    std::vector<char> name(kLongestName, '\0');
    for (DWORD index = 0;; ++index) {
        DWORD length = kLongestName;
        if (RegEnumValueA(open.Get(), index, name.data(), &length, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS)
            break;
        names.emplace_back(name.data(), length);
    }
    return names;
}

bool Win32PolicyKeys::RemoveIfEmpty(const std::string& key) {
    {
        const OpenKey open(Path(key), KEY_QUERY_VALUE, false);
        if (!open) return false;
        DWORD subkeys = 0;
        DWORD values = 0;
        if (RegQueryInfoKeyA(open.Get(), nullptr, nullptr, nullptr, &subkeys, nullptr, nullptr, &values, nullptr,
                             nullptr, nullptr, nullptr) != ERROR_SUCCESS ||
            subkeys != 0 || values != 0)
            return false;
    }
    return RegDeleteKeyExA(HKEY_LOCAL_MACHINE, Path(key).c_str(), kView, 0) == ERROR_SUCCESS;
}

}  // namespace hushline
