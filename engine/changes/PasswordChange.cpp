// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/changes/PasswordChange.h"

#include <memory>

#include "engine/networks/ChangeLock.h"
#include "engine/networks/NetworkModel.h"
#include "engine/networks/NetworkStore.h"

namespace hushline {

PasswordChange::PasswordChange(NetworkStore& store, NetworkModel& model) : m_store(store), m_model(model) {}

PasswordChange::Outcome PasswordChange::Save(const std::string& password) {
    Outcome outcome;
    if (password.size() > kMaxPasswordBytes) {
        outcome.result = Result::TooLong;
        return outcome;
    }
    return ChangeLock::Hold(m_store, [&] {
        // An unchanged password is judged against what is stored now; a failure leaves the
        // model as it was.
        auto stored = std::make_unique<NetworkModel>(m_model);
        m_store.ReloadNetworks(*stored);
        const StoreOutcome saved = m_store.SaveLoginPassword(*stored, password);
        if (saved == StoreOutcome::Saved) {
            m_model = *stored;
        } else {
            outcome.result = Result::Failed;
            outcome.failure = ChangeFailure::Store(saved);
        }
        return outcome;
    });
}

}  // namespace hushline
