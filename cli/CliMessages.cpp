/*
 * Turns the outcomes of the engine's actions into lists of message texts for the command line. An
 * empty list means there is nothing to tell, which covers success and a timetable run with nothing
 * due. An outcome with a second layer is read from the outside in: its own result first, and the
 * store's or the rewrite's outcome only when the result points there. Texts that several actions
 * share come from the helpers at the top, so a store, lock or rewrite failure reads alike wherever
 * it arises. The functions keep no state and only read the outcome they are given.
 */
#include "cli/CliMessages.h"

#include "engine/MessageTexts.h"
#include "engine/ReportWriter.h"

namespace hushline {

namespace {

// Without a lock to describe, the same sentence is built from general words for the network and
// the time, so the caller need not test `lock` first.
std::string LockedText(const std::optional<BlockLocks::Lock>& lock) {
    if (!lock) return BlockLockedMessage(kMessageBlockLockedSomeNetwork, kMessageBlockLockedSomeTime);
    return BlockLockedMessage(lock->network, lock->untilText);
}

// The store's own text for a change that it refused; nothing for a full list, which the
// caller's own text covers.
std::vector<std::string> StoreTexts(StoreOutcome outcome, const char* failed) {
    // `failed` is used for Failed alone, because only that text depends on the action; the others
    // are the same for each caller. Saved and Full leave the switch and give an empty list.
    switch (outcome) {
        case StoreOutcome::NotFound: return {kMessageStoreNotFound};
        case StoreOutcome::NotOpened: return {kMessageStoreOpenForChange};
        case StoreOutcome::Failed: return {failed};
        case StoreOutcome::Busy: return {kMessageChangeLocked};
        case StoreOutcome::Saved:
        case StoreOutcome::Full: break;
    }
    return {};
}

// The texts of a refused add or update: the typed values first, then what settings.db said
// followed by the action's own text.
std::vector<std::string> ChangeTexts(const CustomNetworkOutcome& outcome, const std::string& unknown,
                                     const char* storeFailed, const char* actionFailed) {
    // Each result but StoreFailed has its whole text here. StoreFailed leaves the switch because
    // its texts depend on outcome.store.
    switch (outcome.result) {
        case CustomNetworkResult::Done: return {};
        case CustomNetworkResult::Incomplete: return {kMessageIncomplete};
        case CustomNetworkResult::NameTooLong: return {kMessageNameTooLong};
        case CustomNetworkResult::InvalidList: return {kMessageInvalidList};
        case CustomNetworkResult::NameTaken: return {kMessageNameTaken};
        case CustomNetworkResult::UnknownNetwork: return {unknown};
        case CustomNetworkResult::Locked: return {LockedText(outcome.lock)};
        case CustomNetworkResult::StoreFailed: break;
    }
    // For a Full store this list is empty, so an add then tells only `actionFailed`. For Failed it
    // holds `storeFailed`, and `actionFailed` follows as the second text.
    std::vector<std::string> texts = StoreTexts(outcome.store, storeFailed);
    // A change refused for the lock failed at nothing: no second text.
    if (actionFailed != nullptr && outcome.store != StoreOutcome::Busy) texts.emplace_back(actionFailed);
    return texts;
}

}  // namespace

// `refusal` is read only for Locked; with the default nullopt that text falls back to LockedText's
// general words.
std::vector<std::string> CliMessages::For(RewriteOutcome outcome, const std::optional<BlockLocks::Lock>& refusal) {
    switch (outcome) {
        case RewriteOutcome::Written: return {};
        case RewriteOutcome::HostsNotFound: return {kMessageHostsNotFound};
        case RewriteOutcome::CopyFailed: return {kMessageCopyFailed};
        case RewriteOutcome::OpenFailed: return {kMessageOpenFailed};
        case RewriteOutcome::ReplaceFailed: return {kMessageReplaceFailed};
        case RewriteOutcome::NotStored: return {kMessageNotStored};
        case RewriteOutcome::Busy: return {kMessageChangeLocked};
        case RewriteOutcome::Locked: return {LockedText(refusal)};
    }
    // The switch has no default, so a compiler that warns about unhandled enumerators can point
    // out a new one. Until it gets a case, it would end here and be silent.
    return {};
}

std::vector<std::string> CliMessages::For(SettingsStore::LoadOutcome outcome) {
    switch (outcome) {
        case SettingsStore::LoadOutcome::Loaded:
        case SettingsStore::LoadOutcome::Created: return {};
        case SettingsStore::LoadOutcome::CreateFailed: return {kMessageStoreCreateFailed};
        case SettingsStore::LoadOutcome::OpenFailed: return {kMessageStoreOpenAtStart};
    }
    return {};
}

std::vector<std::string> CliMessages::ForAdd(const CustomNetworkOutcome& outcome) {
    return ChangeTexts(outcome, std::string(), kMessageStoreAddFailed, kMessageAddFailed);
}

std::vector<std::string> CliMessages::ForUpdate(const CustomNetworkOutcome& outcome, const std::string& oldName) {
    return ChangeTexts(outcome, UnknownCustomNetwork(oldName), kMessageStoreUpdateFailed, kMessageUpdateFailed);
}

// The null action text means that ChangeTexts adds no second text: a failed delete is told by the
// store's text alone.
std::vector<std::string> CliMessages::ForRemove(const CustomNetworkOutcome& outcome, const std::string& name) {
    return ChangeTexts(outcome, UnknownCustomNetwork(name), kMessageStoreDeleteFailed, nullptr);
}

// Two steps: the result settles Saved and TooLong, and only StoreFailed goes on to the store's
// outcome, where each value without a case of its own gets the general "not saved" text.
std::vector<std::string> CliMessages::For(const PasswordChange::Outcome& outcome) {
    switch (outcome.result) {
        case PasswordChange::Result::Saved: return {};
        case PasswordChange::Result::TooLong: return {kMessagePasswordTooLong};
        case PasswordChange::Result::StoreFailed: break;
    }
    switch (outcome.store) {
        case StoreOutcome::Busy: return {kMessageChangeLocked};
        case StoreOutcome::NotFound: return {kMessageStorePasswordNotFound};
        case StoreOutcome::NotOpened: return {kMessageStorePasswordOpen};
        default: return {kMessagePasswordNotSaved};
    }
}

std::vector<std::string> CliMessages::For(const ScheduleOutcome& outcome) {
    using Result = ScheduleOutcome::Result;
    switch (outcome.result) {
        case Result::Done:
        case Result::NothingDue: return {};
        case Result::UnknownNetwork: {
            // One text per unknown name, in the order of outcome.unknown, so a command with two
            // mistyped names reports both at once.
            std::vector<std::string> texts;
            for (const std::string& name : outcome.unknown) texts.push_back(UnknownNetwork(name));
            return texts;
        }
        case Result::UnknownEntry:
            return {"No timetable entry or timed block has the ID " + std::to_string(outcome.entry.id) + "."};
        case Result::NeverEnds:
            // `lock` is optional, so it is tested before its network is read; a general subject
            // keeps the sentence whole without it.
            return {(outcome.lock ? outcome.lock->network : std::string("A Social Network")) +
                    " would be locked the whole week round, and such a lock could never end. Nothing was stored."};
        case Result::EntryLocked:
            return {"Entry " + std::to_string(outcome.entry.id) + " is locked and holds " +
                    (outcome.lock ? outcome.lock->network : std::string()) + " blocked until " +
                    (outcome.lock ? outcome.lock->untilText : std::string(kMessageBlockLockedSomeTime)) +
                    ": it cannot be removed before then. Nothing was changed."};
        case Result::StoreFailed: return StoreTexts(outcome.store, kScheduleStoreFailed);
        // No refusal is passed on, so a rewrite that ended as Locked would be told without the
        // network's name or time.
        case Result::RewriteFailed: return For(outcome.rewrite);
        case Result::Busy: return {kMessageChangeLocked};
    }
    return {};
}

std::vector<std::string> CliMessages::For(const HostsGuard::RunOutcome& outcome, const std::string& hostsPath) {
    using Result = HostsGuard::RunOutcome::Result;
    switch (outcome.result) {
        case Result::Agreed:
        case Result::Repaired: return {};
        case Result::CheckFailed:
            // A missing hosts file has its own text; any other failed check is told as unreadable,
            // with the path that was checked.
            if (outcome.check.outcome == BlockCheck::Outcome::HostsNotFound) return {kMessageHostsNotFound};
            return {HostsUnreadable(hostsPath)};
        case Result::StoreFailed: return {kMessageStoreOpenAtStart};
        case Result::RewriteFailed: return For(outcome.rewrite);
        case Result::Busy: return {kMessageChangeLocked};
    }
    return {};
}

std::string CliMessages::TimerSwitchFailed(bool on) {
    return std::string("The timetable's timer (hushline-schedule.timer) could not be switched ") + (on ? "on" : "off") +
           ": systemctl failed (see its message above).";
}

// Any value other than Html, Csv and Xml gets the JSON text, so a new format needs its own case
// here or its failure would be told as a JSON one.
std::string CliMessages::ReportFailed(int format) {
    switch (format) {
        case ReportWriter::Html: return kMessageHtmlReportFailed;
        case ReportWriter::Csv: return kMessageCsvReportFailed;
        case ReportWriter::Xml: return kMessageXmlReportFailed;
        default: return kMessageJsonReportFailed;
    }
}

}  // namespace hushline
