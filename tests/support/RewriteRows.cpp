#include "tests/support/RewriteRows.h"

#include <vector>

#include "engine/NetworkRow.h"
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

}  // namespace hushline::test
