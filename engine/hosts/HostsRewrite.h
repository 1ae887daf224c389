// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/networks/NetworkRow.h"
#include "platform/FileSystem.h"
#include "platform/LineEnding.h"
#include "platform/SystemPaths.h"

namespace hushline {

class FileSystem;
class NetworkStore;
class RewriteFollower;
class WritableFile;
struct NetworkModel;

// What a rewrite of the hosts file came to. Each failure but the last leaves the hosts
// file, the rows and the model as they were. (ChangeFailure carries it; Written stays 0.)
enum class RewriteOutcome {
    Written,        // the hosts file holds the new section (or the list was empty)
    HostsNotFound,  // nothing at the hosts path
    CopyFailed,     // the hosts file could not be read
    ReplaceFailed,  // the new content could not replace the hosts file
    NotStored,      // written, rows and model updated, but settings.db kept the old statuses
};
static_assert(RewriteOutcome{} == RewriteOutcome::Written, "ChangeFailure's rewrite is Written by default");

// Whether a rewrite stores the statuses afterwards. The Settings command skips it: only
// its custom networks changed, and those are stored already.
enum class StatusSaving { Store, Skip };

// Makes the hosts file match the statuses of the network list's rows: the current file
// without Hushline's section, then a new section with the host lines of every row to be
// blocked, in row order. Then the rows, the model and (when asked) settings.db follow.
// The new content is written once, straight into the staging copy that replaces the hosts
// file (FileSystem::ReplaceContentWith). Works on plain values only, so it may run on any
// thread; one rewrite at a time per hosts file.
class HostsRewrite {
public:
    // The name form of the temporary files older versions' rewrites and section removals
    // left in the temporary folder, which the leftover sweep still takes away.
    static constexpr const char* kTempPrefix = "ts_tmp_host_tshl_2021";

    HostsRewrite(FileSystem& files, NetworkStore& store, SystemPaths paths, LineEnding ending = kNativeLineEnding);

    // Rewrites the hosts file from `rows` (in display order). Once it is written, each
    // row's pending status becomes its status (pending emptied) and the model takes every
    // row's status; before that nothing changes. An empty list writes nothing, and so does
    // a rewrite whose new content is what the file holds already (Written all the same).
    RewriteOutcome ApplyBlocking(std::vector<NetworkRow>& rows, NetworkModel& model, StatusSaving saving);

    // Whether a row is to be blocked: its pending status, or its current one when no
    // change is pending.
    static bool RowIsBlocked(const std::string& status, const std::string& pending);
    // What replacing the hosts file came to.
    struct Replaced {
        FileSystem::Replacement replacement = FileSystem::Replacement::Failed;
        // Failed because the hosts file could not be read (not because it could not be
        // replaced).
        bool unreadable = false;
    };
    // The one way every change writes the hosts file: the file without Hushline's sections
    // (HostsSection::AppendHostsWithoutSection), then what `section` writes (nothing when
    // it is empty), put in its place by FileSystem::ReplaceChangedContentWith, so that a
    // crash at any step leaves the old file or the new one and identical content is not
    // written at all. A read-only hosts file is made writable only just before it changes,
    // and read-only again afterwards.
    static Replaced ReplaceHostsFile(FileSystem& files, const std::string& hostsPath, LineEnding ending,
                                     const std::function<bool(WritableFile&)>& section);

    // Who is told of each written hosts file, in this order (none by default). The
    // section's old host names are read before the write only while someone follows.
    void SetFollowers(std::vector<RewriteFollower*> followers) { m_followers = std::move(followers); }

private:
    bool WriteSection(WritableFile& target, const std::vector<NetworkRow>& rows);
    void SettleRows(std::vector<NetworkRow>& rows, NetworkModel& model);
    // The host names of the lines inside the hosts file's section now.
    std::vector<std::string> SectionHosts();
    void TellFollowers(const std::vector<NetworkRow>& rows, const std::vector<std::string>& before);

    FileSystem& m_files;
    NetworkStore& m_store;
    SystemPaths m_paths;
    LineEnding m_ending;
    std::vector<RewriteFollower*> m_followers;
};

}  // namespace hushline
