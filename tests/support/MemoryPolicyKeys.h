// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/PolicyKeys.h"

namespace hushline::test {

// A registry tree in memory, for the tests of the policy keys where there is no registry
// (the same tests run on the real one under Wine). Keys are compared as written.
class MemoryPolicyKeys final : public PolicyKeys {
public:
    std::optional<Value> Read(const std::string& key, const std::string& name) override {
        const auto found = m_values.find({key, name});
        if (found == m_values.end()) return std::nullopt;
        return found->second;
    }
    bool Write(const std::string& key, const std::string& name, const Value& value) override {
        if (value.kind == Value::Kind::Other) return false;
        MakeKey(key);
        m_values[{key, name}] = value;
        return true;
    }
    bool Erase(const std::string& key, const std::string& name) override {
        m_values.erase({key, name});
        return true;
    }
    bool KeyExists(const std::string& key) override { return m_keys.count(key) != 0; }
    std::vector<std::string> ValueNames(const std::string& key) override {
        std::vector<std::string> names;
        for (const auto& [where, value] : m_values)
            if (where.first == key) names.push_back(where.second);
        return names;
    }
    bool RemoveIfEmpty(const std::string& key) override {
        if (m_keys.count(key) == 0 || !ValueNames(key).empty()) return false;
        for (const std::string& other : m_keys)
            if (other.size() > key.size() && other.compare(0, key.size() + 1, key + "\\") == 0) return false;
        m_keys.erase(key);
        return true;
    }
    // A value of a kind no policy of ours has (REG_MULTI_SZ, REG_BINARY).
    void WriteOther(const std::string& key, const std::string& name) {
        MakeKey(key);
        m_values[{key, name}] = Value{Value::Kind::Other, {}, 0};
    }
    void MakeKey(const std::string& key) {
        for (std::size_t at = key.find('\\'); at != std::string::npos; at = key.find('\\', at + 1))
            m_keys.insert(key.substr(0, at));
        m_keys.insert(key);
    }
    bool Empty() const { return m_keys.empty() && m_values.empty(); }

private:
    std::set<std::string> m_keys;
    std::map<std::pair<std::string, std::string>, Value> m_values;
};

}  // namespace hushline::test
