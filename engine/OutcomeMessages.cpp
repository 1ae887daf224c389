// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/OutcomeMessages.h"

#include <functional>

#include "engine/MessageTexts.h"
#include "engine/outputs/ReportWriter.h"

namespace hushline {

namespace {

using Messages = OutcomeMessages::Messages;
using Severity = OutcomeMessages::Severity;
using Audience = OutcomeMessages::Audience;
using Message = OutcomeMessages::Message;

// A lock's refusal, naming the network and the lock's end where they are known.
Message Refusal(const std::optional<BlockLocks::Lock>& lock) {
    if (!lock) return {BlockLockedMessage(kMessageBlockLockedSomeNetwork, kMessageBlockLockedSomeTime), Severity::Warning};
    return {BlockLockedMessage(lock->network, lock->untilText), Severity::Warning};
}

// A rewrite that did not happen, or whose statuses were not stored.
Messages RewriteFailure(RewriteOutcome outcome) {
    switch (outcome) {
        case RewriteOutcome::Written: return {};
        case RewriteOutcome::HostsNotFound: return {{kMessageHostsNotFound, Severity::Error}};
        case RewriteOutcome::CopyFailed: return {{kMessageCopyFailed, Severity::Error}};
        case RewriteOutcome::ReplaceFailed: return {{kMessageReplaceFailed, Severity::Error}};
        case RewriteOutcome::NotStored: return {{kMessageNotStored, Severity::Warning}};
    }
    return {};
}

// settings.db's own warning for a refused change; nothing for a full list, which the
// action's own message covers.
Messages StoreRefusal(StoreOutcome outcome, const char* failed) {
    switch (outcome) {
        case StoreOutcome::NotFound: return {{kMessageStoreNotFound, Severity::Warning}};
        case StoreOutcome::NotOpened: return {{kMessageStoreOpenForChange, Severity::Warning}};
        case StoreOutcome::Failed: return {{failed, Severity::Warning}};
        case StoreOutcome::Saved:
        case StoreOutcome::Full: break;
    }
    return {};
}

// How an action tells that settings.db refused it: the texts differ from action to action.
using StoreRefusalTexts = std::function<Messages(StoreOutcome)>;

// The failures every change shares, told alike for all: the lock another change kept,
// settings.db's refusal in the action's own words, the rewrite's failure.
Messages ChangeFailureMessages(const ChangeFailure& failure, const StoreRefusalTexts& storeRefusal) {
    switch (failure.kind) {
        case ChangeFailure::Kind::None: return {};
        case ChangeFailure::Kind::Busy: return {{kMessageChangeLocked, Severity::Warning}};
        case ChangeFailure::Kind::StoreFailed: return storeRefusal(failure.store);
        case ChangeFailure::Kind::RewriteFailed: return RewriteFailure(failure.rewrite);
    }
    return {};
}

// For the changes that store nothing but the statuses the rewrite stores (and report
// through it): settings.db's general warning.
Messages StatusStoreRefusal(StoreOutcome outcome) { return StoreRefusal(outcome, kMessageStoreOpenForChange); }

// The messages of a block change or a rewrite after custom networks changed, but for the
// confirmation.
Messages BlockFailure(const BlockOutcome& outcome, const std::optional<BlockLocks::Lock>& refusal) {
    switch (outcome.result) {
        case BlockOutcome::Result::Written: return {};
        case BlockOutcome::Result::Locked: return {Refusal(refusal)};
        case BlockOutcome::Result::Failed: return ChangeFailureMessages(outcome.failure, StatusStoreRefusal);
    }
    return {};
}

// A refused add, update or remove: the typed values first; then what settings.db said,
// followed by the action's own error. The window never names a network the user did not
// see; the command line names the one it was given.
Messages CustomRefusal(const CustomNetworkOutcome& outcome, const std::string& name, const char* storeFailed,
                       const char* actionFailed) {
    switch (outcome.result) {
        case CustomNetworkResult::Done: return {};
        case CustomNetworkResult::Incomplete: return {{kMessageIncomplete, Severity::Warning}};
        case CustomNetworkResult::NameTooLong: return {{kMessageNameTooLong, Severity::Warning}};
        case CustomNetworkResult::ControlInName: return {{kMessageNameControlCharacter, Severity::Warning}};
        case CustomNetworkResult::InvalidList: return {{kMessageInvalidList, Severity::Warning}};
        case CustomNetworkResult::NameTaken: return {{kMessageNameTaken, Severity::Warning}};
        case CustomNetworkResult::UnknownNetwork:
            return {{UnknownCustomNetworkText(name), Severity::Warning, Audience::CommandLineOnly}};
        case CustomNetworkResult::Locked: return {Refusal(outcome.lock)};
        case CustomNetworkResult::Failed: break;
    }
    // A change refused for the lock failed at nothing: the action's error follows only
    // what settings.db said.
    return ChangeFailureMessages(outcome.failure, [&](StoreOutcome store) {
        Messages messages = StoreRefusal(store, storeFailed);
        if (actionFailed != nullptr) messages.push_back({actionFailed, Severity::Error});
        return messages;
    });
}

}  // namespace

Messages OutcomeMessages::ForLoad(LoadOutcome outcome, const std::string& openToOthers) {
    switch (outcome) {
        // A file that holds no settings starts the defaults as quietly as a new one.
        case LoadOutcome::Loaded:
        case LoadOutcome::NothingRead:
        case LoadOutcome::Created: return {};
        case LoadOutcome::CreateFailed: return {{kMessageStoreCreateFailed, Severity::Warning}};
        case LoadOutcome::OpenFailed: return {{kMessageStoreOpenAtStart, Severity::Warning}};
        case LoadOutcome::FolderOpenToOthers: return {{StoreOpenToOthersText(openToOthers), Severity::Error}};
    }
    return {};
}

Messages OutcomeMessages::ForRead(ReadOutcome outcome) {
    if (outcome == ReadOutcome::Read) return {};
    return {{kMessageStoreOpenAtStart, Severity::Warning}};
}

Messages OutcomeMessages::ForLogin(bool accepted) {
    if (accepted) return {};
    return {{kMessageWrongPassword, Severity::Warning}};
}

Messages OutcomeMessages::ForBlockChange(const BlockOutcome& outcome, const std::optional<BlockLocks::Lock>& refusal) {
    if (outcome.result == BlockOutcome::Result::Written) return {{kMessageBlockSuccess, Severity::Information}};
    return BlockFailure(outcome, refusal);
}

Messages OutcomeMessages::ForReapply(const BlockOutcome& outcome) { return BlockFailure(outcome, std::nullopt); }

Messages OutcomeMessages::ForAdd(const CustomNetworkOutcome& outcome) {
    return CustomRefusal(outcome, outcome.name, kMessageStoreAddFailed, kMessageAddFailed);
}

Messages OutcomeMessages::ForUpdate(const CustomNetworkOutcome& outcome, const std::string& name) {
    return CustomRefusal(outcome, name, kMessageStoreUpdateFailed, kMessageUpdateFailed);
}

Messages OutcomeMessages::ForRemove(const CustomNetworkOutcome& outcome, const std::string& name) {
    return CustomRefusal(outcome, name, kMessageStoreDeleteFailed, nullptr);
}

Messages OutcomeMessages::ForPassword(const PasswordChange::Outcome& outcome) {
    switch (outcome.result) {
        case PasswordChange::Result::Saved: return {{kMessagePasswordSaved, Severity::Information}};
        case PasswordChange::Result::TooLong: return {{kMessagePasswordTooLong, Severity::Warning}};
        case PasswordChange::Result::Failed: break;
    }
    return ChangeFailureMessages(outcome.failure, [](StoreOutcome store) -> Messages {
        switch (store) {
            case StoreOutcome::NotFound: return {{kMessageStorePasswordNotFound, Severity::Warning}};
            case StoreOutcome::NotOpened: return {{kMessageStorePasswordOpen, Severity::Warning}};
            case StoreOutcome::Saved:
            case StoreOutcome::Failed:
            case StoreOutcome::Full: break;
        }
        return {{kMessagePasswordNotSaved, Severity::Warning}};
    });
}

Messages OutcomeMessages::ForReportFailed(int format) {
    switch (format) {
        case ReportWriter::Html: return {{kMessageHtmlReportFailed, Severity::Error}};
        case ReportWriter::Csv: return {{kMessageCsvReportFailed, Severity::Error}};
        case ReportWriter::Xml: return {{kMessageXmlReportFailed, Severity::Error}};
        default: return {{kMessageJsonReportFailed, Severity::Error}};
    }
}

Messages OutcomeMessages::ForReport(ReportWriter::Outcome outcome, int format) {
    switch (outcome) {
        case ReportWriter::Outcome::Written: return {};
        case ReportWriter::Outcome::NotAFile: return {{kMessageReportNotAFile, Severity::Error}};
        case ReportWriter::Outcome::Failed: break;
    }
    return ForReportFailed(format);
}

Messages OutcomeMessages::ForRemoveSection(const HostsSectionRemoval::Outcome& outcome) {
    using Result = HostsSectionRemoval::Result;
    switch (outcome.result) {
        case Result::Removed:
        case Result::NothingToRemove: return {};
        case Result::Locked: return {Refusal(outcome.lock)};
        case Result::Failed: return ChangeFailureMessages(outcome.failure, StatusStoreRefusal);
    }
    return {};
}

Messages OutcomeMessages::ForCheck(BlockCheck::Outcome outcome, const std::string& hostsPath) {
    switch (outcome) {
        case BlockCheck::Outcome::Agree:
        case BlockCheck::Outcome::Disagree: return {};
        case BlockCheck::Outcome::HostsNotFound: return {{kMessageHostsNotFound, Severity::Error}};
        case BlockCheck::Outcome::HostsUnreadable: return {{HostsUnreadableText(hostsPath), Severity::Error}};
    }
    return {};
}

Messages OutcomeMessages::ForSchedule(const ScheduleOutcome& outcome) {
    using Result = ScheduleOutcome::Result;
    Messages messages;
    switch (outcome.result) {
        case Result::Done:
        case Result::NothingDue: break;
        case Result::UnknownNetwork:
            for (const std::string& name : outcome.unknown)
                messages.push_back({UnknownNetworkText(name), Severity::Warning, Audience::CommandLineOnly});
            break;
        case Result::UnknownEntry:
            messages.push_back({UnknownScheduleEntryText(outcome.entry.id), Severity::Warning});
            break;
        case Result::NeverEnds:
            messages.push_back(
                {LockNeverEndsText(outcome.lock ? outcome.lock->network : kMessageBlockLockedSomeNetwork),
                 Severity::Warning});
            break;
        case Result::EntryLocked:
            messages.push_back({EntryLockedText(outcome.entry.id, outcome.lock ? outcome.lock->network : std::string(),
                                                outcome.lock ? outcome.lock->untilText : kMessageBlockLockedSomeTime),
                                Severity::Warning});
            break;
        case Result::Failed:
        case Result::StoredNotApplied:
            messages = ChangeFailureMessages(
                outcome.failure, [](StoreOutcome store) { return StoreRefusal(store, kMessageScheduleStoreFailed); });
            break;
    }
    if (outcome.timer == TimerState::EnableFailed || outcome.timer == TimerState::DisableFailed)
        messages.push_back({TimerSwitchFailedText(outcome.timer == TimerState::EnableFailed), Severity::Error});
    return messages;
}

Messages OutcomeMessages::ForGuardSwitch(HostsGuard::Switch outcome) {
    switch (outcome) {
        case HostsGuard::Switch::Done:
        case HostsGuard::Switch::Unmanaged: return {};
        case HostsGuard::Switch::NoSystemd: return {{kMessageGuardNoSystemd, Severity::Warning}};
        case HostsGuard::Switch::Failed: return {{kMessageGuardSwitchFailed, Severity::Error}};
    }
    return {};
}

Messages OutcomeMessages::ForJobs(JobSwitch outcome) {
    switch (outcome) {
        case JobSwitch::Done: return {};
        case JobSwitch::NotRunning: return {{kMessageJobsNotRunning, Severity::Warning}};
        case JobSwitch::Failed: return {{kMessageJobsFailed, Severity::Error}};
        case JobSwitch::Unmanaged: return {{kMessageJobsUnmanaged, Severity::Error}};
    }
    return {};
}

Messages OutcomeMessages::ForGuardRun(const HostsGuard::RunOutcome& outcome, const std::string& hostsPath) {
    using Result = HostsGuard::RunOutcome::Result;
    switch (outcome.result) {
        case Result::Agreed:
        case Result::Repaired: return {};
        case Result::CheckFailed: return ForCheck(outcome.check.outcome, hostsPath);
        // Nothing was to be stored: settings.db could not be read.
        case Result::Failed:
            return ChangeFailureMessages(outcome.failure, [](StoreOutcome) -> Messages {
                return {{kMessageStoreOpenAtStart, Severity::Warning}};
            });
    }
    return {};
}

Messages OutcomeMessages::ForOptionSwitch(const ChangeFailure& failure) {
    return ChangeFailureMessages(failure,
                                 [](StoreOutcome store) { return StoreRefusal(store, kMessageOptionStoreFailed); });
}

Messages OutcomeMessages::ForOptionRead(bool read) { return ForRead(read ? ReadOutcome::Read : ReadOutcome::Unreadable); }

Messages OutcomeMessages::ForResolverCheck(const std::vector<ResolverCheck::Stray>& strays) {
    Messages messages;
    for (const ResolverCheck::Stray& stray : strays) {
        std::string answer;
        for (const IpAddress& address : stray.addresses) answer += (answer.empty() ? "" : ", ") + address.ToString();
        messages.push_back({ResolverStrayText(stray.host, answer, stray.answered), Severity::Warning});
    }
    return messages;
}

namespace {

// The browsers option is told as not stored however settings.db refused it.
Messages BrowsersStoreRefusal(StoreOutcome) { return {{kMessageBrowsersNotStored, Severity::Error}}; }

Messages PlaceFailures(const BrowserPolicies::Outcome& places) {
    Messages messages;
    for (const std::string& place : places.unreadable)
        messages.push_back({BrowserPolicyUnreadableText(place), Severity::Warning});
    for (const std::string& place : places.failed) messages.push_back({BrowserPolicyFailedText(place), Severity::Error});
    if (places.leftOut > 0) messages.push_back({BrowserEntriesLeftOutText(places.leftOut), Severity::Warning});
    return messages;
}

}  // namespace

Messages OutcomeMessages::ForBrowsers(const BrowserPolicyChange::Outcome& outcome, bool on) {
    using Result = BrowserPolicyChange::Outcome::Result;
    switch (outcome.result) {
        case Result::Done: {
            Messages messages = {{on ? kMessageBrowsersOn : kMessageBrowsersOff, Severity::Information}};
            for (Message& message : PlaceFailures(outcome.places)) messages.push_back(std::move(message));
            return messages;
        }
        case Result::Unmanaged: return {{kMessageBrowsersUnmanaged, Severity::Warning}};
        case Result::Locked: return {Refusal(outcome.lock)};
        case Result::Failed: return ChangeFailureMessages(outcome.failure, BrowsersStoreRefusal);
    }
    return {};
}

Messages OutcomeMessages::ForBrowsersRemoved(const BrowserPolicyChange::Outcome& outcome) {
    using Result = BrowserPolicyChange::Outcome::Result;
    switch (outcome.result) {
        case Result::Done: return PlaceFailures(outcome.places);
        case Result::Unmanaged: return {};
        case Result::Locked: return {Refusal(outcome.lock)};
        case Result::Failed: return ChangeFailureMessages(outcome.failure, BrowsersStoreRefusal);
    }
    return {};
}

}  // namespace hushline
