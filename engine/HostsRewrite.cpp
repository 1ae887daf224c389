#include "engine/HostsRewrite.h"

#include <cstdlib>
#include <vector>

#include "engine/Catalogue.h"
#include "engine/HostsSection.h"
#include "engine/NetworkHosts.h"
#include "engine/NetworkModel.h"
#include "engine/NetworkRows.h"
#include "engine/NetworkStore.h"
#include "engine/TextUtil.h"
#include "platform/FileSystem.h"
#include "platform/Random.h"
#include "platform/TextFileWriter.h"

namespace hushline {

namespace {

// Tries at a free temporary name before giving up.
constexpr int kTempNameAttempts = 100;

// A host token from a hand-edited settings file may hold anything; one with a control
// character (a line break above all) would put lines of its own into the hosts file.
bool IsWritableHost(const std::string& host) {
    for (const char c : host) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F) return false;
    }
    return !host.empty();
}

}  // namespace

HostsRewrite::HostsRewrite(FileSystem& files, NetworkStore& store, SystemPaths paths, LineEnding ending)
    : m_files(files), m_store(store), m_paths(std::move(paths)), m_ending(ending) {}

bool HostsRewrite::RowIsBlocked(const std::string& status, const std::string& pending) {
    if (!pending.empty()) return EqualsNoCase(pending, kStatusBlocked);
    return EqualsNoCase(status, kStatusBlocked);
}

std::string HostsRewrite::CustomHostLines(const std::string& key) {
    std::string lines;
    for (const std::string& host : NetworkHosts::OfWebsiteList(key))
        if (IsWritableHost(host)) lines += "\n0.0.0.0 " + host;
    return lines;
}

void HostsRewrite::RemoveTemp(const std::string& tempPath) {
    if (!tempPath.empty()) m_files.Remove(tempPath);
}

bool HostsRewrite::CreateTempFile(FileSystem& files, const std::string& tempDir, std::string& tempPath) {
    // The name keeps its traditional form, but the file is always a new one of our own.
    for (int attempt = 0; attempt < kTempNameAttempts; ++attempt) {
        const std::string candidate = tempDir + kTempPrefix + "_" + std::to_string(Random::Next());
        if (files.CreateExclusive(candidate)) {
            tempPath = candidate;
            return true;
        }
    }
    return false;
}

bool HostsRewrite::WriteSection(const std::string& tempPath, const std::vector<NetworkRow>& rows) {
    TextFileWriter out(m_files, m_ending);
    if (!out.Open(tempPath, TextFileWriter::Mode::Append)) return false;
    out.Write("\n");
    out.Write(HostsSection::kStartMarker);
    out.Write("\n");
    for (const NetworkRow& row : rows) {
        if (!RowIsBlocked(row.status, row.pending)) continue;
        std::string rowText;
        // A custom network named like a built-in one blocks that network's hosts as well.
        const HostTable table = Catalogue::TableFor(row.name.c_str());
        for (int e = 0; e < table.count; ++e) {
            rowText += '\n';
            rowText += table.entries[e];
        }
        if (row.custom) rowText += CustomHostLines(row.key);
        out.Write(rowText);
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
        const std::int32_t status = EqualsNoCase(row.status, kStatusBlocked) ? 1 : 0;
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

    std::string hostsPath;
    if (!HostsSection::LocateHostsFile(m_files, m_paths.hostsFile, hostsPath)) return RewriteOutcome::HostsNotFound;

    std::string tempPath;
    if (!CreateTempFile(m_files, m_paths.tempDir, tempPath)) return RewriteOutcome::CopyFailed;
    if (!HostsSection::CopyHostsWithoutSection(m_files, hostsPath, tempPath, m_ending)) {
        RemoveTemp(tempPath);
        return RewriteOutcome::CopyFailed;
    }
    if (!WriteSection(tempPath, rows)) {
        RemoveTemp(tempPath);
        return RewriteOutcome::OpenFailed;
    }

    bool clearedReadOnly = false;
    const FileAttributes attributes = m_files.Attributes(hostsPath);
    if (attributes.valid && !attributes.directory && attributes.readOnly) {
        const FileAttributes again = m_files.Attributes(hostsPath);
        if (again.valid && !again.directory) clearedReadOnly = m_files.SetReadOnly(hostsPath, false);
    }
    const auto restoreReadOnly = [&] {
        if (!clearedReadOnly) return;
        const FileAttributes now = m_files.Attributes(hostsPath);
        if (now.valid && !now.directory) m_files.SetReadOnly(hostsPath, true);
    };

    const bool replaced = m_files.ReplaceContent(tempPath, hostsPath);
    RemoveTemp(tempPath);
    restoreReadOnly();
    if (!replaced) return RewriteOutcome::ReplaceFailed;

    SettleRows(rows, model);
    if (saving == StatusSaving::Store && !m_store.SaveNetworkStatuses(model)) return RewriteOutcome::NotStored;
    return RewriteOutcome::Written;
}

}  // namespace hushline
