#pragma once

#include <string>
#include <vector>

#include "engine/HostsRewrite.h"
#include "engine/NetworkRow.h"

namespace hushline {

// The block and unblock commands' work, shared by the window and the command line: the
// chosen rows are marked with the status asked for, the hosts file is rewritten from
// all rows, and the rows, the model and settings.db settle on the result. Plain values
// only: the window runs Apply on its worker thread with a copy of its list's rows.
class BlockChange {
public:
    explicit BlockChange(HostsRewrite& rewrite);

    // Gives the rows at the chosen indexes (out-of-range ones are ignored) the pending
    // status `status` ("Blocked" or "Not Blocked").
    static void Mark(std::vector<NetworkRow>& rows, const std::vector<int>& chosen, const char* status);
    // Every row whose name equals `name`, ignoring case: a custom network may share a
    // built-in one's name, and then both count.
    static std::vector<int> RowsNamed(const std::vector<NetworkRow>& rows, const std::string& name);

    // Rewrites the hosts file and stores the statuses. Afterwards no row is pending: a
    // written change has become the rows' statuses (and the model's), a failed one is
    // dropped and every row keeps its old status.
    RewriteOutcome Apply(std::vector<NetworkRow>& rows, NetworkModel& model);

private:
    HostsRewrite& m_rewrite;
};

}  // namespace hushline
