// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

namespace hushline::test {

std::string ReadBytes(const std::string& path);
void WriteBytes(const std::string& path, const std::string& bytes);
// Reads a fixture from tests/data.
std::string Fixture(const std::string& name);
// Waits up to five seconds for a file to exist with something in it, as another process
// writes it; true when it does.
bool WaitForFile(const std::string& path);

}  // namespace hushline::test
