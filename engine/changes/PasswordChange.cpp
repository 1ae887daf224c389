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
    return ChangeLock::Hold(m_store, Outcome{Result::StoreFailed, StoreOutcome::Busy}, [&] {
        // An unchanged password is judged against what is stored now; a failure leaves the
        // model as it was.
        auto stored = std::make_unique<NetworkModel>(m_model);
        m_store.ReloadNetworks(*stored);
        outcome.store = m_store.SaveLoginPassword(*stored, password);
        if (outcome.store == StoreOutcome::Saved) m_model = *stored;
        if (outcome.store != StoreOutcome::Saved) outcome.result = Result::StoreFailed;
        return outcome;
    });
}

}  // namespace hushline
