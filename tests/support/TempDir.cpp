#include "tests/support/TempDir.h"

#include <cstdlib>
#include <filesystem>
#include <stdexcept>

namespace hushline::test {

TempDir::TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "hushline-test-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    m_path = pattern;
    std::filesystem::create_directory(m_path + "/tmp");
}

TempDir::~TempDir() {
    std::error_code ec;
    // Files made read-only by a test must not keep the directory alive.
    for (auto& entry : std::filesystem::recursive_directory_iterator(m_path, ec))
        std::filesystem::permissions(entry.path(), std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ec);
    std::filesystem::remove_all(m_path, ec);
}

std::string TempDir::File(const std::string& name) const { return m_path + "/" + name; }

SystemPaths TempDir::Paths() const {
    SystemPaths paths;
    paths.hostsFile = File("hosts");
    paths.tempDir = File("tmp/");
    paths.settingsFile = File("settings.db");
    return paths;
}

}  // namespace hushline::test
