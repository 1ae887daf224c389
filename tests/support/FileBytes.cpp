// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/FileBytes.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <system_error>
#include <thread>

namespace hushline::test {

// Moves whole files between the disk and strings, and waits for a file that another process
// writes. Both directions use binary mode, so line ends and zero bytes pass unchanged, and both
// throw std::runtime_error when the file cannot be opened. Fixture reads through ReadBytes and
// throws likewise.
std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + path);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteBytes(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) throw std::runtime_error("cannot write " + path);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string Fixture(const std::string& name) { return ReadBytes(std::string(HUSHLINE_TEST_DATA) + "/" + name); }

bool WaitForFile(const std::string& path) {
    for (int i = 0; i < 500; ++i) {
        std::error_code error;
        // With an error_code a missing file does not throw; missing and empty files alike lead to
        // another 10 ms pause.
        const auto size = std::filesystem::file_size(path, error);
        if (!error && size > 0) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

}  // namespace hushline::test
