// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/networks/NetworkModel.h"

#include <cstring>

#include "engine/networks/Catalogue.h"
#include "engine/networks/TextUtil.h"

namespace hushline {

NetworkModel::NetworkModel() {
    // A plain block: start from all zeros so that no slot ever holds garbage.
    std::memset(builtinNames, 0, sizeof builtinNames);
    std::memset(builtinStatus, 0, sizeof builtinStatus);
    builtinCount = 0;
    std::memset(loginPassword, 0, sizeof loginPassword);
    customCount = 0;
    std::memset(customNames, 0, sizeof customNames);
    std::memset(customSiteLists, 0, sizeof customSiteLists);
    std::memset(customStatus, 0, sizeof customStatus);
}

void NetworkModel::InitCatalogue() {
    customCount = 0;
    loginPassword[0] = '\0';
    for (int i = 0; i < Catalogue::kCount; ++i) CopyToSlot(builtinNames[i], kNameSize, Catalogue::Name(i));
    builtinCount = Catalogue::kCount;
    for (std::int32_t& status : builtinStatus) status = 0;
}

bool NetworkModel::AddCustom(const char* name, const char* siteList, std::int32_t status) {
    if (customCount >= kMaxCustom) return false;
    CopyToSlot(customNames[customCount], kNameSize, name);
    CopyToSlot(customSiteLists[customCount], kSiteListSize, siteList);
    customStatus[customCount] = status;
    ++customCount;
    return true;
}

int NetworkModel::FindCustom(const char* name) const {
    // Names that differ only in letter case can both be stored; each is its own network.
    for (std::uint32_t j = 0; j < customCount; ++j)
        if (std::strcmp(customNames[j], name) == 0) return static_cast<int>(j);
    for (std::uint32_t j = 0; j < customCount; ++j)
        if (EqualsNoCase(customNames[j], name)) return static_cast<int>(j);
    return -1;
}

int NetworkModel::FindBuiltin(const char* name) const {
    for (std::uint32_t i = 0; i < builtinCount; ++i)
        if (EqualsNoCase(builtinNames[i], name)) return static_cast<int>(i);
    return -1;
}

bool NetworkModel::RenameCustom(const char* newName, const char* newSiteList, const char* oldName) {
    const int j = FindCustom(oldName);
    if (j >= 0) {
        CopyToSlot(customNames[j], kNameSize, newName);
        CopyToSlot(customSiteLists[j], kSiteListSize, newSiteList);
    }
    return true;
}

bool NetworkModel::RemoveCustom(const char* name) {
    const int j = FindCustom(name);
    if (j < 0) return false;
    const std::uint32_t last = customCount - 1;
    if (static_cast<std::uint32_t>(j) != last) {
        std::memcpy(customNames[j], customNames[last], kNameSize);
        std::memcpy(customSiteLists[j], customSiteLists[last], kSiteListSize);
        customStatus[j] = customStatus[last];
    }
    --customCount;
    return true;
}

bool NetworkModel::SetCustomStatus(const char* name, std::int32_t status) {
    const int j = FindCustom(name);
    if (j >= 0) customStatus[j] = status;
    return true;
}

bool NetworkModel::SameNetworksAs(const NetworkModel& other) const {
    if (builtinCount != other.builtinCount || customCount != other.customCount) return false;
    for (std::uint32_t i = 0; i < builtinCount && i < static_cast<std::uint32_t>(kBuiltinSlots); ++i)
        if (builtinStatus[i] != other.builtinStatus[i]) return false;
    for (std::uint32_t j = 0; j < customCount && j < static_cast<std::uint32_t>(kMaxCustom); ++j) {
        if (customStatus[j] != other.customStatus[j] || std::strcmp(customNames[j], other.customNames[j]) != 0 ||
            std::strcmp(customSiteLists[j], other.customSiteLists[j]) != 0)
            return false;
    }
    return true;
}

}  // namespace hushline
