// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

#include "platform/SystemPaths.h"

namespace hushline::test {

// A fresh directory under the system's temporary directory, removed with everything in
// it when the object goes. Tests put every file they touch in here.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& Path() const { return m_path; }
    // Path of a name inside the directory.
    std::string File(const std::string& name) const;
    // Hosts file, temporary directory (a sub-folder "tmp/") and settings file, all inside.
    SystemPaths Paths() const;

private:
    std::string m_path;
};

}  // namespace hushline::test
