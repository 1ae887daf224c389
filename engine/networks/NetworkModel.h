// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

namespace hushline {

// Everything Hushline blocks, in one fixed-size record: the 30 built-in networks, up to
// 100 custom networks and the login password. Nothing in it lives on the heap; every
// operation copies the strings it is given.
struct NetworkModel {
    static constexpr int kBuiltinSlots = 50;
    static constexpr int kMaxCustom = 100;
    static constexpr int kNameSize = 100;       // a name holds at most 99 bytes
    static constexpr int kSiteListSize = 1000;  // a website list holds at most 999 bytes
    static constexpr int kPasswordSize = 1000;

    char builtinNames[kBuiltinSlots][kNameSize];
    std::int32_t builtinStatus[kBuiltinSlots];
    std::uint32_t builtinCount;
    char loginPassword[kPasswordSize];
    std::uint32_t customCount;
    char customNames[kMaxCustom][kNameSize];
    char customSiteLists[kMaxCustom][kSiteListSize];
    std::int32_t customStatus[kMaxCustom];

    NetworkModel();

    // Writes the catalogue names and clears every status, the custom networks and the
    // password.
    void InitCatalogue();
    // False, changing nothing, when 100 custom networks exist already. Values longer than
    // their slot are cut at a character boundary.
    bool AddCustom(const char* name, const char* siteList, std::int32_t status);
    // The entry FindCustom finds for oldName takes the new name and list; its status and
    // position stay. Always true.
    bool RenameCustom(const char* newName, const char* newSiteList, const char* oldName);
    // The entry FindCustom finds goes, and the last entry moves into its slot. False when
    // no entry matches.
    bool RemoveCustom(const char* name);
    // The entry FindCustom finds takes the status. Always true.
    bool SetCustomStatus(const char* name, std::int32_t status);
    // Index of the custom entry named name: the first with exactly that name, else the
    // first whose name equals it ignoring case; -1 when none does.
    int FindCustom(const char* name) const;
    // Index of the first built-in name equal to name (ignoring case), or -1.
    int FindBuiltin(const char* name) const;
    // Whether both hold the same networks with the same statuses (the password aside).
    bool SameNetworksAs(const NetworkModel& other) const;
};

}  // namespace hushline
