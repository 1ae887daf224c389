#pragma once

#include <string>
#include <vector>

#include <optional>

#include "engine/BlockLocks.h"
#include "engine/CustomNetworkChange.h"
#include "engine/HostsGuard.h"
#include "engine/HostsRewrite.h"
#include "engine/PasswordChange.h"
#include "engine/ScheduleChange.h"
#include "store/SettingsStore.h"

namespace hushline {

// The command line's one table from outcomes to texts: the texts the window shows for
// the same outcome (engine/MessageTexts.h), in the same order, plus the few that only the
// command line needs. A success that the window confirms with a message is quiet here.
class CliMessages {
public:
    static constexpr const char* kNoNewPassword =
        "No new Login Password was given: standard input ended before its line.";
    static std::string UnknownNetwork(const std::string& name) {
        return "No Social Network named \"" + name + "\" is in the list.";
    }
    static std::string UnknownCustomNetwork(const std::string& name) {
        return "No custom Social Network named \"" + name + "\" is in the list.";
    }

    // Locked names the network and the lock's end from `refusal` (BlockChange::Refusal).
    static std::vector<std::string> For(RewriteOutcome outcome,
                                        const std::optional<BlockLocks::Lock>& refusal = std::nullopt);
    static std::vector<std::string> For(SettingsStore::LoadOutcome outcome);
    static std::vector<std::string> ForAdd(const CustomNetworkOutcome& outcome);
    static std::vector<std::string> ForUpdate(const CustomNetworkOutcome& outcome, const std::string& oldName);
    static std::vector<std::string> ForRemove(const CustomNetworkOutcome& outcome, const std::string& name);
    static std::vector<std::string> For(const PasswordChange::Outcome& outcome);
    // A change of the timetable that failed; nothing for one that worked.
    static std::vector<std::string> For(const ScheduleOutcome& outcome);
    // A run of the guard that failed; nothing for one that worked.
    static std::vector<std::string> For(const HostsGuard::RunOutcome& outcome, const std::string& hostsPath);
    // The timer could not be switched on (or off): systemctl failed.
    static std::string TimerSwitchFailed(bool on);
    static constexpr const char* kScheduleStoreFailed =
        "Failed to save the timetable in Settings file. Please make sure the file is not open or used by another "
        "application";
    static constexpr const char* kGuardSwitchFailed =
        "The guard could not be switched: systemctl failed (see its message above).";
    // A report that could not be written, by its format.
    static std::string ReportFailed(int format);

    // What "check" prints: one line when the section is gone, one per network that
    // disagrees with its stored status.
    static std::string NoSectionLine(const std::string& hostsPath) {
        return "The hosts file " + hostsPath + " has no Hushline section.";
    }
    static std::string MismatchLine(const std::string& name, bool storedBlocked, int lines, int totalLines) {
        const std::string counted = std::to_string(lines) + " of its " + std::to_string(totalLines) + " lines";
        if (storedBlocked) return name + ": Blocked in settings.db, but " + counted + " are missing from the hosts file.";
        return name + ": Not Blocked in settings.db, but " + counted + " are in the hosts file.";
    }
    static std::string HostsUnreadable(const std::string& hostsPath) {
        return "The hosts file " + hostsPath + " could not be read.";
    }
};

}  // namespace hushline
