// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/browsers/SystemBrowserPolicies.h"

#include "engine/browsers/PolicyFiles.h"
#include "platform/FileSystem.h"

namespace hushline {

std::string SystemBrowserPolicies::StatePath(const SystemPaths& paths) {
    return DirectoryOf(paths.settingsFile) + kPathSeparator + "browser-policies.json";
}

std::unique_ptr<BrowserPolicies> SystemBrowserPolicies::For(FileSystem& files, const SystemPaths& paths) {
    if (paths.hostsFile != SystemPaths::HostsFilePath()) return nullptr;
#ifdef _WIN32
    return nullptr;
#else
    return std::make_unique<PolicyFiles>(files, PolicyFiles::Locations::Under("/"), StatePath(paths));
#endif
}

}  // namespace hushline
