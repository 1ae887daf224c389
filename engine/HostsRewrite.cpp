#include "engine/HostsRewrite.h"

#include <cstdlib>
#include <vector>

#include "engine/HostLines.h"
#include "engine/HostsSection.h"
#include "engine/LeftoverSweep.h"
#include "engine/MessageOwner.h"
#include "engine/NetworkModel.h"
#include "engine/NetworkRows.h"
#include "engine/NetworkStatusStore.h"
#include "engine/StatusRefresh.h"
#include "engine/TextUtil.h"
#include "platform/FileSystem.h"
#include "platform/Processes.h"
#include "platform/Random.h"
#include "platform/ScratchName.h"
#include "platform/TextFileWriter.h"

namespace hushline {

namespace {

// Cells are read as into the list's 1000-byte buffers.
constexpr std::size_t kCellBytes = 999;
// Tries at a free temporary name before giving up.
constexpr int kTempNameAttempts = 100;

std::string ReadCell(const NetworkRows& rows, int row, int column) {
    return std::string(CutToBytes(rows.Cell(row, column), kCellBytes));
}

}  // namespace

HostsRewrite::HostsRewrite(NetworkRows& rows, NetworkModel& model, NetworkStatusStore& store, MessageOwner& owner,
                           SystemPaths paths, LineEnding ending)
    : m_rows(rows), m_model(model), m_store(store), m_owner(owner), m_paths(std::move(paths)), m_ending(ending) {}

bool HostsRewrite::RowIsBlocked(const std::string& status, const std::string& pending) {
    if (!pending.empty()) return EqualsNoCase(pending, kStatusBlocked);
    return EqualsNoCase(status, kStatusBlocked);
}

std::string HostsRewrite::CustomHostLines(const std::string& key) {
    return HostLines::Lines(HostLines::CustomHosts(key), false);
}

bool HostsRewrite::Fail(const char* message, const std::string& tempPath) {
    if (!tempPath.empty()) FileSystem::Default().Remove(tempPath);
    m_owner.ShowMessage(message, MessageIcon::Error, MessageButtons::Ok);
    return false;
}

bool HostsRewrite::CreateTempFile(std::string& tempPath) {
    // The name keeps its traditional form, but the file is always a new one of our own:
    // a name that is taken (by a file or a planted link) is never opened, another is tried.
    for (int attempt = 0; attempt < kTempNameAttempts; ++attempt) {
        // The maker's process id in the name lets a later run remove it if this one is killed.
        const std::string candidate =
            m_paths.tempDir + ScratchName::Temporary(kTempPrefix, Random::Next(), Processes::CurrentId());
        if (FileSystem::Default().CreateExclusive(candidate)) {
            tempPath = candidate;
            return true;
        }
    }
    return false;
}

bool HostsRewrite::WriteSection(const std::string& tempPath) {
    TextFileWriter out(FileSystem::Default(), m_ending);
    if (!out.Open(tempPath, TextFileWriter::Mode::Append)) return false;
    out.Write("\n");
    out.Write(HostsSection::kStartMarker);
    out.Write("\n");
    for (int row = 0; row < m_rows.RowCount(); ++row) {
        const std::string name = ReadCell(m_rows, row, kColumnName);
        const std::string status = ReadCell(m_rows, row, kColumnStatus);
        const std::string pending = ReadCell(m_rows, row, kColumnPending);
        const std::string key = ReadCell(m_rows, row, kColumnKey);
        if (!RowIsBlocked(status, pending)) continue;

        out.Write(HostLines::ForNetwork(name.size() > 1 ? name.substr(1) : "", m_rows.IsCustomRow(row), key,
                                        HostLines::PlatformWritesIpv6Lines()));
    }
    out.Write("\n\n");
    out.Write(HostsSection::kEndMarker);
    return out.Close();
}

void HostsRewrite::SettleRows() {
    for (int row = 0; row < m_rows.RowCount(); ++row) {
        const std::string pending = ReadCell(m_rows, row, kColumnPending);
        if (!pending.empty()) {
            m_rows.SetCell(row, kColumnStatus, pending);
            m_rows.SetCell(row, kColumnPending, "");
            SetSettledColors(m_rows, row);
        }
        const std::int32_t status = EqualsNoCase(ReadCell(m_rows, row, kColumnStatus), kStatusBlocked) ? 1 : 0;
        if (m_rows.IsCustomRow(row)) {
            const std::string name = ReadCell(m_rows, row, kColumnName);
            m_model.SetCustomStatus(name.size() > 1 ? name.c_str() + 1 : "", status);
        } else {
            const long index = std::strtol(ReadCell(m_rows, row, kColumnKey).c_str(), nullptr, 10);
            if (index >= 0 && index < static_cast<long>(m_model.builtinCount)) m_model.builtinStatus[index] = status;
        }
    }
}

bool HostsRewrite::ApplyBlocking(int mode) {
    if (m_rows.RowCount() == 0) return true;

    std::string hostsPath;
    if (!HostsSection::LocateHostsFile(m_paths.hostsFile, hostsPath)) return Fail(kMessageNotFound, "");
    LeftoverSweep(FileSystem::Default()).Run(hostsPath, m_paths.tempDir, kTempPrefix);

    std::string tempPath;
    if (!CreateTempFile(tempPath)) return Fail(kMessageCopyFailed, "");
    if (!HostsSection::CopyHostsWithoutSection(hostsPath, tempPath, m_ending)) return Fail(kMessageCopyFailed, tempPath);
    if (!WriteSection(tempPath)) return Fail(kMessageOpenFailed, tempPath);

    bool clearedReadOnly = false;
    const FileAttributes attributes = FileSystem::Default().Attributes(hostsPath);
    if (attributes.valid && !attributes.directory && attributes.readOnly) {
        const FileAttributes again = FileSystem::Default().Attributes(hostsPath);
        if (again.valid && !again.directory) clearedReadOnly = FileSystem::Default().SetReadOnly(hostsPath, false);
    }
    const auto restoreReadOnly = [&] {
        if (!clearedReadOnly) return;
        const FileAttributes now = FileSystem::Default().Attributes(hostsPath);
        if (now.valid && !now.directory) FileSystem::Default().SetReadOnly(hostsPath, true);
    };

    if (!FileSystem::Default().ReplaceContent(tempPath, hostsPath)) {
        FileSystem::Default().Remove(tempPath);
        restoreReadOnly();
        m_owner.ShowMessage(kMessageReplaceFailed, MessageIcon::Error, MessageButtons::Ok);
        return false;
    }
    FileSystem::Default().Remove(tempPath);
    restoreReadOnly();

    SettleRows();
    const int selected = m_rows.FirstSelectedRow();
    if (selected >= 0) {
        m_rows.ClearSelection(selected);
        m_rows.RepaintNow();
    }

    if (mode != kModeNoSave && !m_store.SaveNetworkStatuses(m_model)) {
        m_owner.ShowMessage(kMessageNotStored, MessageIcon::Warning, MessageButtons::Ok);
        return false;
    }
    return true;
}

}  // namespace hushline
