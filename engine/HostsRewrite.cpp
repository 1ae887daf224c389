// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/HostsRewrite.h"

#include <cstdlib>
#include <vector>

#include "engine/HostLines.h"
#include "engine/HostsSection.h"
#include "engine/LeftoverSweep.h"
#include "engine/NetworkModel.h"
#include "engine/NetworkRows.h"
#include "engine/NetworkStore.h"
#include "engine/TextUtil.h"
#include "platform/FileSystem.h"
#include "platform/Processes.h"
#include "platform/Random.h"
#include "platform/ScratchName.h"
#include "platform/TextFileWriter.h"

namespace hushline {

namespace {

// Tries at a free temporary name before giving up.
constexpr int kTempNameAttempts = 100;

}  // namespace

HostsRewrite::HostsRewrite(FileSystem& files, NetworkStore& store, SystemPaths paths, LineEnding ending)
    : m_files(files), m_store(store), m_paths(std::move(paths)), m_ending(ending) {}

bool HostsRewrite::RowIsBlocked(const std::string& status, const std::string& pending) {
    return IsBlockedText(pending.empty() ? status : pending);
}

std::string HostsRewrite::CustomHostLines(const std::string& key) {
    return HostLines::Lines(HostLines::CustomHosts(key), false);
}

bool HostsRewrite::CreateTempFile(FileSystem& files, const std::string& tempDir, std::string& tempPath) {
    // The name keeps its traditional form, but the file is always a new one of our own.
    for (int attempt = 0; attempt < kTempNameAttempts; ++attempt) {
        // The maker's process id in the name lets a later run remove it if this one is killed.
        const std::string candidate =
            tempDir + ScratchName::Temporary(kTempPrefix, Random::Next(), Processes::CurrentId());
        if (files.CreateExclusive(candidate)) {
            tempPath = candidate;
            return true;
        }
    }
    return false;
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

RewriteOutcome HostsRewrite::ApplyBlocking(std::vector<NetworkRow>& rows, NetworkModel& model, StatusSaving saving) {
    if (rows.empty()) return RewriteOutcome::Written;

    const std::string& hostsPath = m_paths.hostsFile;
    // Anything at the path counts: a folder there fails the read below.
    if (!m_files.Attributes(hostsPath).valid) return RewriteOutcome::HostsNotFound;
    LeftoverSweep(m_files).Run(hostsPath, m_paths.tempDir, kTempPrefix);

    // A hosts file that cannot be read (a folder, no right to read it) stops the change
    // before anything is made.
    if (m_files.OpenForReading(hostsPath) == nullptr) return RewriteOutcome::CopyFailed;

    // A read-only hosts file is made writable only when it is about to change, and read-only
    // again afterwards: a rewrite that changes nothing leaves it entirely alone.
    bool clearedReadOnly = false;
    const auto clearReadOnly = [&] {
        const FileAttributes attributes = m_files.Attributes(hostsPath);
        if (!attributes.valid || attributes.directory || !attributes.readOnly) return;
        const FileAttributes again = m_files.Attributes(hostsPath);
        if (again.valid && !again.directory) clearedReadOnly = m_files.SetReadOnly(hostsPath, false);
    };
    const auto restoreReadOnly = [&] {
        if (!clearedReadOnly) return;
        const FileAttributes now = m_files.Attributes(hostsPath);
        if (now.valid && !now.directory) m_files.SetReadOnly(hostsPath, true);
    };

    // The new content goes straight into the staging copy beside the hosts file: the
    // hosts file without its section, then the new section. When that is what the file
    // holds already, it is not replaced, so that whoever watches it sees nothing happen.
    bool unreadable = false;
    const FileSystem::Replacement replaced = m_files.ReplaceChangedContentWith(
        hostsPath,
        [&](WritableFile& staging) {
            const HostsSection::Copy copied =
                HostsSection::AppendHostsWithoutSection(m_files, hostsPath, staging, m_ending);
            unreadable = unreadable || copied == HostsSection::Copy::ReadFailed;
            return copied == HostsSection::Copy::Done && WriteSection(staging, rows);
        },
        clearReadOnly);
    restoreReadOnly();
    if (replaced == FileSystem::Replacement::Failed)
        return unreadable ? RewriteOutcome::CopyFailed : RewriteOutcome::ReplaceFailed;

    SettleRows(rows, model);
    if (saving == StatusSaving::Store && !m_store.SaveNetworkStatuses(model)) return RewriteOutcome::NotStored;
    return RewriteOutcome::Written;
}

}  // namespace hushline
