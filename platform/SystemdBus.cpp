// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/SystemdBus.h"

#include <dlfcn.h>

namespace hushline {

namespace {

template <typename Function>
bool Resolve(void* library, const char* name, Function& function) {
    function = reinterpret_cast<Function>(::dlsym(library, name));
    return function != nullptr;
}

const SystemdBus::Functions* Load() {
    static SystemdBus::Functions functions{};
    void* library = ::dlopen("libsystemd.so.0", RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) return nullptr;
    const bool complete = Resolve(library, "sd_bus_open_system", functions.openSystem) &&
                          Resolve(library, "sd_bus_flush_close_unref", functions.flushCloseUnref) &&
                          Resolve(library, "sd_bus_message_new_method_call", functions.newMethodCall) &&
                          Resolve(library, "sd_bus_message_set_auto_start", functions.setAutoStart) &&
                          Resolve(library, "sd_bus_call", functions.call) &&
                          Resolve(library, "sd_bus_message_unref", functions.messageUnref) &&
                          Resolve(library, "sd_bus_error_free", functions.errorFree) &&
                          Resolve(library, "sd_bus_request_name", functions.requestName) &&
                          Resolve(library, "sd_bus_add_filter", functions.addFilter) &&
                          Resolve(library, "sd_bus_process", functions.process) &&
                          Resolve(library, "sd_bus_wait", functions.wait) &&
                          Resolve(library, "sd_bus_message_get_member", functions.member) &&
                          Resolve(library, "sd_bus_message_get_interface", functions.interface) &&
                          Resolve(library, "sd_bus_message_get_path", functions.path) &&
                          Resolve(library, "sd_bus_message_is_method_call", functions.isMethodCall) &&
                          Resolve(library, "sd_bus_reply_method_return", functions.replyMethodReturn);
    return complete ? &functions : nullptr;
}

}  // namespace

const SystemdBus::Functions* SystemdBus::Get() {
    static const Functions* const functions = Load();
    return functions;
}

}  // namespace hushline
