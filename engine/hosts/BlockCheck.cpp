// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/hosts/BlockCheck.h"

#include <set>
#include <utility>

#include "engine/hosts/HostsSection.h"
#include "engine/networks/MemoryNetworkRows.h"
#include "engine/networks/NetworkModel.h"
#include "engine/networks/NetworkRows.h"
#include "engine/networks/StatusRefresh.h"
#include "engine/networks/TextUtil.h"
#include "platform/FileSystem.h"

namespace hushline {

namespace {

// A blocking line: the address ("0.0.0.0" or "::") and the host, in lower case.
using Line = std::pair<std::string, std::string>;

// The blocking lines of a line of the section. A hosts line may name several hosts after
// its address and end in a comment; lines for other addresses are not Hushline's.
void AddBlockingLines(std::string_view text, std::set<Line>& lines) {
    const std::size_t comment = text.find('#');
    if (comment != std::string_view::npos) text = text.substr(0, comment);
    std::vector<std::string_view> fields;
    std::size_t pos = 0;
    while (pos < text.size()) {
        while (pos < text.size() && IsBlank(text[pos])) ++pos;
        const std::size_t begin = pos;
        while (pos < text.size() && !IsBlank(text[pos])) ++pos;
        if (pos > begin) fields.push_back(text.substr(begin, pos - begin));
    }
    if (fields.size() < 2) return;
    if (fields[0] != HostLines::kIpv4Address && fields[0] != HostLines::kIpv6Address) return;
    for (std::size_t i = 1; i < fields.size(); ++i) lines.emplace(std::string(fields[0]), ToLowerAscii(fields[i]));
}

// The lines a network has when blocked, without repeats.
std::set<Line> NetworkLines(const NetworkRows& rows, int row, bool ipv6) {
    const std::vector<std::string> hosts =
        HostLines::HostsOf(rows.RowName(row), rows.IsCustomRow(row), rows.Cell(row, kColumnKey));
    std::set<Line> lines;
    for (const std::string& host : hosts) {
        if (!HostLines::IsWritable(host)) continue;
        const std::string lower = ToLowerAscii(host);
        lines.emplace(HostLines::kIpv4Address, lower);
        if (ipv6) lines.emplace(HostLines::kIpv6Address, lower);
    }
    return lines;
}

}  // namespace

BlockCheck::BlockCheck(FileSystem& files, LineEnding ending, bool ipv6)
    : m_files(files), m_ending(ending), m_bIpv6(ipv6) {}

BlockCheck::Result BlockCheck::Compare(const std::string& hostsPath, const NetworkModel& model) const {
    Result result;
    // The section is found as the rewrite finds it when it removes it.
    std::set<Line> inSection;
    switch (HostsSection::ReadSectionLines(
        m_files, hostsPath, m_ending, [&](std::string_view line) { AddBlockingLines(line, inSection); },
        result.sectionFound)) {
        case HostsSection::Read::NotFound: result.outcome = Outcome::HostsNotFound; return result;
        case HostsSection::Read::Unreadable: result.outcome = Outcome::HostsUnreadable; return result;
        case HostsSection::Read::Done: break;
    }

    // The networks in the order of the list, with the statuses as stored.
    MemoryNetworkRows rows;
    RefreshStatusList(rows, model);
    std::vector<std::set<Line>> lines(static_cast<std::size_t>(rows.RowCount()));
    std::vector<bool> blocked(lines.size());
    std::set<Line> needed;
    bool anyBlocked = false;
    for (int row = 0; row < rows.RowCount(); ++row) {
        const auto index = static_cast<std::size_t>(row);
        lines[index] = NetworkLines(rows, row, m_bIpv6);
        blocked[index] = IsBlockedText(rows.Cell(row, kColumnStatus));
        if (!blocked[index]) continue;
        anyBlocked = true;
        needed.insert(lines[index].begin(), lines[index].end());
    }

    for (int row = 0; row < rows.RowCount(); ++row) {
        const auto index = static_cast<std::size_t>(row);
        int count = 0;
        for (const Line& line : lines[index]) {
            const bool present = inSection.count(line) > 0;
            // A line that a blocked network needs as well belongs there.
            count += blocked[index] ? !present : (present && needed.count(line) == 0);
        }
        if (count == 0) continue;
        const std::string nameText = rows.Cell(row, kColumnName);
        result.mismatches.push_back(
            {nameText.empty() ? "" : nameText.substr(1), blocked[index], count, static_cast<int>(lines[index].size())});
    }
    result.sectionMissing = !result.sectionFound && anyBlocked;
    if (result.sectionMissing || !result.mismatches.empty()) result.outcome = Outcome::Disagree;
    return result;
}

}  // namespace hushline
