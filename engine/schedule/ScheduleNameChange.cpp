// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/schedule/ScheduleNameChange.h"

#include <algorithm>
#include <optional>

#include "engine/networks/NetworkModel.h"
#include "engine/networks/TextUtil.h"

namespace hushline {

namespace {

// Works out what the rename or removal of a network does to the entries that name it, and makes
// that change in memory. ForRename and ForRemoval both go through Follow, which leaves the entries
// it is given alone and collects changed copies and the ids of emptied entries. ApplyTo then finds
// the entries by those ids. OtherNetworks gathers the names that decide whether an old name has to
// stay.
bool AnyEqualsNoCase(const std::vector<std::string>& names, const std::string& name) {
    return std::any_of(names.begin(), names.end(),
                       [&name](const std::string& held) { return EqualsNoCase(held, name); });
}

// The rename (to `newName`) or the removal (no new name) of the network `name`.
ScheduleNameChange Follow(const std::vector<ScheduleEntry>& entries, const std::string& name,
                          const std::optional<std::string>& newName, const std::vector<std::string>& others) {
    ScheduleNameChange change;
    for (const ScheduleEntry& entry : entries) {
        if (entry.allNetworks || !entry.Names(name)) continue;
        std::vector<std::string> names;
        // One name once, ignoring case: a new name may be one the entry holds already.
        const auto add = [&names](const std::string& added) {
            if (!AnyEqualsNoCase(names, added)) names.push_back(added);
        };
        for (const std::string& held : entry.networks) {
            if (!EqualsNoCase(held, name)) {
                add(held);
            } else if (newName && EqualsNoCase(*newName, held)) {
                // Only the letter case changes: the entry names the same networks as before.
                add(*newName);
            } else {
                // The old name stays if another network answers to it: renaming "Foo" to "Bar"
                // beside a built-in "foo" turns an entry's "Foo" into "Foo", "Bar". On a removal
                // nothing else is added.
                if (AnyEqualsNoCase(others, held)) add(held);
                if (newName) add(*newName);
            }
        }
        // This comparison minds letter case, so a rename from "foo" to "Foo" is still reported,
        // while an entry whose names all stay is left out.
        if (names == entry.networks) continue;
        // Only a removal gets here, since a rename always adds the new name.
        if (names.empty()) {
            change.emptied.push_back(entry.id);
            continue;
        }
        // The copy keeps the id, times, lock and other fields; only the names differ.
        ScheduleEntry renamed = entry;
        renamed.networks = std::move(names);
        change.renamed.push_back(std::move(renamed));
    }
    return change;
}

}  // namespace

void ScheduleNameChange::ApplyTo(std::vector<ScheduleEntry>& entries) const {
    std::erase_if(entries, [this](const ScheduleEntry& entry) {
        return std::find(emptied.begin(), emptied.end(), entry.id) != emptied.end();
    });
    for (const ScheduleEntry& changed : renamed) {
        // Only the names are taken over, so whatever else the entry in memory holds by now, such
        // as `checked`, is kept.
        for (ScheduleEntry& entry : entries)
            if (entry.id == changed.id) entry.networks = changed.networks;
    }
}

ScheduleNameChange ScheduleNameChange::ForRename(const std::vector<ScheduleEntry>& entries, const std::string& oldName,
                                                 const std::string& newName, const std::vector<std::string>& others) {
    return Follow(entries, oldName, newName, others);
}

ScheduleNameChange ScheduleNameChange::ForRemoval(const std::vector<ScheduleEntry>& entries, const std::string& name,
                                                  const std::vector<std::string>& others) {
    return Follow(entries, name, std::nullopt, others);
}

std::vector<std::string> ScheduleNameChange::OtherNetworks(const NetworkModel& model, const std::string& storedName) {
    std::vector<std::string> names;
    // Both counts are capped at the model's slot limits, so a count that is too high cannot lead
    // the loops beyond them.
    const std::uint32_t builtins =
        std::min(model.builtinCount, static_cast<std::uint32_t>(NetworkModel::kBuiltinSlots));
    for (std::uint32_t i = 0; i < builtins; ++i) names.emplace_back(model.builtinNames[i]);
    // The network is left out by its index, not its name, so another custom network whose name
    // differs only in letter case stays in the list.
    const int except = model.FindCustom(storedName.c_str());
    const std::uint32_t customs = std::min(model.customCount, static_cast<std::uint32_t>(NetworkModel::kMaxCustom));
    for (std::uint32_t j = 0; j < customs; ++j)
        if (static_cast<int>(j) != except) names.emplace_back(model.customNames[j]);
    return names;
}

}  // namespace hushline
