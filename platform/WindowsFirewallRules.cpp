// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/WindowsFirewallRules.h"

#include <windows.h>
#include <netfw.h>
#include <oleauto.h>

#include "platform/WideText.h"

namespace hushline {

namespace {

// Every protocol (the value netfw.h has no name for).
constexpr long kAnyProtocol = 256;
// Rules read at most: a policy holds a few hundred to a few thousand.
constexpr long kMostRules = 1000000;

// COM on the calling thread while one call lasts.
class Apartment {
public:
    Apartment() {
        const HRESULT result = ::CoInitializeEx(nullptr, COINIT_MULTITHREADED);
        m_leave = SUCCEEDED(result);
        // A thread in another apartment already (a window's) uses that one.
        m_usable = m_leave || result == RPC_E_CHANGED_MODE;
    }
    ~Apartment() {
        if (m_leave) ::CoUninitialize();
    }
    Apartment(const Apartment&) = delete;
    Apartment& operator=(const Apartment&) = delete;
    bool Usable() const { return m_usable; }

private:
    bool m_leave = false;
    bool m_usable = false;
};

// One reference to a COM object, released with it.
template <typename Interface>
class Reference {
public:
    Reference() = default;
    ~Reference() { Reset(); }
    Reference(const Reference&) = delete;
    Reference& operator=(const Reference&) = delete;

    Interface** Out() {
        Reset();
        return &m_object;
    }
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

// A BSTR made from UTF-8 text, freed with it.
class Text {
public:
    explicit Text(std::string_view utf8) {
        const std::wstring wide = WideText::FromUtf8(utf8);
        m_text = ::SysAllocStringLen(wide.data(), static_cast<UINT>(wide.size()));
    }
    ~Text() { ::SysFreeString(m_text); }
    Text(const Text&) = delete;
    Text& operator=(const Text&) = delete;
    BSTR Get() const { return m_text; }
    explicit operator bool() const { return m_text != nullptr; }

private:
    BSTR m_text = nullptr;
};

// What a getter returned, as UTF-8; the BSTR is freed.
std::string Taken(BSTR text) {
    if (text == nullptr) return {};
    std::string utf8 = WideText::ToUtf8(std::wstring_view(text, ::SysStringLen(text)));
    ::SysFreeString(text);
    return utf8;
}

bool TheRules(Reference<INetFwRules>& rules) {
    Reference<INetFwPolicy2> policy;
    if (FAILED(::CoCreateInstance(__uuidof(NetFwPolicy2), nullptr, CLSCTX_INPROC_SERVER, __uuidof(INetFwPolicy2),
                                  reinterpret_cast<void**>(policy.Out()))) ||
        !policy)
        return false;
    return SUCCEEDED(policy->get_Rules(rules.Out())) && rules;
}

bool Find(INetFwRules* rules, const std::string& name, Reference<INetFwRule>& rule) {
    const Text wanted(name);
    return wanted && SUCCEEDED(rules->Item(wanted.Get(), rule.Out())) && rule;
}

// A list that blocks only what it names: not empty, not the firewall's "any".
bool NamesAddresses(const std::string& remoteAddresses) {
    return !remoteAddresses.empty() && remoteAddresses != "*" && remoteAddresses.find_first_not_of(" ,") != std::string::npos;
}

std::string RemoteAddressesOf(INetFwRule* rule) {
    BSTR addresses = nullptr;
    if (FAILED(rule->get_RemoteAddresses(&addresses))) return {};
    return Taken(addresses);
}

}  // namespace

bool WindowsFirewallRules::RulesNamed(std::string_view prefix, std::vector<Rule>& found) {
    found.clear();
    const Apartment apartment;
    Reference<INetFwRules> rules;
    if (!apartment.Usable() || !TheRules(rules)) return false;
    Reference<IUnknown> enumerator;
    Reference<IEnumVARIANT> each;
    if (FAILED(rules->get__NewEnum(enumerator.Out())) || !enumerator ||
        FAILED(enumerator->QueryInterface(__uuidof(IEnumVARIANT), reinterpret_cast<void**>(each.Out()))) || !each)
        return false;
    for (long read = 0; read < kMostRules; ++read) {
        VARIANT item;
        ::VariantInit(&item);
        ULONG fetched = 0;
        if (each->Next(1, &item, &fetched) != S_OK || fetched != 1) break;
        Reference<INetFwRule> rule;
        if ((item.vt == VT_DISPATCH || item.vt == VT_UNKNOWN) && item.punkVal != nullptr &&
            SUCCEEDED(item.punkVal->QueryInterface(__uuidof(INetFwRule), reinterpret_cast<void**>(rule.Out()))) && rule) {
            BSTR name = nullptr;
            std::string ruleName = SUCCEEDED(rule->get_Name(&name)) ? Taken(name) : std::string();
            if (ruleName.starts_with(prefix)) {
                BSTR grouping = nullptr;
                BSTR description = nullptr;
                Rule kept;
                kept.name = std::move(ruleName);
                kept.grouping = SUCCEEDED(rule->get_Grouping(&grouping)) ? Taken(grouping) : std::string();
                kept.description = SUCCEEDED(rule->get_Description(&description)) ? Taken(description) : std::string();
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
    const Apartment apartment;
    Reference<INetFwRules> rules;
    if (!apartment.Usable() || !TheRules(rules)) return false;
    Reference<INetFwRule> rule;
    if (FAILED(::CoCreateInstance(__uuidof(NetFwRule), nullptr, CLSCTX_INPROC_SERVER, __uuidof(INetFwRule),
                                  reinterpret_cast<void**>(rule.Out()))) ||
        !rule)
        return false;
    const Text name(wanted.name);
    const Text grouping(wanted.grouping);
    const Text description(wanted.description);
    const Text addresses(wanted.remoteAddresses);
    const Text interfaces("All");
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
    Reference<INetFwRule> added;
    if (Find(rules.Get(), wanted.name, added) && NamesAddresses(RemoteAddressesOf(added.Get()))) return true;
    // A firewall that took the rule but cannot show it back is not trusted with it.
    (void)rules->Remove(name.Get());
    return false;
}

bool WindowsFirewallRules::SetRemoteAddresses(const std::string& name, const std::string& remoteAddresses) {
    if (!NamesAddresses(remoteAddresses)) return false;
    const Apartment apartment;
    Reference<INetFwRules> rules;
    Reference<INetFwRule> rule;
    if (!apartment.Usable() || !TheRules(rules) || !Find(rules.Get(), name, rule)) return false;
    const Text addresses(remoteAddresses);
    if (!addresses || FAILED(rule->put_RemoteAddresses(addresses.Get()))) return false;
    if (NamesAddresses(RemoteAddressesOf(rule.Get()))) return true;
    // Never a block rule that reads as "any address".
    const Text wanted(name);
    (void)rules->Remove(wanted.Get());
    return false;
}

bool WindowsFirewallRules::Remove(const std::string& name) {
    const Apartment apartment;
    Reference<INetFwRules> rules;
    if (!apartment.Usable() || !TheRules(rules)) return false;
    const Text wanted(name);
    return wanted && SUCCEEDED(rules->Remove(wanted.Get()));
}

}  // namespace hushline
