// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/main/ToolkitStart.h"

#ifndef _WIN32
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/CallingUser.h"
#include "platform/ProcessRunner.h"
#endif

namespace hushline::ui {

ToolkitStart::ToolkitStart() : m_arguments{m_name, nullptr} {}

#ifndef _WIN32

namespace {

// The toolkit's variables that name a folder to load plugins from, or a plugin to load:
// the platform and its theme, input devices and methods, styles, and the integrations of
// the X11, EGL and Wayland platforms. QT_DEBUG_PLUGINS and the like only say more.
constexpr const char* kChoices[] = {
    "QT_PLUGIN_PATH",         "QT_QPA_PLATFORM_PLUGIN_PATH", "QT_QPA_PLATFORM", "QT_QPA_PLATFORMTHEME",
    "QT_QPA_GENERIC_PLUGINS", "QT_STYLE_OVERRIDE",           "QT_IM_MODULE",    "QT_IM_MODULES",
    "QT_XCB_GL_INTEGRATION",
};
constexpr const char* kChoicePrefixes[] = {"QT_QPA_EGLFS_", "QT_WAYLAND_"};

bool IsCallersChoice(const std::string& name) {
    for (const char* choice : kChoices)
        if (name == choice) return true;
    for (const char* prefix : kChoicePrefixes)
        if (name.rfind(prefix, 0) == 0) return true;
    return false;
}

}  // namespace

void ToolkitStart::ForgetCallersChoices() {
    if (!CallingUser::Find(static_cast<unsigned>(::geteuid()), CurrentEnvironment())) return;
    // The names first: taking a variable out changes the list being read.
    std::vector<std::string> names;
    for (const std::string& entry : CurrentEnvironment()) {
        const std::string name = entry.substr(0, entry.find('='));
        if (IsCallersChoice(name)) names.push_back(name);
    }
    for (const std::string& name : names) ::unsetenv(name.c_str());
}

#endif

}  // namespace hushline::ui
