// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/hosts/HostsRewrite.h"

#include <algorithm>
#include <cstdlib>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "engine/hosts/HostLines.h"
#include "engine/hosts/HostsSection.h"
#include "engine/hosts/LeftoverSweep.h"
#include "engine/networks/NetworkModel.h"
#include "engine/networks/NetworkRows.h"
#include "engine/networks/NetworkStore.h"
#include "engine/hosts/RewriteFollower.h"
#include "engine/networks/TextUtil.h"
#include "platform/FileSystem.h"
#include "platform/TextFileWriter.h"

namespace hushline {

HostsRewrite::HostsRewrite(FileSystem& files, NetworkStore& store, SystemPaths paths, LineEnding ending)
    : m_files(files), m_store(store), m_paths(std::move(paths)), m_ending(ending) {}

bool HostsRewrite::RowIsBlocked(const std::string& status, const std::string& pending) {
    return IsBlockedText(pending.empty() ? status : pending);
}

bool HostsRewrite::WriteSection(WritableFile& target, const std::vector<NetworkRow>& rows) {
    TextFileWriter out(m_files, m_ending);
    out.Attach(target);
    out.Write("\n");
    out.Write(HostsSection::kStartMarker);
    out.Write("\n");
    for (const NetworkRow& row : rows) {
        if (!RowIsBlocked(row.status, row.pending)) continue;
        out.Write(HostLines::ForNetwork(row.name, row.custom, row.key, HostLines::PlatformWritesIpv6Lines()));
    }
    out.Write("\n\n");
    out.Write(HostsSection::kEndMarker);
    return out.Close();
}

void HostsRewrite::SettleRows(std::vector<NetworkRow>& rows, NetworkModel& model) {
    for (NetworkRow& row : rows) {
        if (!row.pending.empty()) {
            row.status = row.pending;
            row.pending.clear();
        }
        const std::int32_t status = StatusValue(row.status);
        if (row.custom) {
            model.SetCustomStatus(row.name.c_str(), status);
        } else {
            const long index = std::strtol(row.key.c_str(), nullptr, 10);
            if (index >= 0 && index < static_cast<long>(model.builtinCount)) model.builtinStatus[index] = status;
        }
    }
}

std::vector<std::string> HostsRewrite::SectionHosts() {
    std::vector<std::string> hosts;
    bool found = false;
    HostsSection::ReadSectionLines(
        m_files, m_paths.hostsFile, m_ending,
        [&hosts](std::string_view line) {
            // "ADDRESS HOST": the host is the second word; blank and other lines name none.
            const std::size_t space = line.find_first_of(" \t");
            if (space == std::string_view::npos) return;
            std::string_view host = line.substr(space);
            host.remove_prefix(std::min(host.find_first_not_of(" \t"), host.size()));
            host = host.substr(0, host.find_first_of(" \t\r\n"));
            if (!host.empty()) hosts.emplace_back(host);
        },
        found);
    return hosts;
}

void HostsRewrite::TellFollowers(const std::vector<NetworkRow>& rows, const std::vector<std::string>& before) {
    RewriteFollower::Written written{rows, {}, {}, {}};
    std::unordered_set<std::string> now;
    for (const NetworkRow& row : rows) {
        if (!RowIsBlocked(row.status, row.pending)) continue;
        for (std::string& host : HostLines::HostsOf(row.name, row.custom, row.key))
            if (HostLines::IsWritable(host) && now.insert(host).second) written.blockedHosts.push_back(std::move(host));
    }
    const std::unordered_set<std::string> was(before.begin(), before.end());
    for (const std::string& host : written.blockedHosts)
        if (was.count(host) == 0) written.addedHosts.push_back(host);
    std::unordered_set<std::string> lifted;
    for (const std::string& host : before)
        if (now.count(host) == 0 && lifted.insert(host).second) written.liftedHosts.push_back(host);
    for (RewriteFollower* follower : m_followers) follower->HostsWritten(written);
}

HostsRewrite::Replaced HostsRewrite::ReplaceHostsFile(FileSystem& files, const std::string& hostsPath,
                                                     LineEnding ending,
                                                     const std::function<bool(WritableFile&)>& section) {
    // A read-only hosts file is made writable only when it is about to change, and read-only
    // again afterwards: a rewrite that changes nothing leaves it entirely alone.
    bool clearedReadOnly = false;
    const auto clearReadOnly = [&] {
        const FileAttributes attributes = files.Attributes(hostsPath);
        if (!attributes.valid || attributes.directory || !attributes.readOnly) return;
        const FileAttributes again = files.Attributes(hostsPath);
        if (again.valid && !again.directory) clearedReadOnly = files.SetReadOnly(hostsPath, false);
    };

    // The new content goes straight into the staging copy beside the hosts file: the
    // hosts file without its section, then the new section. When that is what the file
    // holds already, it is not replaced, so that whoever watches it sees nothing happen.
    Replaced replaced;
    replaced.replacement = files.ReplaceChangedContentWith(
        hostsPath,
        [&](WritableFile& staging) {
            const HostsSection::Copy copied = HostsSection::AppendHostsWithoutSection(files, hostsPath, staging, ending);
            replaced.unreadable = replaced.unreadable || copied == HostsSection::Copy::ReadFailed;
            return copied == HostsSection::Copy::Done && (!section || section(staging));
        },
        clearReadOnly);
    if (clearedReadOnly) {
        const FileAttributes now = files.Attributes(hostsPath);
        if (now.valid && !now.directory) files.SetReadOnly(hostsPath, true);
    }
    return replaced;
}

RewriteOutcome HostsRewrite::ApplyBlocking(std::vector<NetworkRow>& rows, NetworkModel& model, StatusSaving saving) {
    if (rows.empty()) return RewriteOutcome::Written;

    const std::string& hostsPath = m_paths.hostsFile;
    // Anything at the path counts: a folder there fails the read below.
    if (!m_files.Attributes(hostsPath).valid) return RewriteOutcome::HostsNotFound;
    LeftoverSweep(m_files).Run(hostsPath, m_paths.tempDir, kTempPrefix);

    // A hosts file that cannot be read (a folder, no right to read it) stops the change
    // before anything is made.
    if (m_files.OpenForReading(hostsPath) == nullptr) return RewriteOutcome::CopyFailed;
    const std::vector<std::string> hostsBefore = m_followers.empty() ? std::vector<std::string>() : SectionHosts();

    const Replaced replaced = ReplaceHostsFile(m_files, hostsPath, m_ending, [&](WritableFile& staging) {
        return WriteSection(staging, rows);
    });
    if (replaced.replacement == FileSystem::Replacement::Failed)
        return replaced.unreadable ? RewriteOutcome::CopyFailed : RewriteOutcome::ReplaceFailed;

    SettleRows(rows, model);
    // The statuses are stored before anything follows: what follows may wait on the network.
    const bool stored = saving == StatusSaving::Skip || m_store.SaveNetworkStatuses(model) == StoreOutcome::Saved;
    if (!m_followers.empty()) TellFollowers(rows, hostsBefore);
    return stored ? RewriteOutcome::Written : RewriteOutcome::NotStored;
}

}  // namespace hushline
