#pragma once

namespace hushline {

struct NetworkModel;

// Where the rewrite stores the statuses once the hosts file holds them.
class NetworkStatusStore {
public:
    virtual ~NetworkStatusStore() = default;
    // True when every status was stored. Shows no message.
    virtual bool SaveNetworkStatuses(const NetworkModel& model) = 0;
};

}  // namespace hushline
