// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/changes/BlockChange.h"
#include "engine/hosts/BlockCheck.h"
#include "engine/schedule/BlockLocks.h"
#include "engine/changes/CustomNetworkChange.h"
#include "engine/changes/HostsGuard.h"
#include "engine/hosts/HostsRewrite.h"
#include "engine/hosts/HostsSectionRemoval.h"
#include "engine/networks/NetworkRow.h"
#include "engine/changes/PasswordChange.h"
#include "engine/changes/ScheduleChange.h"
#include "engine/networks/StoreOutcome.h"
#include "engine/schedule/SystemScheduler.h"
#include "engine/networks/UnsavedStatuses.h"
#include "engine/networks/UnsavedStatusesStore.h"
#include "engine/outputs/ReportWriter.h"
#include "engine/connections/ConnectionCloser.h"
#include "engine/connections/ResolverCheck.h"
#include "engine/browsers/BrowserPolicyChange.h"
#include "platform/SystemClock.h"
#include "platform/SystemPaths.h"

namespace hushline {

class Clock;
class FileSystem;
class NetworkRows;
class BrowserPolicies;
class NetworkStore;
class PolicyFollower;
class SystemNetwork;
class SystemScheduler;
struct NetworkModel;

// The one front door to the engine: every action the window and the command line offer,
// each returning an outcome that OutcomeMessages turns into what the user is told. Built
// once per front end from the file system, settings.db and the paths; a front end builds
// nothing of the engine by hand.
//
// Each call works on the model (and rows) it is given and on the files; the object keeps
// no state between calls. Calls may come from any thread as long as no two share a model
// at the same time (the window runs block changes on a worker with copies).
class Actions {
public:
    // `unsaved`: the statuses written to the hosts file that settings.db could not take,
    // shared by every Actions of one front end (the window has one for its own thread and
    // one for its worker); null for one of its own.
    Actions(FileSystem& files, NetworkStore& store, SystemPaths paths, UnsavedStatuses* unsaved = nullptr);
    // The same on another clock than the machine's, for tests.
    Actions(FileSystem& files, NetworkStore& store, SystemPaths paths, const Clock& clock,
            UnsavedStatuses* unsaved = nullptr);
    ~Actions();
    Actions(const Actions&) = delete;
    Actions& operator=(const Actions&) = delete;

    const SystemPaths& Paths() const { return m_paths; }
    const Clock& GetClock() const { return m_clock; }
    // The system's scheduler whose jobs the timetable's and the guard's actions switch
    // (systemd's units, Windows' tasks). None (the default) where the files are not the
    // system's own: then nothing is switched.
    void SetSystemScheduler(SystemScheduler* scheduler) { m_scheduler = scheduler; }
    // The system's network, for a front end whose hosts file is the system's own: every
    // change then closes the connections to what it newly blocks (ConnectionCloser) and
    // empties the system's name caches, and CheckResolver asks the system's resolver.
    // None (the default) elsewhere: a hosts file of one's own changes nothing else.
    void SetSystemNetwork(SystemNetwork* network);
    // The browsers' policies every written hosts file is followed by while the browsers
    // option is on (SystemBrowserPolicies::For). Given once, before the first change; none
    // (the default) where the hosts file is not the system's. They must outlive this.
    void SetBrowserPolicies(BrowserPolicies& policies);

    // Start-up: the catalogue, then what settings.db holds (created on the first run).
    LoadOutcome Load(NetworkModel& model);
    // Run as root: where others than root and the calling user could change settings.db
    // (NetworkStore::OpenToOthers); every action then refuses. Empty otherwise. A front
    // end asks before its first action and tells the user (OutcomeMessages::ForLoad).
    std::string SettingsOpenToOthers() { return m_store.OpenToOthers(); }
    // The stored state anew, for a front end that follows changes made elsewhere.
    // Unreadable, with the model as it was, when settings.db cannot be read.
    ReadOutcome Reload(NetworkModel& model);
    // The login gate: whether `entry` is the stored password. Both are held in 1000-byte
    // buffers: the stored one is read as the buffer takes it, and a longer entry is
    // refused whole rather than cut, so that no longer text passes for the password it
    // begins with. Compared byte for byte: letter case and blanks count.
    static bool LoginAccepts(std::string_view storedPassword, std::string_view entry);

    // Block and unblock: the marked rows take their pending status, the hosts file is
    // rewritten from every row, the statuses are stored (BlockChange::Apply). A network
    // that a locked block holds is not unblocked: Locked, nothing written, and `refusal`
    // (when given) tells which and until when.
    BlockOutcome Apply(std::vector<NetworkRow>& rows, NetworkModel& model,
                       std::optional<BlockLocks::Lock>* refusal = nullptr);
    // The hosts file rewritten from the stored statuses without storing them, after the
    // custom networks changed (BlockChange::Reapply).
    BlockOutcome Reapply(std::vector<NetworkRow>& rows, NetworkModel& model);

    // The custom networks (CustomNetworkChange). Add never needs a rewrite; Update and
    // Remove say in `rewriteNeeded` whether the hosts file must follow with Reapply. A
    // network that a locked block holds is neither updated nor removed (Locked).
    CustomNetworkOutcome AddCustom(NetworkModel& model, const std::string& name, const std::string& siteList);
    CustomNetworkOutcome UpdateCustom(NetworkModel& model, const std::string& oldName, const std::string& newName,
                                      const std::string& siteList);
    CustomNetworkOutcome RemoveCustom(NetworkModel& model, const std::string& name);

    // A change of a custom network followed at once by the rewrite it needs, for a front
    // end that has no window to close first.
    struct CustomChange {
        CustomNetworkOutcome change;
        // The rewrite's outcome; empty when the change was refused or needs none.
        std::optional<BlockOutcome> rewrite;
    };
    CustomChange UpdateCustomAndApply(NetworkModel& model, const std::string& oldName, const std::string& newName,
                                      const std::string& siteList);
    CustomChange RemoveCustomAndApply(NetworkModel& model, const std::string& name);

    // The login password; an empty one removes it (PasswordChange).
    PasswordChange::Outcome SavePassword(NetworkModel& model, const std::string& password);
    // Takes Hushline's section out of the hosts file (HostsSectionRemoval). With the locks
    // heeded, a network that a locked block holds refuses it (Locked, and which lock). With
    // the system's network, a removal that was not refused lets every fenced address
    // through again: nothing is left behind.
    HostsSectionRemoval::Outcome RemoveSection(HostsSectionRemoval::Locks locks);
    // Compares the hosts file's section with the model's statuses (BlockCheck).
    BlockCheck::Result Check(const NetworkModel& model);

    // The switch for closing a newly blocked network's connections and fencing off its
    // addresses for a while (on until switched off). Empty when settings.db cannot be read.
    std::optional<bool> ConnectionClosingIsOn();
    // Stores the switch, under the change lock so that no change is following its write
    // meanwhile; switched off, every address fenced off passes again at once. Kind None
    // when it is stored.
    ChangeFailure SwitchConnectionClosing(bool on);
    // The blocked host names that the system's resolver does not answer with 0.0.0.0 or
    // :: only (ResolverCheck); nothing is asked without the system's network.
    struct ResolverCheckResult {
        bool asked = false;
        std::vector<ResolverCheck::Stray> strays;
    };
    ResolverCheckResult CheckResolver(const NetworkModel& model);

    // The timetable and the timed blocks (ScheduleChange): entries added and removed, a
    // block that ends by itself, the run of what is due, the list with what comes next.
    // Every run also takes away what is left of a fence whose time is over.
    ScheduleOutcome AddToSchedule(const ScheduleEntry& entry);
    ScheduleOutcome BlockUntil(const ScheduleEntry& entry);
    ScheduleOutcome RemoveFromSchedule(int id);
    ScheduleOutcome RunSchedule();
    // Unreadable, with `listed` empty, when settings.db cannot be read.
    ReadOutcome ListSchedule(std::vector<ScheduleChange::Listed>& listed);
    // The network list as JSON, each network with its next scheduled change and its lock
    // (StatusJson). Unreadable when the timetable cannot be read.
    ReadOutcome StatusJson(const NetworkRows& rows, std::string& json);
    // What holds each row's network now (Timetable::HoldOf), in row order. Unreadable,
    // with `holds` empty, when the timetable cannot be read.
    ReadOutcome ScheduleHolds(const NetworkRows& rows, std::vector<Timetable::Hold>& holds);

    // The installer's switch of the system's jobs (on Windows, the tasks the MSI makes and
    // takes away): the timetable's job on, and the guard's made anew when it is on, so that
    // it runs the program where it is now; or both off, the guard's first.
    JobSwitch SwitchJobsOn();
    JobSwitch SwitchJobsOff();

    // The guard (HostsGuard): switched with the system's scheduler given, and its one run.
    HostsGuard::Switch GuardOn();
    HostsGuard::Switch GuardOff();
    bool GuardIsOn();
    // Whether the guard can be switched here: Done; NoSystemd; Unmanaged where the files
    // are not those the system's units watch.
    HostsGuard::Switch GuardCanSwitch();
    HostsGuard::RunOutcome RunGuard();

    // The browsers option (BrowserPolicyChange): switched under the change lock, with the
    // policies written for what is blocked now or taken out; and whether the places agree.
    BrowserPolicyChange::Outcome BrowsersOn();
    BrowserPolicyChange::Outcome BrowsersOff();
    BrowserPolicyChange::State BrowsersStatus();
    // Every trace of the policies out, the option left as it is (remove-section).
    BrowserPolicyChange::Outcome RemoveBrowserPolicies();

    // The status report of the rows (ReportWriter) in the format of the Save dialog's filter
    // `format` (ReportWriter::Html...), at the chosen path with that format's extension,
    // whatever extension was typed; `reportPath` takes where it went. Written through
    // `files`: run with administrator rights for someone, that person's. Empty, with
    // nothing written, when the format makes no report path.
    static std::optional<ReportWriter::Outcome> SaveReport(FileSystem& files, int format, const NetworkRows& rows,
                                                           const std::string& chosenPath, std::string& reportPath);

    // What Visit Website opens for a row: a built-in network's main site as a hosts-file
    // line, a custom network's first site as an address; empty when there is none (a
    // website list of fewer than four bytes).
    static std::string WebsiteToVisit(const NetworkRow& row);

private:
    // Gives the rewrite what follows it on the system's files: the policies, the network.
    void FollowTheSystem();

    // The schedule's changes on these files and this clock.
    ScheduleChange Schedule();

    FileSystem& m_files;
    std::unique_ptr<UnsavedStatuses> m_ownUnsaved;
    // Every action reads and writes settings.db through it.
    UnsavedStatusesStore m_store;
    SystemPaths m_paths;
    SystemClock m_systemClock;
    const Clock& m_clock;
    HostsRewrite m_rewrite;
    BlockChange m_blockChange;
    BlockLocks m_locks;
    SystemScheduler* m_scheduler = nullptr;
    SystemNetwork* m_network = nullptr;
    ConnectionCloser m_connections;
    BrowserPolicies* m_policies = nullptr;
    std::unique_ptr<PolicyFollower> m_policyFollower;
};

}  // namespace hushline
