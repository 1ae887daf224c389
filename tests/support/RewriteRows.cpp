// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/RewriteRows.h"

#include <memory>
#include <vector>

#include "engine/changes/BlockChange.h"
#include "engine/networks/MemoryNetworkRows.h"
#include "engine/networks/NetworkModel.h"
#include "engine/networks/NetworkRow.h"
#include "engine/networks/StatusRefresh.h"
#include "tests/support/FakeNetworkStore.h"

namespace hushline::test {

RewriteOutcome RewriteRows(NetworkRows& rows, NetworkModel& model, const SystemPaths& paths, LineEnding ending,
                           FileSystem& files) {
    std::vector<NetworkRow> values = NetworkRow::TakeAll(rows);
    FakeNetworkStore store;
    HostsRewrite rewrite(files, store, paths, ending);
    const RewriteOutcome outcome = rewrite.ApplyBlocking(values, model, StatusSaving::Store);
    if (outcome == RewriteOutcome::Written || outcome == RewriteOutcome::NotStored) NetworkRow::SettleAll(rows, values);
    return outcome;
}

RewriteOutcome BlockNetwork(const std::string& name, const SystemPaths& paths, FileSystem& files) {
    // Large fixed tables: on the heap.
    auto model = std::make_unique<NetworkModel>();
    model->InitCatalogue();
    MemoryNetworkRows list;
    RefreshStatusList(list, *model);
    std::vector<NetworkRow> rows = NetworkRow::TakeAll(list);
    BlockChange::Mark(rows, BlockChange::RowsNamed(rows, name), kStatusBlocked);
    FakeNetworkStore store;
    HostsRewrite rewrite(files, store, paths, LineEnding::Lf);
    return rewrite.ApplyBlocking(rows, *model, StatusSaving::Store);
}

std::string BigHostsText() {
    std::string text = "127.0.0.1 localhost\n";
    for (int i = 0; i < 4000; ++i) text += "0.0.0.0 ads" + std::to_string(i) + ".example.net\n";
    return text;
}

}  // namespace hushline::test
