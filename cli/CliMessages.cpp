// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/CliMessages.h"

#include "engine/MessageTexts.h"
#include "engine/ReportWriter.h"

namespace hushline {

namespace {

// The store's own text for a change that it refused; nothing for a full list, which the
// caller's own text covers.
std::vector<std::string> StoreTexts(StoreOutcome outcome, const char* failed) {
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
    switch (outcome.result) {
        case CustomNetworkResult::Done: return {};
        case CustomNetworkResult::Incomplete: return {kMessageIncomplete};
        case CustomNetworkResult::NameTooLong: return {kMessageNameTooLong};
        case CustomNetworkResult::InvalidList: return {kMessageInvalidList};
        case CustomNetworkResult::NameTaken: return {kMessageNameTaken};
        case CustomNetworkResult::UnknownNetwork: return {unknown};
        case CustomNetworkResult::StoreFailed: break;
    }
    std::vector<std::string> texts = StoreTexts(outcome.store, storeFailed);
    // A change refused for the lock failed at nothing: no second text.
    if (actionFailed != nullptr && outcome.store != StoreOutcome::Busy) texts.emplace_back(actionFailed);
    return texts;
}

}  // namespace

std::vector<std::string> CliMessages::For(RewriteOutcome outcome) {
    switch (outcome) {
        case RewriteOutcome::Written: return {};
        case RewriteOutcome::HostsNotFound: return {kMessageHostsNotFound};
        case RewriteOutcome::CopyFailed: return {kMessageCopyFailed};
        case RewriteOutcome::OpenFailed: return {kMessageOpenFailed};
        case RewriteOutcome::ReplaceFailed: return {kMessageReplaceFailed};
        case RewriteOutcome::NotStored: return {kMessageNotStored};
        case RewriteOutcome::Busy: return {kMessageChangeLocked};
    }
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

std::vector<std::string> CliMessages::ForRemove(const CustomNetworkOutcome& outcome, const std::string& name) {
    return ChangeTexts(outcome, UnknownCustomNetwork(name), kMessageStoreDeleteFailed, nullptr);
}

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

std::string CliMessages::ReportFailed(int format) {
    switch (format) {
        case ReportWriter::Html: return kMessageHtmlReportFailed;
        case ReportWriter::Csv: return kMessageCsvReportFailed;
        case ReportWriter::Xml: return kMessageXmlReportFailed;
        default: return kMessageJsonReportFailed;
    }
}

}  // namespace hushline
