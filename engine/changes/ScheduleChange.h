// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/schedule/BlockLocks.h"
#include "engine/networks/ChangeFailure.h"
#include "engine/hosts/HostsRewrite.h"
#include "engine/schedule/ScheduleEntry.h"
#include "engine/networks/StoreOutcome.h"
#include "engine/schedule/Timetable.h"

namespace hushline {

class Clock;
class NetworkStore;
class ScheduleStore;
class SystemScheduler;

// What the timetable's timer (on Windows its task) came to after a change of the timetable.
enum class TimerState {
    Untouched,      // nothing was switched: no unit is managed for these files (another settings
                    // file than the system's), or the last entry went where the task stays
    Enabled,        // the timer runs (it was switched on, or was on already)
    Disabled,       // the last entry went: the timer was switched off
    NoSystemd,      // systemd does not run this machine (Task Scheduler does not answer): a crontab
                    // line (a task made by hand) must run the timetable
    EnableFailed,   // systemctl failed to switch it on (Task Scheduler refused the task)
    DisableFailed,  // systemctl failed to switch it off
};

// What an action on the timetable came to.
struct ScheduleOutcome {
    enum class Result {
        Done,            // stored, and the networks changed as due
        NothingDue,      // Run: no change is due since the last run
        UnknownNetwork,  // a name is no network of the list (see `unknown`): nothing was changed
        UnknownEntry,    // Remove: no entry has that id
        NeverEnds,       // a locked entry would hold `lock.network` without end: nothing was stored
        EntryLocked,     // Remove: the entry holds its networks locked (see `lock`): nothing was changed
        // See `failure`: another change kept the change lock, settings.db refused the
        // change, or the hosts file could not be rewritten (then nothing was stored).
        Failed,
        // Add and BlockUntil: the entry is stored (see `entry`), but blocking its networks
        // now failed (see failure.rewrite; NotStored: the hosts file blocks them, but
        // settings.db kept the old statuses).
        StoredNotApplied,
    };

    Result result = Result::Done;
    ChangeFailure failure;
    std::vector<std::string> unknown;
    std::optional<BlockLocks::Lock> lock;
    // The entry added or removed.
    ScheduleEntry entry;
    // The networks the action blocked and unblocked, by name.
    std::vector<std::string> blocked;
    std::vector<std::string> unblocked;
    TimerState timer = TimerState::Untouched;

    // Add and BlockUntil: whether the entry is stored now, whatever came after it.
    bool EntryStored() const { return result == Result::Done || result == Result::StoredNotApplied; }
};

// The changes of the timetable and the timed blocks, for the command line (and the
// system's timer, which runs "schedule run"): adding and removing entries, a block that
// ends by itself, and the run that makes the changes that are due. Each holds the change
// lock (NetworkStore::LockChanges) and starts from what is stored, as every change does.
// The timer is switched on when an entry is added and, where it follows the entries, off
// when the last one goes; with no SystemScheduler, nothing is touched.
class ScheduleChange {
public:
    ScheduleChange(NetworkStore& store, ScheduleStore& schedule, HostsRewrite& rewrite, const Clock& clock,
                   SystemScheduler* scheduler);

    // A new weekly entry, about `names` (or every network when entry.allNetworks): its
    // id, creation and check are set here. When it holds its networks now, they are
    // blocked at once. A locked entry whose locks, with those of the other locked
    // entries, would never end is refused.
    ScheduleOutcome Add(ScheduleEntry entry);
    // Blocks the networks now and keeps them so until `until`, when they are unblocked by
    // themselves; a locked block refuses to be lifted before. entry.until must be set.
    ScheduleOutcome BlockUntil(ScheduleEntry entry);
    // Removes an entry or timed block. A locked one that holds its networks now is refused;
    // removing changes no status.
    ScheduleOutcome Remove(int id);
    // Makes the changes due since the last run: for each network, the last edge since
    // then. Expired timed blocks go. Reads only, and takes no lock, when nothing is due.
    // A clock set back makes nothing due; the edges ahead come as it reaches them.
    ScheduleOutcome Run();

    // One entry of the list, with its own next change.
    struct Listed {
        ScheduleEntry entry;
        bool holdsNow = false;
        std::optional<Timetable::Edge> next;
    };
    // Every entry with what comes next for it, naming only networks the list holds (as
    // the list shows them): a name whose network went meanwhile (settings.db edited by
    // hand) is left out, and an entry left naming none has no next change. The stored
    // entries stay as they are. False when settings.db cannot be read.
    bool List(std::vector<Listed>& listed);

private:
    // Under the lock: the stored networks as rows, and the entry's names as the list has
    // them (UnknownNetwork when one is missing).
    bool ResolveNames(ScheduleEntry& entry, std::vector<NetworkRow>& rows, NetworkModel& model,
                      ScheduleOutcome& outcome);
    // Marks the rows named by the entry for blocking and rewrites; false after a failure
    // marked in `outcome`.
    bool BlockNamed(const ScheduleEntry& entry, std::vector<NetworkRow>& rows, NetworkModel& model,
                    ScheduleOutcome& outcome);
    ScheduleOutcome Store(ScheduleEntry entry, bool timed);
    // Store's, Remove's and Run's work, under the change lock (Run's with what it found due).
    ScheduleOutcome StoreHoldingLock(ScheduleEntry entry, bool timed);
    ScheduleOutcome RemoveHoldingLock(int id);
    ScheduleOutcome RunHoldingLock(ScheduleOutcome outcome);
    // The stored entries; false, with the outcome marked, when settings.db cannot be read.
    bool Load(std::vector<ScheduleEntry>& entries, ScheduleOutcome& outcome);
    TimerState SwitchTimer(bool on);
    // Of `names`, those a network of the list answers to, as the list shows them.
    static std::vector<std::string> NamesInList(const std::vector<std::string>& names,
                                                const std::vector<NetworkRow>& rows);

    NetworkStore& m_store;
    ScheduleStore& m_schedule;
    HostsRewrite& m_rewrite;
    const Clock& m_clock;
    SystemScheduler* m_scheduler;
};

}  // namespace hushline
