#include "engine/BlockChange.h"

#include "engine/TextUtil.h"

namespace hushline {

BlockChange::BlockChange(HostsRewrite& rewrite) : m_rewrite(rewrite) {}

void BlockChange::Mark(std::vector<NetworkRow>& rows, const std::vector<int>& chosen, const char* status) {
    for (const int index : chosen) {
        if (index >= 0 && index < static_cast<int>(rows.size())) rows[static_cast<std::size_t>(index)].pending = status;
    }
}

std::vector<int> BlockChange::RowsNamed(const std::vector<NetworkRow>& rows, const std::string& name) {
    std::vector<int> found;
    for (std::size_t i = 0; i < rows.size(); ++i)
        if (EqualsNoCase(rows[i].name, name)) found.push_back(static_cast<int>(i));
    return found;
}

RewriteOutcome BlockChange::Apply(std::vector<NetworkRow>& rows, NetworkModel& model) {
    const RewriteOutcome outcome = m_rewrite.ApplyBlocking(rows, model, StatusSaving::Store);
    for (NetworkRow& row : rows) row.pending.clear();
    return outcome;
}

}  // namespace hushline
