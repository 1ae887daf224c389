// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <string>

#include "engine/networks/ChangeFailure.h"

namespace hushline {

class NetworkStore;
struct NetworkModel;

// Setting the login password, from the Settings window's Save and the command line's
// `password`: an empty password removes it.
class PasswordChange {
public:
    // The longest login password the program saves, in bytes.
    static constexpr std::size_t kMaxPasswordBytes = 499;

    // Failed: another change kept the lock, or settings.db refused it (see `failure`).
    enum class Result { Saved, TooLong, Failed };
    struct Outcome {
        Result result = Result::Saved;
        ChangeFailure failure;

        // settings.db could not be opened, or another change kept it: nothing was tried,
        // so the same password may be saved by trying again.
        bool MayTryAgain() const {
            return result == Result::Failed && (failure.IsBusy() || failure.store == StoreOutcome::NotFound ||
                                                failure.store == StoreOutcome::NotOpened);
        }
    };

    PasswordChange(NetworkStore& store, NetworkModel& model);

    // Stores the password encrypted; on Saved the model holds it. An unchanged password
    // writes nothing and counts as saved.
    Outcome Save(const std::string& password);

private:
    NetworkStore& m_store;
    NetworkModel& m_model;
};

}  // namespace hushline
