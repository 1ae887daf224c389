// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Winsock.h"

#include <winsock2.h>

namespace hushline {

bool Winsock::Start() {
    static const bool started = [] {
        WSADATA data{};
        return ::WSAStartup(MAKEWORD(2, 2), &data) == 0;
    }();
    return started;
}

}  // namespace hushline
