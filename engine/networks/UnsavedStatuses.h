// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

namespace hushline {

struct NetworkModel;

// The statuses a front end wrote into the hosts file but could not store in settings.db
// (a full disk, a file that cannot be written, a write lock held by another program).
// Until a later save succeeds, every read of the stored state gives them back, so that a
// window never shows a status the hosts file contradicts and its next change does not take
// out a block that nobody asked to take out. A status that another window or command
// stored meanwhile wins over the one kept here. Safe to use from any thread.
class UnsavedStatuses {
public:
    // The save of `wanted` failed; `stored` is what settings.db held when the change read
    // it. Kept: every status in which the two differ.
    void Remember(const NetworkModel& stored, const NetworkModel& wanted);
    // A save of every status succeeded: nothing is unsaved any more.
    void Forget();
    // A custom network was renamed in settings.db: what is kept for it goes with it.
    void Rename(const std::string& oldName, const std::string& newName);
    // Gives a model just read from settings.db the statuses kept here, where settings.db
    // still holds what it held when they were kept; drops the others.
    void ApplyTo(NetworkModel& model);
    bool Empty() const;

private:
    struct Entry {
        bool custom = false;
        std::string name;
        std::int32_t stored = 0;
        std::int32_t wanted = 0;
    };
    // The status of a network in a model by its exact name; false when it has none.
    static bool StatusIn(const NetworkModel& model, bool custom, const std::string& name, std::int32_t& status);
    static void SetStatusIn(NetworkModel& model, bool custom, const std::string& name, std::int32_t status);

    mutable std::mutex m_mutex;
    std::vector<Entry> m_entries;
};

}  // namespace hushline
