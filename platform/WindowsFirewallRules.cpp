// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/WindowsFirewallRules.h"

#include <windows.h>
#include <netfw.h>
#include <oleauto.h>

#include "platform/ComApartment.h"
#include "platform/ComReference.h"
#include "platform/ComText.h"

namespace hushline {

namespace {

// Every protocol (the value netfw.h has no name for).
constexpr long kAnyProtocol = 256;
// Rules read at most: a policy holds a few hundred to a few thousand.
constexpr long kMostRules = 1000000;

bool TheRules(ComReference<INetFwRules>& rules) {
    ComReference<INetFwPolicy2> policy;
    if (FAILED(::CoCreateInstance(__uuidof(NetFwPolicy2), nullptr, CLSCTX_INPROC_SERVER, __uuidof(INetFwPolicy2),
                                  reinterpret_cast<void**>(policy.Out()))) ||
        !policy)
        return false;
    return SUCCEEDED(policy->get_Rules(rules.Out())) && rules;
}

bool Find(INetFwRules* rules, const std::string& name, ComReference<INetFwRule>& rule) {
    const ComText wanted(name);
    return wanted && SUCCEEDED(rules->Item(wanted.Get(), rule.Out())) && rule;
}

// A list that blocks only what it names: not empty, not the firewall's "any".
bool NamesAddresses(const std::string& remoteAddresses) {
    return !remoteAddresses.empty() && remoteAddresses != "*" && remoteAddresses.find_first_not_of(" ,") != std::string::npos;
}

std::string RemoteAddressesOf(INetFwRule* rule) {
    BSTR addresses = nullptr;
    if (FAILED(rule->get_RemoteAddresses(&addresses))) return {};
    return ComText::Taken(addresses);
}

}  // namespace

bool WindowsFirewallRules::RulesNamed(std::string_view prefix, std::vector<Rule>& found) {
    found.clear();
    const ComApartment apartment;
    ComReference<INetFwRules> rules;
    if (!apartment.Usable() || !TheRules(rules)) return false;
    ComReference<IUnknown> enumerator;
    ComReference<IEnumVARIANT> each;
    if (FAILED(rules->get__NewEnum(enumerator.Out())) || !enumerator ||
        FAILED(enumerator->QueryInterface(__uuidof(IEnumVARIANT), reinterpret_cast<void**>(each.Out()))) || !each)
        return false;
    for (long read = 0; read < kMostRules; ++read) {
        VARIANT item;
        ::VariantInit(&item);
        ULONG fetched = 0;
        if (each->Next(1, &item, &fetched) != S_OK || fetched != 1) break;
        ComReference<INetFwRule> rule;
        if ((item.vt == VT_DISPATCH || item.vt == VT_UNKNOWN) && item.punkVal != nullptr &&
            SUCCEEDED(item.punkVal->QueryInterface(__uuidof(INetFwRule), reinterpret_cast<void**>(rule.Out()))) && rule) {
            BSTR name = nullptr;
            std::string ruleName = SUCCEEDED(rule->get_Name(&name)) ? ComText::Taken(name) : std::string();
            if (ruleName.starts_with(prefix)) {
                BSTR grouping = nullptr;
                BSTR description = nullptr;
                Rule kept;
                kept.name = std::move(ruleName);
                kept.grouping = SUCCEEDED(rule->get_Grouping(&grouping)) ? ComText::Taken(grouping) : std::string();
                kept.description = SUCCEEDED(rule->get_Description(&description)) ? ComText::Taken(description) : std::string();
                kept.remoteAddresses = RemoteAddressesOf(rule.Get());
                found.push_back(std::move(kept));
            }
        }
        ::VariantClear(&item);
    }
    return true;
}

bool WindowsFirewallRules::AddBlock(const Rule& wanted) {
    if (!NamesAddresses(wanted.remoteAddresses)) return false;
    const ComApartment apartment;
    ComReference<INetFwRules> rules;
    if (!apartment.Usable() || !TheRules(rules)) return false;
    ComReference<INetFwRule> rule;
    if (FAILED(::CoCreateInstance(__uuidof(NetFwRule), nullptr, CLSCTX_INPROC_SERVER, __uuidof(INetFwRule),
                                  reinterpret_cast<void**>(rule.Out()))) ||
        !rule)
        return false;
    const ComText name(wanted.name);
    const ComText grouping(wanted.grouping);
    const ComText description(wanted.description);
    const ComText addresses(wanted.remoteAddresses);
    const ComText interfaces("All");
    if (!name || !grouping || !description || !addresses || !interfaces) return false;
    const bool made = SUCCEEDED(rule->put_Name(name.Get())) && SUCCEEDED(rule->put_Description(description.Get())) &&
                      SUCCEEDED(rule->put_Grouping(grouping.Get())) &&
                      SUCCEEDED(rule->put_Direction(NET_FW_RULE_DIR_OUT)) &&
                      SUCCEEDED(rule->put_Action(NET_FW_ACTION_BLOCK)) && SUCCEEDED(rule->put_Protocol(kAnyProtocol)) &&
                      SUCCEEDED(rule->put_Profiles(NET_FW_PROFILE2_ALL)) &&
                      SUCCEEDED(rule->put_InterfaceTypes(interfaces.Get())) &&
                      SUCCEEDED(rule->put_RemoteAddresses(addresses.Get())) &&
                      NamesAddresses(RemoteAddressesOf(rule.Get())) && SUCCEEDED(rule->put_Enabled(VARIANT_TRUE));
    // A block rule without its addresses would block every address: it is never added.
    if (!made || FAILED(rules->Add(rule.Get()))) return false;
    ComReference<INetFwRule> added;
    if (Find(rules.Get(), wanted.name, added) && NamesAddresses(RemoteAddressesOf(added.Get()))) return true;
    // A firewall that took the rule but cannot show it back is not trusted with it.
    (void)rules->Remove(name.Get());
    return false;
}

bool WindowsFirewallRules::SetRemoteAddresses(const std::string& name, const std::string& remoteAddresses) {
    if (!NamesAddresses(remoteAddresses)) return false;
    const ComApartment apartment;
    ComReference<INetFwRules> rules;
    ComReference<INetFwRule> rule;
    if (!apartment.Usable() || !TheRules(rules) || !Find(rules.Get(), name, rule)) return false;
    const ComText addresses(remoteAddresses);
    if (!addresses || FAILED(rule->put_RemoteAddresses(addresses.Get()))) return false;
    if (NamesAddresses(RemoteAddressesOf(rule.Get()))) return true;
    // Never a block rule that reads as "any address".
    const ComText wanted(name);
    (void)rules->Remove(wanted.Get());
    return false;
}

bool WindowsFirewallRules::Remove(const std::string& name) {
    const ComApartment apartment;
    ComReference<INetFwRules> rules;
    if (!apartment.Usable() || !TheRules(rules)) return false;
    const ComText wanted(name);
    return wanted && SUCCEEDED(rules->Remove(wanted.Get()));
}

}  // namespace hushline
