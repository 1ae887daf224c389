// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

namespace hushline {

// The few functions of sd-bus (libsystemd) that Hushline uses to speak D-Bus, taken from
// the library the first time they are asked for: every Debian system has it, nothing
// needs it at build time, and a machine without it simply has no bus to speak to. The
// system bus is the one DBUS_SYSTEM_BUS_ADDRESS names, else the standard socket.
// Thread-safe; each bus connection belongs to one thread.
class SystemdBus {
public:
    struct Bus;
    struct Message;
    struct Slot;
    // sd_bus_error's layout.
    struct Error {
        const char* name = nullptr;
        const char* message = nullptr;
        int needFree = 0;
    };
    using Handler = int (*)(Message* message, void* userdata, Error* error);

    struct Functions {
        int (*openSystem)(Bus** bus);
        Bus* (*flushCloseUnref)(Bus* bus);
        int (*newMethodCall)(Bus* bus, Message** message, const char* destination, const char* path,
                             const char* interface, const char* member);
        int (*setAutoStart)(Message* message, int autoStart);
        int (*call)(Bus* bus, Message* message, std::uint64_t timeoutMicroseconds, Error* error, Message** reply);
        Message* (*messageUnref)(Message* message);
        void (*errorFree)(Error* error);
        // What a service needs (the tests' stand-ins are one).
        int (*requestName)(Bus* bus, const char* name, std::uint64_t flags);
        int (*addFilter)(Bus* bus, Slot** slot, Handler handler, void* userdata);
        int (*process)(Bus* bus, Message** message);
        int (*wait)(Bus* bus, std::uint64_t timeoutMicroseconds);
        const char* (*member)(Message* message);
        const char* (*interface)(Message* message);
        const char* (*path)(Message* message);
        int (*isMethodCall)(Message* message, const char* interface, const char* member);
        int (*replyMethodReturn)(Message* call, const char* types, ...);
    };

    // The functions; null when the library cannot be opened or lacks one of them.
    static const Functions* Get();
};

}  // namespace hushline
