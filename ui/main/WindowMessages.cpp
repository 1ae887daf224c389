#include "ui/main/WindowMessages.h"

#include "engine/MessageTexts.h"
#include "engine/ReportWriter.h"

namespace hushline::ui {

namespace {

using Messages = WindowMessages::Messages;

// The lock's message where nothing tells which network and until when.
const char* SomeLockMessage() {
    static const std::string text = BlockLockedMessage(kMessageBlockLockedSomeNetwork, kMessageBlockLockedSomeTime);
    return text.c_str();
}

// settings.db's own warning for a refused change; nothing for a full list, which the
// caller's own message covers.
Messages StoreMessages(StoreOutcome outcome, const char* failed) {
    switch (outcome) {
        case StoreOutcome::NotFound: return {{kMessageStoreNotFound, MessageIcon::Warning}};
        case StoreOutcome::NotOpened: return {{kMessageStoreOpenForChange, MessageIcon::Warning}};
        case StoreOutcome::Failed: return {{failed, MessageIcon::Warning}};
        case StoreOutcome::Busy: return {{kMessageChangeLocked, MessageIcon::Warning}};
        case StoreOutcome::Saved:
        case StoreOutcome::Full: break;
    }
    return {};
}

// A refused add or update: the typed values first; then what settings.db said, followed
// by the window's own error.
Messages ChangeMessages(const CustomNetworkOutcome& outcome, const char* storeFailed, const char* actionFailed) {
    switch (outcome.result) {
        case CustomNetworkResult::Done:
        case CustomNetworkResult::UnknownNetwork: return {};
        case CustomNetworkResult::Incomplete: return {{kMessageIncomplete, MessageIcon::Warning}};
        case CustomNetworkResult::NameTooLong: return {{kMessageNameTooLong, MessageIcon::Warning}};
        case CustomNetworkResult::InvalidList: return {{kMessageInvalidList, MessageIcon::Warning}};
        case CustomNetworkResult::NameTaken: return {{kMessageNameTaken, MessageIcon::Warning}};
        case CustomNetworkResult::Locked: return {{SomeLockMessage(), MessageIcon::Warning}};
        case CustomNetworkResult::StoreFailed: break;
    }
    Messages messages = StoreMessages(outcome.store, storeFailed);
    // A change refused for the lock failed at nothing: no second message.
    if (actionFailed != nullptr && outcome.store != StoreOutcome::Busy)
        messages.push_back({actionFailed, MessageIcon::Error});
    return messages;
}

}  // namespace

Messages WindowMessages::For(RewriteOutcome outcome) {
    switch (outcome) {
        case RewriteOutcome::Written: return {};
        case RewriteOutcome::HostsNotFound: return {{kMessageHostsNotFound, MessageIcon::Error}};
        case RewriteOutcome::CopyFailed: return {{kMessageCopyFailed, MessageIcon::Error}};
        case RewriteOutcome::OpenFailed: return {{kMessageOpenFailed, MessageIcon::Error}};
        case RewriteOutcome::ReplaceFailed: return {{kMessageReplaceFailed, MessageIcon::Error}};
        case RewriteOutcome::NotStored: return {{kMessageNotStored, MessageIcon::Warning}};
        case RewriteOutcome::Busy: return {{kMessageChangeLocked, MessageIcon::Warning}};
        case RewriteOutcome::Locked: return {{SomeLockMessage(), MessageIcon::Warning}};
    }
    return {};
}

Messages WindowMessages::For(SettingsStore::LoadOutcome outcome) {
    switch (outcome) {
        case SettingsStore::LoadOutcome::Loaded:
        case SettingsStore::LoadOutcome::Created: return {};
        case SettingsStore::LoadOutcome::CreateFailed: return {{kMessageStoreCreateFailed, MessageIcon::Warning}};
        case SettingsStore::LoadOutcome::OpenFailed: return {{kMessageStoreOpenAtStart, MessageIcon::Warning}};
    }
    return {};
}

Messages WindowMessages::ForAdd(const CustomNetworkOutcome& outcome) {
    return ChangeMessages(outcome, kMessageStoreAddFailed, kMessageAddFailed);
}

Messages WindowMessages::ForUpdate(const CustomNetworkOutcome& outcome) {
    return ChangeMessages(outcome, kMessageStoreUpdateFailed, kMessageUpdateFailed);
}

Messages WindowMessages::ForRemove(const CustomNetworkOutcome& outcome) {
    return ChangeMessages(outcome, kMessageStoreDeleteFailed, nullptr);
}

Messages WindowMessages::For(const PasswordChange::Outcome& outcome) {
    if (outcome.result == PasswordChange::Result::Saved) return {{kMessagePasswordSaved, MessageIcon::Information}};
    if (outcome.result == PasswordChange::Result::TooLong) return {{kMessagePasswordTooLong, MessageIcon::Warning}};
    switch (outcome.store) {
        case StoreOutcome::Busy: return {{kMessageChangeLocked, MessageIcon::Warning}};
        case StoreOutcome::NotFound: return {{kMessageStorePasswordNotFound, MessageIcon::Warning}};
        case StoreOutcome::NotOpened: return {{kMessageStorePasswordOpen, MessageIcon::Warning}};
        default: return {{kMessagePasswordNotSaved, MessageIcon::Warning}};
    }
}

Messages WindowMessages::ReportFailed(int format) {
    switch (format) {
        case ReportWriter::Html: return {{kMessageHtmlReportFailed, MessageIcon::Error}};
        case ReportWriter::Csv: return {{kMessageCsvReportFailed, MessageIcon::Error}};
        case ReportWriter::Xml: return {{kMessageXmlReportFailed, MessageIcon::Error}};
        default: return {{kMessageJsonReportFailed, MessageIcon::Error}};
    }
}

void WindowMessages::Show(MessageOwner& owner, const Messages& messages) {
    for (const Message& message : messages) owner.ShowMessage(message.text, message.icon, MessageButtons::Ok);
}

}  // namespace hushline::ui
