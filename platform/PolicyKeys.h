// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace hushline {

// The keys and values of a registry tree where programs read their managed policies (on
// Windows HKLM\SOFTWARE\Policies, through Win32PolicyKeys). A key is named by its path
// below the tree's root, with backslashes ("Google\Chrome\URLBlocklist"). Only text and
// 32-bit numbers are written; a value of another kind reads as Kind::Other, so that it is
// never taken for one of ours. Each call opens and closes what it needs: safe from any
// thread.
class PolicyKeys {
public:
    struct Value {
        enum class Kind { Text, Number, Other };
        Kind kind = Kind::Text;
        std::string text;
        std::uint32_t number = 0;

        static Value Text(std::string text) { return {Kind::Text, std::move(text), 0}; }
        static Value Number(std::uint32_t number) { return {Kind::Number, {}, number}; }
        friend bool operator==(const Value&, const Value&) = default;
    };

    virtual ~PolicyKeys() = default;

    // The value `name` of `key`; empty when the key or the value is not there.
    virtual std::optional<Value> Read(const std::string& key, const std::string& name) = 0;
    // Sets the value, making the key (and those above it) when missing. Kind::Other is
    // refused.
    virtual bool Write(const std::string& key, const std::string& name, const Value& value) = 0;
    // Deletes the value; true also when it was not there.
    virtual bool Erase(const std::string& key, const std::string& name) = 0;
    virtual bool KeyExists(const std::string& key) = 0;
    // The names of the key's values (empty when it is not there).
    virtual std::vector<std::string> ValueNames(const std::string& key) = 0;
    // Deletes the key when it holds no value and no key; false when it stays.
    virtual bool RemoveIfEmpty(const std::string& key) = 0;
};

}  // namespace hushline
