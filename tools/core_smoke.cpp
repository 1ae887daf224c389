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

#include "engine/HostsRewrite.h"
#include "engine/HostsSection.h"
#include "engine/MemoryNetworkRows.h"
#include "engine/MessageOwner.h"
#include "engine/NetworkModel.h"
#include "engine/StatusRefresh.h"
#include "platform/Random.h"
#include "platform/SystemPaths.h"
#include "store/SettingsStore.h"

namespace {

class ConsoleOwner final : public hushline::MessageOwner {
public:
    hushline::MessageAnswer ShowMessage(const std::string& text, hushline::MessageIcon,
                                        hushline::MessageButtons) override {
        std::cerr << hushline::kMessageCaption << ": " << text << "\n";
        return hushline::MessageAnswer::Ok;
    }
};

}  // namespace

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
    ConsoleOwner owner;
    auto model = std::make_unique<NetworkModel>();
    model->InitCatalogue();
    SettingsStore store(paths.settingsFile);
    store.LoadSettings(*model, owner);

    MemoryNetworkRows rows;
    RefreshStatusList(rows, *model);
    for (int row = 0; row < rows.RowCount(); ++row)
        if (rows.Cell(row, kColumnName) == " Facebook") rows.SetCell(row, kColumnPending, kStatusBlocked);

    HostsRewrite rewrite(rows, *model, store, owner, paths);
    const bool ok = rewrite.ApplyBlocking(0);

    for (int row = 0; row < rows.RowCount(); ++row)
        std::cout << rows.Cell(row, kColumnName).substr(1) << '\t' << rows.Cell(row, kColumnStatus) << '\n';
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
