// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <vector>

#include "tests/cli/CliProcess.h"
#include "tests/support/TempDir.h"

namespace hushline::test {

// A file the build made for the package (the configured desktop entry, metainfo, polkit
// action, manual pages and completions), by its path under the build's packaging/ folder.
std::string PackagingFile(const std::string& name);
// A file of the source tree, by its path from the top.
std::string SourceFile(const std::string& name);

// Runs a system program (an absolute path) with these arguments and nothing of the test's
// own environment: a plain PATH, a C.UTF-8 locale and a home of its own in a fresh
// folder, so that no shell reads or writes the user's files.
class ToolRun {
public:
    ToolRun();
    // `environment` adds "NAME=value" entries to the plain ones.
    CliRun operator()(const std::string& program, const std::vector<std::string>& args,
                      const std::vector<std::string>& environment = {}) const;
    // The folder that is the tool's home; tests may put files in it.
    const TempDir& Home() const { return m_home; }

private:
    TempDir m_home;
};

// The lines of a text, without their line breaks.
std::vector<std::string> Lines(const std::string& text);
// A text with every run of blanks and line breaks made one blank, for comparing texts that
// a program wrapped its own way.
std::string Squeezed(const std::string& text);

// What a test types for a placeholder: a built-in network, a report file, an export format.
std::string SampleFor(const std::string& placeholder);

}  // namespace hushline::test
