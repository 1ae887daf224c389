// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/FirewallFence.h"

#include <algorithm>
#include <cstdio>

#include "platform/CivilCalendar.h"

namespace hushline {

namespace {

constexpr const char* kDescription =
    "Refuses new connections to the addresses of sites that Tessaly Hushline has just blocked, so that a "
    "browser that remembers them cannot reach them again. Tessaly Hushline removes it after the time in "
    "its name (UTC).";

// "2027-01-04T03:10:00Z": the length of the time in a name.
constexpr std::size_t kTimeLength = 20;

// The digits of text[at, at + count) as a number; empty when one is no digit.
std::optional<int> Digits(std::string_view text, std::size_t at, std::size_t count) {
    int value = 0;
    for (std::size_t i = at; i < at + count; ++i) {
        if (i >= text.size() || text[i] < '0' || text[i] > '9') return std::nullopt;
        value = value * 10 + (text[i] - '0');
    }
    return value;
}

std::string_view Trimmed(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    return text;
}

// The elements of a list of remote addresses as the firewall wrote them.
std::vector<std::string_view> Elements(std::string_view list) {
    std::vector<std::string_view> elements;
    std::size_t begin = 0;
    while (begin <= list.size()) {
        std::size_t end = list.find(',', begin);
        if (end == std::string_view::npos) end = list.size();
        const std::string_view element = Trimmed(list.substr(begin, end - begin));
        if (!element.empty()) elements.push_back(element);
        begin = end + 1;
    }
    return elements;
}

// The one address an element stands for; empty for a range, a subnet or a keyword.
std::optional<IpAddress> SingleAddress(std::string_view element) {
    const std::size_t slash = element.find('/');
    const std::optional<IpAddress> address = IpAddress::Parse(element.substr(0, slash));
    if (!address || slash == std::string_view::npos) return address;
    const std::string_view mask = element.substr(slash + 1);
    const bool whole = address->GetFamily() == IpAddress::Family::V4 ? mask == "255.255.255.255" || mask == "32"
                                                                       : mask == "128";
    return whole ? address : std::nullopt;
}

std::string Joined(const std::vector<std::string>& elements) {
    std::string list;
    for (const std::string& element : elements) list += (list.empty() ? "" : ",") + element;
    return list;
}

}  // namespace

std::string FirewallFence::NameUntil(std::int64_t end, int number) {
    const std::int64_t days = CivilCalendar::FloorDiv(end, 86400);
    const std::int64_t second = end - days * 86400;
    int year = 0;
    int month = 0;
    int day = 0;
    CivilCalendar::CivilFromDays(days, year, month, day);
    char time[64];
    std::snprintf(time, sizeof time, "%04d-%02d-%02dT%02d:%02d:%02dZ", year, month, day, static_cast<int>(second / 3600),
                  static_cast<int>(second / 60 % 60), static_cast<int>(second % 60));
    std::string name = std::string(kNamePrefix) + time;
    if (number > 1) name += " (" + std::to_string(number) + ")";
    return name;
}

std::optional<std::int64_t> FirewallFence::EndIn(std::string_view name) {
    const std::string_view prefix = kNamePrefix;
    if (!name.starts_with(prefix)) return std::nullopt;
    const std::string_view time = name.substr(prefix.size(), kTimeLength);
    const std::optional<int> year = Digits(time, 0, 4);
    const std::optional<int> month = Digits(time, 5, 2);
    const std::optional<int> day = Digits(time, 8, 2);
    const std::optional<int> hour = Digits(time, 11, 2);
    const std::optional<int> minute = Digits(time, 14, 2);
    const std::optional<int> second = Digits(time, 17, 2);
    if (time.size() != kTimeLength || !year || !month || !day || !hour || !minute || !second || time[4] != '-' ||
        time[7] != '-' || time[10] != 'T' || time[13] != ':' || time[16] != ':' || time[19] != 'Z')
        return std::nullopt;
    if (*month < 1 || *month > 12 || *day < 1 || *day > 31 || *hour > 23 || *minute > 59 || *second > 59)
        return std::nullopt;
    // What may follow: " (2)" and further numbers of the same end.
    const std::string_view rest = name.substr(prefix.size() + kTimeLength);
    if (!rest.empty()) {
        if (rest.size() < 4 || rest.size() > 10 || !rest.starts_with(" (") || !rest.ends_with(")") ||
            !Digits(rest, 2, rest.size() - 3) || rest[2] == '0')
            return std::nullopt;
    }
    return CivilCalendar::DaysFromCivil(*year, *month, *day) * 86400 + *hour * 3600 + *minute * 60 + *second;
}

std::vector<IpAddress> FirewallFence::AddressesIn(std::string_view remoteAddresses) {
    std::vector<IpAddress> addresses;
    for (const std::string_view element : Elements(remoteAddresses))
        if (const std::optional<IpAddress> address = SingleAddress(element)) addresses.push_back(address->Unmapped());
    return addresses;
}

bool FirewallFence::Ours(std::vector<FirewallRules::Rule>& ours) {
    std::vector<FirewallRules::Rule> named;
    if (!m_rules.RulesNamed(kNamePrefix, named)) return false;
    ours.clear();
    for (FirewallRules::Rule& rule : named)
        if (rule.grouping == kGrouping && EndIn(rule.name)) ours.push_back(std::move(rule));
    return true;
}

bool FirewallFence::Fence(const std::vector<IpAddress>& addresses, std::chrono::seconds duration, std::int64_t now) {
    std::vector<std::string> kept;
    for (const IpAddress& address : addresses) {
        const IpAddress plain = address.Unmapped();
        const std::string text = plain.ToString();
        if (!plain.IsLocalOrSpecial() && std::find(kept.begin(), kept.end(), text) == kept.end())
            kept.push_back(text);
    }
    if (kept.empty()) return true;
    std::vector<FirewallRules::Rule> ours;
    if (!Ours(ours)) return false;
    bool all = RemoveEndedOf(ours, now);
    const std::int64_t end = now + duration.count();
    // A fence of the same second gets rules of its own, numbered on.
    int number = 1;
    const auto taken = [&](const std::string& name) {
        return std::any_of(ours.begin(), ours.end(), [&](const FirewallRules::Rule& rule) { return rule.name == name; });
    };
    for (std::size_t begin = 0; begin < kept.size(); begin += kMostPerRule) {
        while (taken(NameUntil(end, number))) ++number;
        const std::vector<std::string> part(kept.begin() + static_cast<std::ptrdiff_t>(begin),
                                            kept.begin() + static_cast<std::ptrdiff_t>(std::min(kept.size(), begin + kMostPerRule)));
        all = m_rules.AddBlock({NameUntil(end, number), kGrouping, kDescription, Joined(part)}) && all;
        ++number;
    }
    return all;
}

bool FirewallFence::Lift(const std::vector<IpAddress>& addresses) {
    std::vector<IpAddress> lifted;
    for (const IpAddress& address : addresses) lifted.push_back(address.Unmapped());
    if (lifted.empty()) return true;
    std::vector<FirewallRules::Rule> ours;
    if (!Ours(ours)) return false;
    bool all = true;
    for (const FirewallRules::Rule& rule : ours) {
        std::vector<std::string> remaining;
        bool changed = false;
        for (const std::string_view element : Elements(rule.remoteAddresses)) {
            const std::optional<IpAddress> address = SingleAddress(element);
            if (address && std::find(lifted.begin(), lifted.end(), address->Unmapped()) != lifted.end()) {
                changed = true;
            } else {
                remaining.emplace_back(element);
            }
        }
        if (!changed) continue;
        all = (remaining.empty() ? m_rules.Remove(rule.name) : m_rules.SetRemoteAddresses(rule.name, Joined(remaining))) &&
              all;
    }
    return all;
}

bool FirewallFence::Fencing() {
    std::vector<FirewallRules::Rule> ours;
    return Ours(ours) && !ours.empty();
}

bool FirewallFence::RemoveEnded(std::int64_t now) {
    std::vector<FirewallRules::Rule> ours;
    return Ours(ours) && RemoveEndedOf(ours, now);
}

bool FirewallFence::RemoveEndedOf(std::vector<FirewallRules::Rule>& ours, std::int64_t now) {
    bool all = true;
    std::vector<FirewallRules::Rule> running;
    for (FirewallRules::Rule& rule : ours) {
        if (*EndIn(rule.name) <= now) {
            all = m_rules.Remove(rule.name) && all;
        } else {
            running.push_back(std::move(rule));
        }
    }
    ours = std::move(running);
    return all;
}

bool FirewallFence::RemoveAll() {
    std::vector<FirewallRules::Rule> ours;
    if (!Ours(ours)) return true;
    bool all = true;
    for (const FirewallRules::Rule& rule : ours) all = m_rules.Remove(rule.name) && all;
    return all;
}

}  // namespace hushline
