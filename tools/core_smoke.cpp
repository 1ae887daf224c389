// SPDX-License-Identifier: GPL-3.0-or-later
// hushline-smoke: runs the core once, end to end, on copies in a fresh temporary folder:
// the system hosts file is copied there (only read), a settings file is created there,
// Facebook is blocked on the copy, and the resulting list and section are printed. Nothing
// outside the temporary folder is changed.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <string>

#include "engine/Actions.h"
#include "engine/hosts/HostsSection.h"
#include "engine/networks/NetworkModel.h"
#include "engine/networks/NetworkRows.h"
#include "engine/networks/StatusRefresh.h"
#include "platform/FileSystem.h"
#include "platform/Random.h"
#include "platform/SystemPaths.h"
#include "store/SettingsStore.h"

int main() {
    namespace fs = std::filesystem;
    using namespace hushline;

    std::string folder = (fs::temp_directory_path() / "hushline-smoke-XXXXXX").string();
    if (mkdtemp(folder.data()) == nullptr) {
        std::perror("mkdtemp");
        return 1;
    }
    SystemPaths paths;
    paths.hostsFile = folder + "/hosts";
    paths.tempDir = folder + "/";
    paths.settingsFile = folder + "/settings.db";
    std::error_code ec;
    if (!fs::copy_file(SystemPaths::HostsFilePath(), paths.hostsFile, ec))
        std::ofstream(paths.hostsFile) << "127.0.0.1 localhost\n";

    Random::Seed(static_cast<unsigned>(std::time(nullptr)));
    auto model = std::make_unique<NetworkModel>();
    SettingsStore store(paths.settingsFile, FileSystem::Default());
    Actions actions(FileSystem::Default(), store, paths);
    actions.Load(*model);

    std::vector<NetworkRow> rows = RowsOfModel(*model);
    BlockChange::Mark(rows, BlockChange::RowsNamed(rows, "Facebook"), kStatusBlocked);

    const bool ok = actions.Apply(rows, *model).result == BlockOutcome::Result::Written;

    for (const NetworkRow& row : rows) std::cout << row.name << '\t' << row.status << '\n';
    std::ifstream hosts(paths.hostsFile);
    std::string line;
    int sectionLines = 0;
    bool inside = false;
    while (std::getline(hosts, line)) {
        if (line.find(HostsSection::kStartMarker) != std::string::npos) inside = true;
        if (inside) ++sectionLines;
    }
    std::cout << "\nRewrite " << (ok ? "succeeded" : "failed") << "; the section of " << paths.hostsFile << " has "
              << sectionLines << " lines (Facebook's host table and the markers).\n";
    fs::remove_all(folder, ec);
    return ok ? 0 : 1;
}
