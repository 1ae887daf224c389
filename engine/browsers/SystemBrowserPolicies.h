// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <memory>
#include <string>

#include "engine/browsers/BrowserPolicies.h"
#include "platform/SystemPaths.h"

namespace hushline {

class FileSystem;

// The browsers' policies of this system, for a front end whose files are these.
class SystemBrowserPolicies {
public:
    // The system's policy files (Linux) or keys (Windows) when `paths.hostsFile` is the
    // system's own hosts file, the one the browsers' lookups read; null otherwise, since
    // no browser follows another hosts file. What the policies replaced is remembered in
    // StatePath(paths).
    static std::unique_ptr<BrowserPolicies> For(FileSystem& files, const SystemPaths& paths);
    // The state file beside settings.db.
    static std::string StatePath(const SystemPaths& paths);
};

}  // namespace hushline
