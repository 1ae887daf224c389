#pragma once

#include <string>

namespace hushline::test {

std::string ReadBytes(const std::string& path);
void WriteBytes(const std::string& path, const std::string& bytes);
// Reads a fixture from tests/data.
std::string Fixture(const std::string& name);

}  // namespace hushline::test
