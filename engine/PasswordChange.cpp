#include "engine/PasswordChange.h"

#include "engine/NetworkStore.h"

namespace hushline {

PasswordChange::PasswordChange(NetworkStore& store, NetworkModel& model) : m_store(store), m_model(model) {}

PasswordChange::Outcome PasswordChange::Save(const std::string& password) {
    Outcome outcome;
    if (password.size() > kMaxPasswordBytes) {
        outcome.result = Result::TooLong;
        return outcome;
    }
    outcome.store = m_store.SaveLoginPassword(m_model, password);
    if (outcome.store != StoreOutcome::Saved) outcome.result = Result::StoreFailed;
    return outcome;
}

}  // namespace hushline
