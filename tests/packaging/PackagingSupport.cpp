// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/packaging/PackagingSupport.h"

#include <sstream>
#include <string>

namespace hushline::test {

// Gives the packaging tests their file paths, a controlled way to run programs, and texts in a
// form that can be compared. The paths start at two folders fixed when the tests are compiled. A
// ToolRun keeps one home folder for its lifetime, so its runs share what earlier ones left there.
std::string PackagingFile(const std::string& name) { return std::string(HUSHLINE_PACKAGING_DIR) + "/" + name; }

std::string SourceFile(const std::string& name) { return std::string(HUSHLINE_SOURCE_DIR) + "/" + name; }

ToolRun::ToolRun() = default;

CliRun ToolRun::operator()(const std::string& program, const std::vector<std::string>& args,
                           const std::vector<std::string>& environment) const {
    CliProcess process(program);
    std::vector<std::string> all = {"PATH=/usr/bin:/bin",
                                    "LANG=C.UTF-8",
                                    "HOME=" + m_home.Path(),
                                    "XDG_CONFIG_HOME=" + m_home.File("config"),
                                    "XDG_DATA_HOME=" + m_home.File("data"),
                                    "XDG_CACHE_HOME=" + m_home.File("cache")};
    // Added after the plain entries without replacing them: a caller's LANG=C follows LANG=C.UTF-8
    // in the list.
    all.insert(all.end(), environment.begin(), environment.end());
    process.SetEnvironment(all);
    return process.Run(args);
}

// A final line break adds no empty line, but one in the middle does: "a\n\nb\n" gives "a", "" and
// "b".
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) lines.push_back(line);
    return lines;
}

std::string Squeezed(const std::string& text) {
    std::string out;
    for (const char c : text) {
        const bool blank = c == ' ' || c == '\n' || c == '\t';
        // Drops leading blanks and all but the first of a run, so "  a \n b " becomes "a b " and
        // the last step removes the end blank.
        if (blank && (out.empty() || out.back() == ' ')) continue;
        out += blank ? ' ' : c;
    }
    if (!out.empty() && out.back() == ' ') out.pop_back();
    return out;
}

// The parser must accept each value where its placeholder stands.
std::string SampleFor(const std::string& placeholder) {
    if (placeholder == "FILE") return "out.html";
    if (placeholder == "FORMAT") return "hosts";
    if (placeholder == "WEBSITE-LIST") return "forum.example";
    if (placeholder == "NEW-NAME") return "Forum";
    if (placeholder == "DURATION") return "2h";
    if (placeholder == "TIME") return "17:30";
    if (placeholder == "DAYS") return "Mon-Fri";
    if (placeholder == "START") return "09:00";
    if (placeholder == "END") return "17:00";
    if (placeholder == "ID") return "1";
    return "Facebook";
}

}  // namespace hushline::test
