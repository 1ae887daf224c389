#include "engine/Actions.h"

#include "engine/Catalogue.h"
#include "engine/HostLines.h"
#include "engine/MemoryNetworkRows.h"
#include "engine/NetworkModel.h"
#include "engine/NetworkStore.h"
#include "engine/StatusRefresh.h"
#include "engine/TextLimits.h"
#include "engine/TextUtil.h"

namespace hushline {

namespace {
// A website list shorter than this names no site to visit.
constexpr std::size_t kShortestVisitableList = 4;
}  // namespace

Actions::Actions(FileSystem& files, NetworkStore& store, SystemPaths paths, UnsavedStatuses* unsaved)
    : m_files(files),
      m_ownUnsaved(unsaved == nullptr ? std::make_unique<UnsavedStatuses>() : nullptr),
      m_store(store, unsaved != nullptr ? *unsaved : *m_ownUnsaved),
      m_paths(std::move(paths)),
      m_rewrite(files, m_store, m_paths),
      m_blockChange(m_rewrite, m_store) {}

LoadOutcome Actions::Load(NetworkModel& model) {
    model.InitCatalogue();
    return m_store.LoadSettings(model);
}

bool Actions::Reload(NetworkModel& model) { return m_store.ReloadNetworks(model); }

bool Actions::LoginAccepts(std::string_view storedPassword, std::string_view entry) {
    return entry.size() <= kTextBytes && entry == CutToBytes(storedPassword, kTextBytes);
}

RewriteOutcome Actions::Apply(std::vector<NetworkRow>& rows, NetworkModel& model) {
    return m_blockChange.Apply(rows, model);
}

RewriteOutcome Actions::Reapply(std::vector<NetworkRow>& rows, NetworkModel& model) {
    return m_blockChange.Reapply(rows, model);
}

CustomNetworkOutcome Actions::AddCustom(NetworkModel& model, const std::string& name, const std::string& siteList) {
    return CustomNetworkChange(m_store, model).Add(name, siteList);
}

CustomNetworkOutcome Actions::UpdateCustom(NetworkModel& model, const std::string& oldName, const std::string& newName,
                                           const std::string& siteList) {
    return CustomNetworkChange(m_store, model).Update(oldName, newName, siteList);
}

CustomNetworkOutcome Actions::RemoveCustom(NetworkModel& model, const std::string& name) {
    return CustomNetworkChange(m_store, model).Remove(name);
}

std::vector<NetworkRow> Actions::RowsOf(const NetworkModel& model) {
    MemoryNetworkRows list;
    RefreshStatusList(list, model);
    return NetworkRow::TakeAll(list);
}

Actions::CustomChange Actions::UpdateCustomAndApply(NetworkModel& model, const std::string& oldName,
                                                    const std::string& newName, const std::string& siteList) {
    CustomChange result{UpdateCustom(model, oldName, newName, siteList), std::nullopt};
    if (result.change.result == CustomNetworkResult::Done && result.change.rewriteNeeded) {
        std::vector<NetworkRow> rows = RowsOf(model);
        result.rewrite = Reapply(rows, model);
    }
    return result;
}

Actions::CustomChange Actions::RemoveCustomAndApply(NetworkModel& model, const std::string& name) {
    CustomChange result{RemoveCustom(model, name), std::nullopt};
    if (result.change.result == CustomNetworkResult::Done && result.change.rewriteNeeded) {
        std::vector<NetworkRow> rows = RowsOf(model);
        result.rewrite = Reapply(rows, model);
    }
    return result;
}

PasswordChange::Outcome Actions::SavePassword(NetworkModel& model, const std::string& password) {
    return PasswordChange(m_store, model).Save(password);
}

HostsSectionRemoval::Outcome Actions::RemoveSection() {
    return HostsSectionRemoval::Remove(m_paths, m_files, m_store);
}

BlockCheck::Result Actions::Check(const NetworkModel& model) {
    return BlockCheck(m_files).Compare(m_paths.hostsFile, model);
}

std::string Actions::WebsiteToVisit(const NetworkRow& row) {
    // A built-in network's name wins, even for a custom row of the same name.
    const HostTable table = Catalogue::TableFor(row.name.c_str());
    if (table.entries != nullptr)
        return table.count > 0 ? HostLines::Line(HostLines::kIpv4Address, table.entries[0]) : std::string();
    const std::string key(CutToBytes(row.key, kTextBytes));
    if (key.size() < kShortestVisitableList) return std::string();
    return std::string(CutToBytes("http://" + key.substr(0, key.find(',')), kTextBytes));
}

}  // namespace hushline
