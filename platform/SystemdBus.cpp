// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/SystemdBus.h"

#include "platform/SharedLibrary.h"

namespace hushline {

namespace {

const SystemdBus::Functions* Load() {
    static SystemdBus::Functions functions{};
    void* library = SharedLibrary::Open("libsystemd.so.0");
    if (library == nullptr) return nullptr;
    const bool complete = SharedLibrary::Resolve(library, "sd_bus_open_system", functions.openSystem) &&
                          SharedLibrary::Resolve(library, "sd_bus_flush_close_unref", functions.flushCloseUnref) &&
                          SharedLibrary::Resolve(library, "sd_bus_message_new_method_call", functions.newMethodCall) &&
                          SharedLibrary::Resolve(library, "sd_bus_message_set_auto_start", functions.setAutoStart) &&
                          SharedLibrary::Resolve(library, "sd_bus_call", functions.call) &&
                          SharedLibrary::Resolve(library, "sd_bus_message_unref", functions.messageUnref) &&
                          SharedLibrary::Resolve(library, "sd_bus_error_free", functions.errorFree) &&
                          SharedLibrary::Resolve(library, "sd_bus_request_name", functions.requestName) &&
                          SharedLibrary::Resolve(library, "sd_bus_add_filter", functions.addFilter) &&
                          SharedLibrary::Resolve(library, "sd_bus_process", functions.process) &&
                          SharedLibrary::Resolve(library, "sd_bus_wait", functions.wait) &&
                          SharedLibrary::Resolve(library, "sd_bus_message_get_member", functions.member) &&
                          SharedLibrary::Resolve(library, "sd_bus_message_get_interface", functions.interface) &&
                          SharedLibrary::Resolve(library, "sd_bus_message_get_path", functions.path) &&
                          SharedLibrary::Resolve(library, "sd_bus_message_is_method_call", functions.isMethodCall) &&
                          SharedLibrary::Resolve(library, "sd_bus_reply_method_return", functions.replyMethodReturn);
    return complete ? &functions : nullptr;
}

}  // namespace

const SystemdBus::Functions* SystemdBus::Get() {
    static const Functions* const functions = Load();
    return functions;
}

}  // namespace hushline
