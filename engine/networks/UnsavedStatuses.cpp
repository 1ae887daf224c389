// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/networks/UnsavedStatuses.h"

#include <cstring>

#include "engine/networks/NetworkModel.h"

namespace hushline {

namespace {
// Statuses are compared as a status shows: 1 is blocked, every other value not.
bool SameStatus(std::int32_t a, std::int32_t b) { return (a == 1) == (b == 1); }
}  // namespace

bool UnsavedStatuses::StatusIn(const NetworkModel& model, bool custom, const std::string& name,
                               std::int32_t& status) {
    if (custom) {
        for (std::uint32_t j = 0; j < model.customCount; ++j) {
            if (name != model.customNames[j]) continue;
            status = model.customStatus[j];
            return true;
        }
        return false;
    }
    for (std::uint32_t i = 0; i < model.builtinCount; ++i) {
        if (name != model.builtinNames[i]) continue;
        status = model.builtinStatus[i];
        return true;
    }
    return false;
}

void UnsavedStatuses::SetStatusIn(NetworkModel& model, bool custom, const std::string& name, std::int32_t status) {
    if (custom) {
        for (std::uint32_t j = 0; j < model.customCount; ++j)
            if (name == model.customNames[j]) model.customStatus[j] = status;
        return;
    }
    for (std::uint32_t i = 0; i < model.builtinCount; ++i)
        if (name == model.builtinNames[i]) model.builtinStatus[i] = status;
}

void UnsavedStatuses::Remember(const NetworkModel& stored, const NetworkModel& wanted) {
    const std::lock_guard<std::mutex> lock(m_mutex);
    const auto keep = [&](bool custom, const std::string& name, std::int32_t status) {
        std::int32_t before = 0;
        const bool known = StatusIn(stored, custom, name, before);
        for (auto it = m_entries.begin(); it != m_entries.end(); ++it) {
            if (it->custom != custom || it->name != name) continue;
            // settings.db still holds what it held at the first failure.
            it->wanted = status;
            if (SameStatus(it->stored, status)) m_entries.erase(it);
            return;
        }
        // A network settings.db has no status for is kept with the status a load gives it.
        if (!SameStatus(known ? before : 0, status)) m_entries.push_back({custom, name, known ? before : 0, status});
    };
    for (std::uint32_t i = 0; i < wanted.builtinCount; ++i) keep(false, wanted.builtinNames[i], wanted.builtinStatus[i]);
    for (std::uint32_t j = 0; j < wanted.customCount; ++j) keep(true, wanted.customNames[j], wanted.customStatus[j]);
}

void UnsavedStatuses::Forget() {
    const std::lock_guard<std::mutex> lock(m_mutex);
    m_entries.clear();
}

void UnsavedStatuses::Rename(const std::string& oldName, const std::string& newName) {
    const std::lock_guard<std::mutex> lock(m_mutex);
    for (Entry& entry : m_entries)
        if (entry.custom && entry.name == oldName) entry.name = newName;
}

void UnsavedStatuses::ApplyTo(NetworkModel& model) {
    const std::lock_guard<std::mutex> lock(m_mutex);
    for (auto it = m_entries.begin(); it != m_entries.end();) {
        std::int32_t now = 0;
        // Gone, or given a new status by another change that could store it: not ours now.
        if (!StatusIn(model, it->custom, it->name, now) || !SameStatus(now, it->stored)) {
            it = m_entries.erase(it);
            continue;
        }
        SetStatusIn(model, it->custom, it->name, it->wanted);
        ++it;
    }
}

bool UnsavedStatuses::Empty() const {
    const std::lock_guard<std::mutex> lock(m_mutex);
    return m_entries.empty();
}

}  // namespace hushline
