// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/TempDir.h"

#include <cstdlib>
#include <filesystem>
#include <random>
#include <stdexcept>

namespace hushline::test {

namespace {

// A new directory of our own under the system's temporary directory.
std::string MakeUniqueDirectory() {
    const std::filesystem::path base = std::filesystem::temp_directory_path();
#ifdef _WIN32
    // No mkdtemp here: create_directory is false for a name that is taken, so try others.
    std::random_device seed;
    std::mt19937 generator(seed());
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::filesystem::path candidate = base / ("hushline-test-" + std::to_string(generator()));
        std::error_code ec;
        if (std::filesystem::create_directory(candidate, ec)) return candidate.string();
    }
    throw std::runtime_error("no temporary directory could be created");
#else
    std::string pattern = (base / "hushline-test-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    return pattern;
#endif
}

}  // namespace

TempDir::TempDir() : m_path(MakeUniqueDirectory()) { std::filesystem::create_directory(m_path + "/tmp"); }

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
