// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/browsers/BrowserPolicies.h"
#include "engine/browsers/JsonValue.h"
#include "engine/browsers/PolicyStateFile.h"
#include "platform/PolicyKeys.h"

namespace hushline {

class FileSystem;

// The browsers' policies as registry values (Windows): for Chrome and Edge DnsOverHttpsMode
// "off" and the numbered values of the URLBlocklist and URLAllowlist keys, for Firefox
// DNSOverHTTPS's Enabled and Locked, the numbered values of WebsiteFilter\Block and
// WebsiteFilter\Exceptions and the short DNS cache merged into the JSON text of its
// Preferences value. No exception goes beside an administrator's own block list entries
// (FirefoxPolicyMerge says why). Only our own values are written and taken out: an
// administrator's other values stay, their numbered entries keep their numbers, ours take
// the free numbers from 1 on so that every list stays without a gap.
//
// What each value held before ours, which numbered values are ours and which keys we made
// is remembered in the same state file as the policy files' (readable by its owner only),
// written before the registry changes. A value someone changed after us is theirs: it is
// neither overwritten by Remove nor counted as ours.
class PolicyRegistry final : public BrowserPolicies {
public:
    // `rootName` names the keys' root in what the user is told ("HKLM\SOFTWARE\Policies").
    PolicyRegistry(PolicyKeys& keys, FileSystem& files, std::string statePath, std::string rootName);
    // The same on keys of its own.
    PolicyRegistry(std::unique_ptr<PolicyKeys> keys, FileSystem& files, std::string statePath, std::string rootName);

    Outcome Write(const BrowserBlockList& list) override;
    Outcome Remove() override;
    std::vector<std::string> Disagreeing(const std::optional<BrowserBlockList>& list) override;

private:
    struct Change {
        std::string place;
        std::string key;
        std::string name;
        std::optional<PolicyKeys::Value> value;  // empty: the value goes
    };
    struct Plan {
        std::vector<Change> changes;
        std::vector<std::string> keysToMake;  // outermost first
        std::vector<std::string> unreadable;
        JsonValue remembered;                 // the state's "registry" member after the plan
    };
    Plan PlanFor(const JsonValue& state, const BrowserBlockList& list);
    std::string PlaceOf(const std::string& key) const;

    std::unique_ptr<PolicyKeys> m_ownKeys;
    PolicyKeys& m_keys;
    PolicyStateFile m_state;
    std::string m_rootName;
};

}  // namespace hushline
