// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <chrono>
#include <string>

#include "engine/networks/OptionStore.h"

namespace hushline {

class FileSystem;

// The switches in settings.db, in a table of their own ("Options": a name and a value),
// made when the first one is stored, so that programs that know only the Settings and
// CustomSites tables keep working on the same file. Every operation opens its own
// connection and closes it before it returns.
class OptionTable final : public OptionStore {
public:
    static constexpr const char* kTableName = "Options";

    OptionTable(std::string path, FileSystem& files,
                std::chrono::milliseconds busyWait = std::chrono::milliseconds(5000));

    // From now on every operation fails without reaching the file: a load is false, a
    // save NotOpened. For a store that may not use its file (NetworkStore::OpenToOthers).
    void Refuse() { m_refused = true; }

    bool LoadOption(Option option, bool& on) override;
    StoreOutcome SaveOption(Option option, bool on) override;

private:
    std::string m_path;
    FileSystem& m_files;
    std::chrono::milliseconds m_busyWait;
    bool m_refused = false;
};

}  // namespace hushline
