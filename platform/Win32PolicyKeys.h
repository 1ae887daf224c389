// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

#include "platform/PolicyKeys.h"

namespace hushline {

// PolicyKeys in the registry's HKEY_LOCAL_MACHINE (Windows only), below `root`
// ("SOFTWARE\Policies" for the browsers' own; a key of a test's own in tests), in the
// 64-bit view that 64-bit browsers read. Text values are REG_SZ, numbers REG_DWORD.
class Win32PolicyKeys final : public PolicyKeys {
public:
    static constexpr const char* kPolicies = "SOFTWARE\\Policies";

    explicit Win32PolicyKeys(std::string root = kPolicies);

    std::optional<Value> Read(const std::string& key, const std::string& name) override;
    bool Write(const std::string& key, const std::string& name, const Value& value) override;
    bool Erase(const std::string& key, const std::string& name) override;
    bool KeyExists(const std::string& key) override;
    std::vector<std::string> ValueNames(const std::string& key) override;
    bool RemoveIfEmpty(const std::string& key) override;

private:
    std::string Path(const std::string& key) const;

    std::string m_root;
};

}  // namespace hushline
