// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <vector>

#include <optional>

#include "engine/changes/BlockChange.h"
#include "engine/hosts/BlockCheck.h"
#include "engine/networks/ChangeFailure.h"
#include "engine/schedule/BlockLocks.h"
#include "engine/changes/CustomNetworkChange.h"
#include "engine/changes/HostsGuard.h"
#include "engine/hosts/HostsRewrite.h"
#include "engine/hosts/HostsSectionRemoval.h"
#include "engine/changes/PasswordChange.h"
#include "engine/outputs/ReportWriter.h"
#include "engine/changes/ScheduleChange.h"
#include "engine/networks/StoreOutcome.h"
#include "engine/schedule/SystemScheduler.h"
#include "engine/connections/ResolverCheck.h"
#include "engine/browsers/BrowserPolicyChange.h"

namespace hushline {

// The one table from the outcome of an action to what the user is told: the texts of
// engine/MessageTexts.h, in the order they are shown, each with its severity. The window
// shows each as a message box with the icon of its severity; the command line prints the
// warnings and errors on its error stream and exits with a failure when it printed any,
// and stays quiet on success, as command-line programs do. An outcome that needs no
// message gives none.
class OutcomeMessages {
public:
    enum class Severity { Information, Warning, Error };
    // Who tells it: a confirmation or a refusal of something only one front end offers
    // (the command line names networks the user typed; the window names none).
    enum class Audience { Everyone, WindowOnly, CommandLineOnly };

    struct Message {
        std::string text;
        Severity severity;
        Audience audience = Audience::Everyone;

        bool operator==(const Message&) const = default;
    };
    using Messages = std::vector<Message>;

    // Reading settings.db at start-up; `openToOthers` is where others could change it
    // (NetworkStore::OpenToOthers), named when the outcome is FolderOpenToOthers.
    static Messages ForLoad(LoadOutcome outcome, const std::string& openToOthers = std::string());
    // Reading settings.db for an action after the start: that it could not be.
    static Messages ForRead(ReadOutcome outcome);
    // The login gate's answer to an entry.
    static Messages ForLogin(bool accepted);
    // A block or unblock change: its failure, or the confirmation that it is written. A
    // change refused for a lock names the network and the lock's end from `refusal`.
    static Messages ForBlockChange(const BlockOutcome& outcome,
                                   const std::optional<BlockLocks::Lock>& refusal = std::nullopt);
    // The rewrite after custom networks changed: failures only.
    static Messages ForReapply(const BlockOutcome& outcome);
    // Adding, updating and removing a custom network; `name` is the one the user asked to
    // update or remove.
    static Messages ForAdd(const CustomNetworkOutcome& outcome);
    static Messages ForUpdate(const CustomNetworkOutcome& outcome, const std::string& name);
    static Messages ForRemove(const CustomNetworkOutcome& outcome, const std::string& name);
    // Saving the login password: the confirmation as well as the failures.
    static Messages ForPassword(const PasswordChange::Outcome& outcome);
    // A report that could not be written, by its format.
    static Messages ForReportFailed(int format);
    // Saving a report: nothing when it was written, else why not.
    static Messages ForReport(ReportWriter::Outcome outcome, int format);
    // Taking the section out of the hosts file; one refused for a lock names the network
    // and the lock's end.
    static Messages ForRemoveSection(const HostsSectionRemoval::Outcome& outcome);
    // Comparing the section with settings.db: the hosts file that could not be read (the
    // disagreements themselves are the check's report, not messages).
    static Messages ForCheck(BlockCheck::Outcome outcome, const std::string& hostsPath);
    // A change of the timetable or a timed block (the command line's): what failed, and a
    // timer that systemctl (Task Scheduler) could not switch.
    static Messages ForSchedule(const ScheduleOutcome& outcome);
    // Switching the guard, and one run of it.
    static Messages ForGuardSwitch(HostsGuard::Switch outcome);
    // The installer's switch of the system's jobs (Windows' tasks).
    static Messages ForJobs(JobSwitch outcome);
    static Messages ForGuardRun(const HostsGuard::RunOutcome& outcome, const std::string& hostsPath);
    // Storing a switch (closing connections): what failed.
    static Messages ForOptionSwitch(const ChangeFailure& failure);
    // Reading a switch: nothing when it was read, else that settings.db could not be.
    static Messages ForOptionRead(bool read);
    // The blocked host names the system's resolver answers otherwise: a warning each.
    static Messages ForResolverCheck(const std::vector<ResolverCheck::Stray>& strays);
    // Switching the browsers option on or off (`on` says which was asked): the
    // confirmation, then each place left alone or not written; and the removal of every
    // trace that remove-section makes (failures only).
    static Messages ForBrowsers(const BrowserPolicyChange::Outcome& outcome, bool on);
    static Messages ForBrowsersRemoved(const BrowserPolicyChange::Outcome& outcome);
};

}  // namespace hushline
