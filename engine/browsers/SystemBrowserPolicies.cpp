// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/browsers/SystemBrowserPolicies.h"

#include "engine/browsers/PolicyFiles.h"
#include "engine/browsers/PolicyRegistry.h"
#ifdef _WIN32
#include "platform/Win32PolicyKeys.h"
#endif
#include "platform/FileSystem.h"

namespace hushline {

std::string SystemBrowserPolicies::StatePath(const SystemPaths& paths) {
    return DirectoryOf(paths.settingsFile) + kPathSeparator + "browser-policies.json";
}

std::unique_ptr<BrowserPolicies> SystemBrowserPolicies::For(FileSystem& files, const SystemPaths& paths) {
    if (paths.hostsFile != SystemPaths::HostsFilePath()) return nullptr;
#ifdef _WIN32
    return std::make_unique<PolicyRegistry>(std::make_unique<Win32PolicyKeys>(), files, StatePath(paths),
                                            std::string("HKLM\\") + Win32PolicyKeys::kPolicies);
#else
    return std::make_unique<PolicyFiles>(files, PolicyFiles::Locations::Under("/"), StatePath(paths));
#endif
}

}  // namespace hushline
