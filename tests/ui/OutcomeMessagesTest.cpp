// SPDX-License-Identifier: GPL-3.0-or-later
// The one outcome table, walked value by value through both front ends: the window shows
// each message meant for it with the icon of its severity, the command line prints each
// warning and error meant for it and fails exactly when it printed one.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "cli/CliOutput.h"
#include "cli/CommandLine.h"
#include "engine/MessageTexts.h"
#include "engine/OutcomeMessages.h"
#include "engine/outputs/ReportWriter.h"
#include "tests/ui/RecordingMessageOwner.h"
#include "ui/main/WindowMessages.h"

namespace hushline {
namespace {

using Messages = OutcomeMessages::Messages;
using Severity = OutcomeMessages::Severity;
using Audience = OutcomeMessages::Audience;

// Every value of an enumeration whose values run from 0 to `last`.
template <class Enum>
std::vector<Enum> AllUpTo(Enum last) {
    // Counts upwards and casts each number back, so it relies on the enumerators being numbered
    // from 0 without gaps. The bound is inclusive: a last enumerator of value 2 yields 0, 1 and 2.
    // An enumerator added after the one the caller passes is not walked until that call names the
    // new last one.
    std::vector<Enum> values;
    for (int value = 0; value <= static_cast<int>(last); ++value) values.push_back(static_cast<Enum>(value));
    return values;
}

// Every way a change can fail alike, and none.
std::vector<ChangeFailure> EveryFailure() {
    // Starts with the default failure and the busy one, then wraps each store and each rewrite
    // outcome in turn, beginning at value 0 of both. With m store and n rewrite outcomes the list
    // has 2 + m + n entries, and every loop that crosses it grows by that factor.
    std::vector<ChangeFailure> all = {ChangeFailure(), ChangeFailure::Busy()};
    for (StoreOutcome s : AllUpTo(StoreOutcome::Full)) all.push_back(ChangeFailure::Store(s));
    for (RewriteOutcome r : AllUpTo(RewriteOutcome::NotStored)) all.push_back(ChangeFailure::Rewrite(r));
    return all;
}

// Joins the numbers of kind, store and rewrite with dots, so kind 1, store 2, rewrite 0 reads
// "1.2.0". The text serves only as a label in test output; no expectation compares it, so
// renumbering an enumeration changes the labels and nothing else.
std::string Named(const ChangeFailure& failure) {
    return std::to_string(static_cast<int>(failure.kind)) + "." + std::to_string(static_cast<int>(failure.store)) +
           "." + std::to_string(static_cast<int>(failure.rewrite));
}

// Pairs the messages of one outcome with a label, which is what tells a failing outcome from the
// others, since they all run through one test body.
struct Walked {
    std::string what;
    Messages messages;
};

// Calls the table for every family of outcomes and collects the answers in one list. Results are
// crossed with failures without asking whether the two belong together, so the table has to cope
// with odd pairs too. A new family of outcomes needs its own loop here to reach the walk.
std::vector<Walked> EveryOutcome() {
    std::vector<Walked> all;
    for (LoadOutcome o : AllUpTo(LoadOutcome::FolderOpenToOthers))
        all.push_back({"load " + std::to_string(static_cast<int>(o)), OutcomeMessages::ForLoad(o, "/srv/shared")});
    for (bool accepted : {true, false})
        all.push_back({std::string("login ") + (accepted ? "accepted" : "refused"), OutcomeMessages::ForLogin(accepted)});
    for (BlockOutcome::Result r : AllUpTo(BlockOutcome::Result::Failed)) {
        // Each pair of result and failure is asked about twice, once as a block change and once as
        // a reapply, because the table answers the two separately.
        for (const ChangeFailure& f : EveryFailure()) {
            const BlockOutcome o{r, f};
            const std::string n = std::to_string(static_cast<int>(r)) + "/" + Named(f);
            all.push_back({"block " + n, OutcomeMessages::ForBlockChange(o)});
            all.push_back({"reapply " + n, OutcomeMessages::ForReapply(o)});
        }
    }
    // The three actions on a custom network share one outcome type. Update and remove also take
    // the network's name, for which any fixed text will do here, while add takes only the outcome.
    for (CustomNetworkResult r : AllUpTo(CustomNetworkResult::Failed)) {
        for (const ChangeFailure& f : EveryFailure()) {
            CustomNetworkOutcome o;
            o.result = r;
            o.failure = f;
            const std::string n = std::to_string(static_cast<int>(r)) + "/" + Named(f);
            all.push_back({"add " + n, OutcomeMessages::ForAdd(o)});
            all.push_back({"update " + n, OutcomeMessages::ForUpdate(o, "Forum")});
            all.push_back({"remove " + n, OutcomeMessages::ForRemove(o, "Forum")});
        }
    }
    for (PasswordChange::Result r : AllUpTo(PasswordChange::Result::Failed)) {
        for (const ChangeFailure& f : EveryFailure()) {
            all.push_back({"password " + std::to_string(static_cast<int>(r)) + "/" + Named(f),
                           OutcomeMessages::ForPassword({r, f})});
        }
    }
    // The formats are passed as plain ints and listed by hand, not through AllUpTo, so a new
    // format has to be added to this list to be walked.
    for (int format : {ReportWriter::Html, ReportWriter::Csv, ReportWriter::Xml, ReportWriter::Json}) {
        all.push_back({"report " + std::to_string(format), OutcomeMessages::ForReportFailed(format)});
        for (ReportWriter::Outcome o : AllUpTo(ReportWriter::Outcome::Failed))
            all.push_back({"saved report " + std::to_string(format) + "/" + std::to_string(static_cast<int>(o)),
                           OutcomeMessages::ForReport(o, format)});
    }
    // The middle member is the lock that refused the removal. It is left empty for every result,
    // so a refusal is walked here without a lock to name; the row with a lock stands in
    // TheRulesOfTheTable.
    for (HostsSectionRemoval::Result r : AllUpTo(HostsSectionRemoval::Result::Failed))
        for (const ChangeFailure& f : EveryFailure())
            all.push_back({"remove-section " + std::to_string(static_cast<int>(r)) + "/" + Named(f),
                           OutcomeMessages::ForRemoveSection({r, std::nullopt, f})});
    for (BlockCheck::Outcome o : AllUpTo(BlockCheck::Outcome::HostsUnreadable))
        all.push_back({"check " + std::to_string(static_cast<int>(o)), OutcomeMessages::ForCheck(o, "/etc/hosts")});
    // Three nested loops give one entry for each combination of result, timer state and failure,
    // and the label carries all three in that order.
    for (ScheduleOutcome::Result r : AllUpTo(ScheduleOutcome::Result::StoredNotApplied)) {
        for (TimerState t : AllUpTo(TimerState::DisableFailed)) {
            for (const ChangeFailure& f : EveryFailure()) {
                ScheduleOutcome o;
                o.result = r;
                o.timer = t;
                o.failure = f;
                // Set for every result, not just those that concern unknown names, so that a
                // message which lists them has one to list.
                o.unknown = {"Nope"};
                all.push_back({"schedule " + std::to_string(static_cast<int>(r)) + "/" +
                                   std::to_string(static_cast<int>(t)) + "/" + Named(f),
                               OutcomeMessages::ForSchedule(o)});
            }
        }
    }
    for (HostsGuard::Switch o : AllUpTo(HostsGuard::Switch::Unmanaged))
        all.push_back({"guard switch " + std::to_string(static_cast<int>(o)), OutcomeMessages::ForGuardSwitch(o)});
    for (JobSwitch o : AllUpTo(JobSwitch::Unmanaged))
        all.push_back({"jobs " + std::to_string(static_cast<int>(o)), OutcomeMessages::ForJobs(o)});
    for (HostsGuard::RunOutcome::Result r : AllUpTo(HostsGuard::RunOutcome::Result::Failed)) {
        for (const ChangeFailure& f : EveryFailure()) {
            HostsGuard::RunOutcome o;
            o.result = r;
            o.failure = f;
            // Held at one value, so the guard run is walked by result and failure only. The check
            // outcomes are walked one by one through ForCheck above.
            o.check.outcome = BlockCheck::Outcome::HostsNotFound;
            all.push_back({"guard run " + std::to_string(static_cast<int>(r)) + "/" + Named(f),
                           OutcomeMessages::ForGuardRun(o, "/etc/hosts")});
        }
    }
    // An option switch has no result of its own: the failure is all the table is given, and the
    // default one at the head of EveryFailure stands for no failure.
    for (const ChangeFailure& f : EveryFailure())
        all.push_back({"option switch " + Named(f), OutcomeMessages::ForOptionSwitch(f)});
    for (bool read : {true, false})
        all.push_back({std::string("option read ") + (read ? "read" : "failed"), OutcomeMessages::ForOptionRead(read)});
    for (ReadOutcome o : AllUpTo(ReadOutcome::Unreadable))
        all.push_back({"read " + std::to_string(static_cast<int>(o)), OutcomeMessages::ForRead(o)});
    // The three strays differ in their addresses and in the final flag: an answer with an address,
    // no answer, and an answer that held no address. Parse is dereferenced at once, so the literal
    // has to stay a valid address.
    ResolverCheck::Stray answered{"www.facebook.com", {*IpAddress::Parse("192.0.2.10")}, true};
    ResolverCheck::Stray unanswered{"m.facebook.com", {}, false};
    ResolverCheck::Stray noAddress{"facebook.com", {}, true};
    // An empty list of strays is how agreement is expressed.
    all.push_back({"resolver agrees", OutcomeMessages::ForResolverCheck({})});
    all.push_back({"resolver strays", OutcomeMessages::ForResolverCheck({answered, unanswered, noAddress})});
    for (BrowserPolicyChange::Outcome::Result r : AllUpTo(BrowserPolicyChange::Outcome::Result::Failed)) {
        for (const ChangeFailure& f : EveryFailure()) {
            // Each pair of result and failure adds four entries: switched on, switched off and
            // removed, all with places filled in, and then switched on with none.
            BrowserPolicyChange::Outcome o;
            o.result = r;
            o.failure = f;
            o.places.unreadable = {"/etc/firefox/policies/policies.json"};
            o.places.failed = {"/etc/opt/edge/policies/managed/hushline.json"};
            o.places.leftOut = 3;
            const std::string n = std::to_string(static_cast<int>(r)) + "/" + Named(f);
            for (bool on : {true, false})
                all.push_back({"browsers " + n + (on ? " on" : " off"), OutcomeMessages::ForBrowsers(o, on)});
            all.push_back({"browsers removed " + n, OutcomeMessages::ForBrowsersRemoved(o)});
            // The same result and failure once more with places left empty, so the table is also
            // asked when it has no file to name.
            all.push_back({"browsers done " + n, OutcomeMessages::ForBrowsers({r, f, {}, std::nullopt}, true)});
        }
    }
    return all;
}

// States the mapping from severity to icon a second time, independently of the window's code, so a
// change on either side alone makes the walk fail.
MessageIcon IconFor(Severity severity) {
    switch (severity) {
        case Severity::Information: return MessageIcon::Information;
        case Severity::Warning: return MessageIcon::Warning;
        case Severity::Error: return MessageIcon::Error;
    }
    // Reached only by a value that is none of the enumerators. Without it, such a value would run
    // off the end of a function that must return something, which is undefined behaviour.
    return MessageIcon::Error;
}

TEST(OutcomeMessages, EveryOutcomeReachesBothFrontEndsAsTheTableSays) {
    // The expectations are computed from the messages themselves, so this test checks who is shown
    // what and how, not whether the table chose the right message. That choice is checked by the
    // two tests below.
    for (const Walked& walked : EveryOutcome()) {
        // Adds the label to any failure reported until the end of this iteration, including those
        // in the inner loop.
        SCOPED_TRACE(walked.what);
        std::vector<test::RecordingMessageOwner::Message> windowExpected;
        std::string cliExpected;
        for (const OutcomeMessages::Message& message : walked.messages) {
            EXPECT_FALSE(message.text.empty());
            // The two conditions are independent, so one message can be expected on both sides. A
            // warning for the command line only leaves windowExpected empty, adds its text and a
            // newline to cliExpected, and so calls for kExitFailure.
            if (message.audience != Audience::CommandLineOnly)
                windowExpected.push_back({message.text, IconFor(message.severity), MessageButtons::Ok});
            if (message.audience != Audience::WindowOnly && message.severity != Severity::Information)
                cliExpected += message.text + "\n";
        }

        test::RecordingMessageOwner window;
        ui::WindowMessages::Show(window, walked.messages);
        // Fatal where the other checks are not, because the loop below indexes both lists by the
        // same number. A difference in size ends the whole test, leaving the later outcomes
        // unwalked.
        ASSERT_EQ(window.messages.size(), windowExpected.size());
        for (std::size_t i = 0; i < windowExpected.size(); ++i) {
            EXPECT_EQ(window.messages[i].text, windowExpected[i].text);
            EXPECT_EQ(window.messages[i].icon, windowExpected[i].icon);
            EXPECT_EQ(window.messages[i].buttons, MessageButtons::Ok);
        }

        std::ostringstream err;
        const int status = CliOutput::Say(walked.messages, err);
        EXPECT_EQ(err.str(), cliExpected);
        // Every expected message adds at least its newline, so cliExpected is empty exactly when
        // nothing was to be printed. An outcome with only information messages therefore counts as
        // success.
        EXPECT_EQ(status, cliExpected.empty() ? kExitSuccess : kExitFailure);
    }
}

// The rules the table holds, one row each.
TEST(OutcomeMessages, TheRulesOfTheTable) {
    CustomNetworkOutcome busy;
    busy.result = CustomNetworkResult::Failed;
    busy.failure = ChangeFailure::Busy();
    // Copied from busy to keep the result Failed, so the rows that use the two differ in the
    // failure alone: the busy one expects a single warning, the store failure can be followed by
    // the action's own error.
    CustomNetworkOutcome failed = busy;
    failed.failure = ChangeFailure::Store(StoreOutcome::Failed);
    CustomNetworkOutcome unknown;
    unknown.result = CustomNetworkResult::UnknownNetwork;
    // A row compares two message lists. The expected one is either written out, or taken from
    // another entry of the table where the rule is that two outcomes are told alike, which keeps
    // the row valid if the wording changes. A written message without an audience takes the
    // default.
    const struct {
        const char* rule;
        Messages messages;
        Messages expected;
    } cases[] = {
        {"settings.db unreadable after the start is told as at the start",
         OutcomeMessages::ForRead(ReadOutcome::Unreadable), OutcomeMessages::ForLoad(LoadOutcome::OpenFailed)},
        {"a settings file that held nothing to read starts as quietly as a new one",
         OutcomeMessages::ForLoad(LoadOutcome::NothingRead), OutcomeMessages::ForLoad(LoadOutcome::Loaded)},
        {"a written block change is confirmed", OutcomeMessages::ForBlockChange(BlockOutcome()),
         {{kMessageBlockSuccess, Severity::Information}}},
        {"a rewrite after the Settings window is not", OutcomeMessages::ForReapply(BlockOutcome()), {}},
        {"statuses that were not stored warn",
         OutcomeMessages::ForBlockChange(BlockOutcome::Of(RewriteOutcome::NotStored)),
         {{kMessageNotStored, Severity::Warning}}},
        {"a block change another change kept waiting is told the lock, as every change is",
         OutcomeMessages::ForBlockChange(FailedOutcome<BlockOutcome>(ChangeFailure::Busy())),
         OutcomeMessages::ForOptionSwitch(ChangeFailure::Busy())},
        {"a refusal for the lock has no second message", OutcomeMessages::ForAdd(busy),
         {{kMessageChangeLocked, Severity::Warning}}},
        {"a store failure names the store, then the action", OutcomeMessages::ForUpdate(failed, "Forum"),
         {{kMessageStoreUpdateFailed, Severity::Warning}, {kMessageUpdateFailed, Severity::Error}}},
        {"a removal that fails has only the store's message", OutcomeMessages::ForRemove(failed, "Forum"),
         {{kMessageStoreDeleteFailed, Severity::Warning}}},
        {"only the command line names a network that is not there", OutcomeMessages::ForRemove(unknown, "Forum"),
         {{UnknownCustomNetworkText("Forum"), Severity::Warning, Audience::CommandLineOnly}}},
        {"a saved password is confirmed",
         OutcomeMessages::ForPassword({PasswordChange::Result::Saved, ChangeFailure()}),
         {{kMessagePasswordSaved, Severity::Information}}},
        {"a wrong login password warns", OutcomeMessages::ForLogin(false), {{kMessageWrongPassword, Severity::Warning}}},
        {"a written report says nothing", OutcomeMessages::ForReport(ReportWriter::Outcome::Written, ReportWriter::Csv),
         {}},
        {"a report that is no file has one message, whatever the format",
         OutcomeMessages::ForReport(ReportWriter::Outcome::NotAFile, ReportWriter::Xml),
         {{kMessageReportNotAFile, Severity::Error}}},
        {"a report that failed has its format's message",
         OutcomeMessages::ForReport(ReportWriter::Outcome::Failed, ReportWriter::Json),
         {{kMessageJsonReportFailed, Severity::Error}}},
        {"an unblock a lock refuses names the network and its end, to both front ends",
         OutcomeMessages::ForBlockChange({BlockOutcome::Result::Locked, {}},
                                         BlockLocks::Lock{"Facebook", 0, "Tue 2026-12-15 17:30"}),
         {{BlockLockedMessage("Facebook", "Tue 2026-12-15 17:30"), Severity::Warning}}},
        {"a removal of the section a lock refuses says it as an unblock does",
         OutcomeMessages::ForRemoveSection({HostsSectionRemoval::Result::Locked,
                                            BlockLocks::Lock{"Twitter", 0, "Tue 2026-12-15 19:30"}, {}}),
         {{BlockLockedMessage("Twitter", "Tue 2026-12-15 19:30"), Severity::Warning}}},
    };
    // Not fatal, so one run reports every broken rule, each by its text.
    for (const auto& c : cases) EXPECT_EQ(c.messages, c.expected) << c.rule;
}

// A change that another kept waiting changed nothing, whatever it was: every action says
// so in the same one warning, and nothing of its own after it.
TEST(OutcomeMessages, EveryChangeKeptWaitingSaysTheSame) {
    const ChangeFailure busy = ChangeFailure::Busy();
    const Messages locked = {{kMessageChangeLocked, Severity::Warning}};
    // Built apart from the other rows because it needs a further member: with an unknown name
    // present as well, the row shows that the lock's warning still stands alone.
    ScheduleOutcome schedule = FailedOutcome<ScheduleOutcome>(busy);
    schedule.unknown = {"Nope"};
    // An action that can be kept waiting needs a row here. Switching browsers on and off are two
    // rows, since the table is told the direction and could answer them differently.
    const struct {
        const char* action;
        Messages messages;
    } cases[] = {
        {"block", OutcomeMessages::ForBlockChange(FailedOutcome<BlockOutcome>(busy))},
        {"reapply", OutcomeMessages::ForReapply(FailedOutcome<BlockOutcome>(busy))},
        {"add", OutcomeMessages::ForAdd(FailedOutcome<CustomNetworkOutcome>(busy))},
        {"update", OutcomeMessages::ForUpdate(FailedOutcome<CustomNetworkOutcome>(busy), "Forum")},
        {"remove", OutcomeMessages::ForRemove(FailedOutcome<CustomNetworkOutcome>(busy), "Forum")},
        {"password", OutcomeMessages::ForPassword(FailedOutcome<PasswordChange::Outcome>(busy))},
        {"remove-section", OutcomeMessages::ForRemoveSection(FailedOutcome<HostsSectionRemoval::Outcome>(busy))},
        {"schedule", OutcomeMessages::ForSchedule(schedule)},
        {"guard run", OutcomeMessages::ForGuardRun(FailedOutcome<HostsGuard::RunOutcome>(busy), "/etc/hosts")},
        {"option switch", OutcomeMessages::ForOptionSwitch(busy)},
        {"browsers on", OutcomeMessages::ForBrowsers(FailedOutcome<BrowserPolicyChange::Outcome>(busy), true)},
        {"browsers off", OutcomeMessages::ForBrowsers(FailedOutcome<BrowserPolicyChange::Outcome>(busy), false)},
        {"browsers removed", OutcomeMessages::ForBrowsersRemoved(FailedOutcome<BrowserPolicyChange::Outcome>(busy))},
    };
    for (const auto& c : cases) EXPECT_EQ(c.messages, locked) << c.action;
}

}  // namespace
}  // namespace hushline
