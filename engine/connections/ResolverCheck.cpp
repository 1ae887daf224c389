// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/connections/ResolverCheck.h"

#include <unordered_set>

#include "engine/hosts/HostLines.h"
#include "engine/networks/MemoryNetworkRows.h"
#include "engine/networks/NetworkModel.h"
#include "engine/networks/NetworkRows.h"
#include "engine/networks/StatusRefresh.h"
#include "platform/SystemNetwork.h"

namespace hushline {

namespace {

bool LeadsNowhere(const IpAddress& address) {
    return address == IpAddress::V4({0, 0, 0, 0}) || address == IpAddress::V6({});
}

}  // namespace

std::vector<std::string> ResolverCheck::BlockedHosts(const NetworkModel& model) {
    MemoryNetworkRows rows;
    RefreshStatusList(rows, model);
    std::vector<std::string> hosts;
    std::unordered_set<std::string> seen;
    for (int row = 0; row < rows.RowCount(); ++row) {
        if (!IsBlockedText(rows.Cell(row, kColumnStatus))) continue;
        for (std::string& host : HostLines::HostsOf(rows.RowName(row), rows.IsCustomRow(row), rows.Cell(row, kColumnKey)))
            if (HostLines::IsWritable(host) && seen.insert(host).second) hosts.push_back(std::move(host));
    }
    return hosts;
}

std::vector<ResolverCheck::Stray> ResolverCheck::Compare(const NetworkModel& model, SystemNetwork& network) {
    const std::vector<std::string> hosts = BlockedHosts(model);
    const std::vector<SystemResolver::Answer> answers = network.Resolve(hosts, kBound);
    std::vector<Stray> strays;
    for (std::size_t i = 0; i < hosts.size() && i < answers.size(); ++i) {
        const SystemResolver::Answer& answer = answers[i];
        bool blocked = answer.answered && !answer.addresses.empty();
        for (const IpAddress& address : answer.addresses) blocked = blocked && LeadsNowhere(address);
        if (!blocked) strays.push_back({hosts[i], answer.addresses, answer.answered});
    }
    return strays;
}

}  // namespace hushline
