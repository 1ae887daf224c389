// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

#include "engine/browsers/JsonValue.h"

namespace hushline {

class FileSystem;

// The file of our own, beside settings.db, where the policy writers remember what they
// made and what they replaced: a JSON object, readable by its owner only (an
// administrator's policies may hold what others should not read), replaced in one step.
class PolicyStateFile {
public:
    PolicyStateFile(FileSystem& files, std::string path);

    // What the file holds; an empty object when it is missing or is no JSON object.
    JsonValue Load();
    // Replaces the file with `state`; an empty object removes it. False when that failed.
    bool Save(const JsonValue& state);
    const std::string& Path() const { return m_path; }

private:
    FileSystem& m_files;
    std::string m_path;
};

}  // namespace hushline
