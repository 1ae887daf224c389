// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/MessageTexts.h"
#include "engine/OutcomeMessages.h"

namespace hushline {
namespace {

using Severity = OutcomeMessages::Severity;
using Audience = OutcomeMessages::Audience;
using Messages = OutcomeMessages::Messages;

const BlockLocks::Lock kLock{"Facebook", 1797442200, "Tue 2026-12-15 17:30"};
const std::string kRefusal =
    "Facebook stays blocked until Tue 2026-12-15 17:30: its block is locked and cannot be lifted before then. "
    "Nothing was changed.";

TEST(LockMessages, NameTheNetworkAndTheEndOfItsLock) {
    EXPECT_EQ(BlockLockedMessage(kLock.network, kLock.untilText), kRefusal);
    EXPECT_EQ(OutcomeMessages::ForBlockChange({BlockOutcome::Result::Locked, {}}, kLock),
              (Messages{{kRefusal, Severity::Warning}}));
    // Where nothing says which network, the message still says what happened.
    EXPECT_EQ(OutcomeMessages::ForBlockChange({BlockOutcome::Result::Locked, {}}),
              (Messages{{"A Social Network stays blocked until the end of its lock: its block is locked and cannot be "
                         "lifted before then. Nothing was changed.",
                         Severity::Warning}}));
    CustomNetworkOutcome custom;
    custom.result = CustomNetworkResult::Locked;
    custom.lock = kLock;
    EXPECT_EQ(OutcomeMessages::ForRemove(custom, "facebook"), (Messages{{kRefusal, Severity::Warning}}));
    EXPECT_EQ(OutcomeMessages::ForUpdate(custom, "facebook"), (Messages{{kRefusal, Severity::Warning}}));
}

struct ScheduleCase {
    const char* label;
    ScheduleOutcome outcome;
    Messages messages;
};

void PrintTo(const ScheduleCase& c, std::ostream* os) { *os << c.label; }

ScheduleOutcome Outcome(ScheduleOutcome::Result result) {
    ScheduleOutcome outcome;
    outcome.result = result;
    outcome.entry.id = 3;
    outcome.lock = kLock;
    return outcome;
}

ScheduleOutcome With(ScheduleOutcome outcome, const std::function<void(ScheduleOutcome&)>& change) {
    change(outcome);
    return outcome;
}

// An outcome that failed as every change can.
ScheduleOutcome Failed(ChangeFailure failure) {
    return With(Outcome(ScheduleOutcome::Result::Failed), [&](ScheduleOutcome& o) { o.failure = failure; });
}

using Result = ScheduleOutcome::Result;

class ScheduleMessages : public ::testing::TestWithParam<ScheduleCase> {};

TEST_P(ScheduleMessages, EveryOutcomeHasItsWords) {
    EXPECT_EQ(OutcomeMessages::ForSchedule(GetParam().outcome), GetParam().messages);
}

// What a timer that could not be switched on is told as.
#ifdef _WIN32
const char* const kTimerNotSwitchedOn = "The timetable's task could not be made: Task Scheduler refused it.";
#else
const char* const kTimerNotSwitchedOn =
    "The timetable's timer (hushline-schedule.timer) could not be switched on: systemctl failed (see its message "
    "above).";
#endif

INSTANTIATE_TEST_SUITE_P(
    Cases, ScheduleMessages,
    ::testing::ValuesIn(std::vector<ScheduleCase>{
        {"Done", Outcome(Result::Done), {}},
        {"NothingDue", Outcome(Result::NothingDue), {}},
        {"UnknownNetworks",
         With(Outcome(Result::UnknownNetwork), [](ScheduleOutcome& o) { o.unknown = {"Nope", "Nah"}; }),
         {{"No Social Network named \"Nope\" is in the list.", Severity::Warning, Audience::CommandLineOnly},
          {"No Social Network named \"Nah\" is in the list.", Severity::Warning, Audience::CommandLineOnly}}},
        {"UnknownEntry", Outcome(Result::UnknownEntry),
         {{"No timetable entry or timed block has the ID 3.", Severity::Warning}}},
        {"NeverEnds", Outcome(Result::NeverEnds),
         {{"Facebook would be locked the whole week round, and such a lock could never end. Nothing was stored.",
           Severity::Warning}}},
        {"EntryLocked", Outcome(Result::EntryLocked),
         {{"Entry 3 is locked and holds Facebook blocked until Tue 2026-12-15 17:30: it cannot be removed before "
           "then. Nothing was changed.",
           Severity::Warning}}},
        {"StoreNotOpened", Failed(ChangeFailure::Store(StoreOutcome::NotOpened)),
         {{kMessageStoreOpenForChange, Severity::Warning}}},
        {"StoreFailed", Failed(ChangeFailure::Store(StoreOutcome::Failed)),
         {{kMessageScheduleStoreFailed, Severity::Warning}}},
        {"RewriteFailed", Failed(ChangeFailure::Rewrite(RewriteOutcome::ReplaceFailed)),
         {{kMessageReplaceFailed, Severity::Error}}},
        {"Busy", Failed(ChangeFailure::Busy()), {{kMessageChangeLocked, Severity::Warning}}},
        {"StoredNotApplied",
         With(Outcome(Result::StoredNotApplied),
              [](ScheduleOutcome& o) { o.failure = ChangeFailure::Rewrite(RewriteOutcome::NotStored); }),
         {{kMessageNotStored, Severity::Warning}}},
        {"TimerNotSwitchedOn", With(Outcome(Result::Done), [](ScheduleOutcome& o) { o.timer = TimerState::EnableFailed; }),
         {{kTimerNotSwitchedOn, Severity::Error}}},
        {"TimerNotSwitchedOff",
         With(Outcome(Result::Done), [](ScheduleOutcome& o) { o.timer = TimerState::DisableFailed; }),
         {{TimerSwitchFailedText(false), Severity::Error}}},
        {"NoSystemdIsNoFailure", With(Outcome(Result::Done), [](ScheduleOutcome& o) { o.timer = TimerState::NoSystemd; }),
         {}},
    }),
    [](const ::testing::TestParamInfo<ScheduleCase>& info) { return std::string(info.param.label); });

TEST(GuardMessages, SayWhatStoppedTheGuard) {
    using Run = HostsGuard::RunOutcome;
    Run run;
    EXPECT_TRUE(OutcomeMessages::ForGuardRun(run, "/etc/hosts").empty());
    run.result = Run::Result::Repaired;
    EXPECT_TRUE(OutcomeMessages::ForGuardRun(run, "/etc/hosts").empty());
    run.result = Run::Result::CheckFailed;
    run.check.outcome = BlockCheck::Outcome::HostsUnreadable;
    EXPECT_EQ(OutcomeMessages::ForGuardRun(run, "/etc/hosts"),
              (Messages{{"The hosts file /etc/hosts could not be read.", Severity::Error}}));
    run = FailedOutcome<Run>(ChangeFailure::Store(StoreOutcome::NotOpened));
    EXPECT_EQ(OutcomeMessages::ForGuardRun(run, "/etc/hosts"), (Messages{{kMessageStoreOpenAtStart, Severity::Warning}}));
    run = FailedOutcome<Run>(ChangeFailure::Busy());
    EXPECT_EQ(OutcomeMessages::ForGuardRun(run, "/etc/hosts"), (Messages{{kMessageChangeLocked, Severity::Warning}}));
    run = FailedOutcome<Run>(ChangeFailure::Rewrite(RewriteOutcome::CopyFailed));
    EXPECT_EQ(OutcomeMessages::ForGuardRun(run, "/etc/hosts"), (Messages{{kMessageCopyFailed, Severity::Error}}));

    EXPECT_TRUE(OutcomeMessages::ForGuardSwitch(HostsGuard::Switch::Done).empty());
    EXPECT_EQ(OutcomeMessages::ForGuardSwitch(HostsGuard::Switch::NoSystemd),
              (Messages{{kMessageGuardNoSystemd, Severity::Warning}}));
    EXPECT_EQ(OutcomeMessages::ForGuardSwitch(HostsGuard::Switch::Failed),
              (Messages{{kMessageGuardSwitchFailed, Severity::Error}}));
}

}  // namespace
}  // namespace hushline
