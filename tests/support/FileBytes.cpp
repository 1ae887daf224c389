#include "tests/support/FileBytes.h"

#include <fstream>
#include <iterator>
#include <stdexcept>

namespace hushline::test {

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

}  // namespace hushline::test
