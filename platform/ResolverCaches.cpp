// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/ResolverCaches.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string_view>

#include "platform/ProcessRunner.h"
#include "platform/SystemdBus.h"

namespace hushline {

namespace {

// What a flush may wait on the bus: resolved answers at once, a hung bus is not waited for.
constexpr std::uint64_t kBusCallMicroseconds = 250'000;

}  // namespace

bool ResolverCaches::FlushResolved() {
    // A bus whose socket is not there has no resolved on it: libsystemd is not even opened.
    const char* address = std::getenv("DBUS_SYSTEM_BUS_ADDRESS");
    const std::string_view given = address != nullptr ? address : "unix:path=/run/dbus/system_bus_socket";
    constexpr std::string_view kUnixPath = "unix:path=";
    if (given.starts_with(kUnixPath) && given.find_first_of(",;") == std::string_view::npos &&
        ::access(std::string(given.substr(kUnixPath.size())).c_str(), F_OK) != 0)
        return false;
    const SystemdBus::Functions* bus = SystemdBus::Get();
    if (bus == nullptr) return false;
    SystemdBus::Bus* connection = nullptr;
    if (bus->openSystem(&connection) < 0 || connection == nullptr) return false;
    SystemdBus::Message* call = nullptr;
    bool flushed = false;
    if (bus->newMethodCall(connection, &call, "org.freedesktop.resolve1", "/org/freedesktop/resolve1",
                           "org.freedesktop.resolve1.Manager", "FlushCaches") >= 0) {
        // Never started for this: a machine that does not run it has no cache of it.
        bus->setAutoStart(call, 0);
        SystemdBus::Error error;
        SystemdBus::Message* reply = nullptr;
        flushed = bus->call(connection, call, kBusCallMicroseconds, &error, &reply) >= 0;
        if (reply != nullptr) bus->messageUnref(reply);
        bus->errorFree(&error);
        bus->messageUnref(call);
    }
    bus->flushCloseUnref(connection);
    return flushed;
}

bool ResolverCaches::SocketAnswers(const std::string& path) {
    sockaddr_un address{};
    if (path.size() >= sizeof address.sun_path) return false;
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return false;
    const bool answers = ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    ::close(fd);
    return answers;
}

ResolverCaches::Outcome ResolverCaches::Flush(ProcessRunner& runner, const Places& places) {
    Outcome outcome;
    outcome.resolvedFlushed = FlushResolved();
    if (SocketAnswers(places.nscdSocket) && ::access(places.nscdProgram.c_str(), X_OK) == 0) {
        ProcessRequest request;
        request.arguments = {places.nscdProgram, "--invalidate", "hosts"};
        request.environment = {"PATH=/usr/sbin:/usr/bin:/sbin:/bin", "LC_ALL=C"};
        outcome.nscdFlushed = runner.Run(request) == 0;
    }
    return outcome;
}

}  // namespace hushline
