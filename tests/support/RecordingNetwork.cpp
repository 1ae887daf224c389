// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/RecordingNetwork.h"

#include "tests/support/FileBytes.h"

namespace hushline::test {

void RecordingNetwork::Record(std::string call) {
    calls.push_back(call);
    callThreads.push_back(std::this_thread::get_id());
    if (onCall) onCall(call);
}

std::vector<IpAddress> RecordingNetwork::AddressesOf(const std::vector<std::string>& hosts,
                                                     std::chrono::milliseconds bound) {
    std::string names;
    for (const std::string& host : hosts) names += (names.empty() ? "" : ",") + host;
    hostsWhenAsked = ReadBytes(m_hostsPath);
    Record("look up " + names + " within " + std::to_string(bound.count()) + " ms");
    std::vector<IpAddress> found;
    for (const std::string& host : hosts)
        for (const auto& [name, address] : answers)
            if (name == host) found.push_back(*IpAddress::Parse(address));
    return found;
}

std::size_t RecordingNetwork::CloseConnectionsTo(const std::vector<IpAddress>& addresses) {
    Record("close " + Shown(addresses));
    return addresses.size();
}

bool RecordingNetwork::Fence(const std::vector<IpAddress>& addresses, std::chrono::seconds duration) {
    fencing = true;
    Record("fence " + Shown(addresses) + " for " + std::to_string(duration.count()) + " s");
    return true;
}

void RecordingNetwork::Lift(const std::vector<IpAddress>& addresses) { Record("lift " + Shown(addresses)); }

void RecordingNetwork::RemoveFence() {
    fencing = false;
    Record("remove fence");
}

void RecordingNetwork::FlushCaches() { Record("flush caches"); }

std::vector<SystemResolver::Answer> RecordingNetwork::Resolve(const std::vector<std::string>& hosts,
                                                              std::chrono::milliseconds) {
    std::vector<SystemResolver::Answer> resolved;
    for (const std::string& host : hosts) {
        SystemResolver::Answer answer;
        answer.answered = host != "unanswered.example";
        for (const auto& [name, address] : systemAnswers)
            if (name == host) answer.addresses.push_back(*IpAddress::Parse(address));
        if (answer.addresses.empty() && host != "nothing.example" && answer.answered)
            answer.addresses = {*IpAddress::Parse("0.0.0.0"), *IpAddress::Parse("::")};
        resolved.push_back(answer);
    }
    return resolved;
}

std::string RecordingNetwork::Shown(const std::vector<IpAddress>& addresses) {
    std::string shown;
    for (const IpAddress& address : addresses) shown += (shown.empty() ? "" : " ") + address.ToString();
    return shown;
}

}  // namespace hushline::test
