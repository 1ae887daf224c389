// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/SystemNetwork.h"

namespace hushline {

#ifdef _WIN32
// Windows' counterparts are not built yet: a change there reaches the hosts file only.
SystemNetwork* SystemNetwork::Default() { return nullptr; }
#endif

}  // namespace hushline
