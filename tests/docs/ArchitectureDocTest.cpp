// SPDX-License-Identifier: GPL-3.0-or-later
// docs/ARCHITECTURE.md stays true: every file and folder it names exists, every class,
// function and member it names is in the sources, and every target it names is built.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

const fs::path kRoot = HUSHLINE_SOURCE_DIR;

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The sources, by path relative to the root: every C++ and CMake file outside the build
// folders.
std::map<std::string, std::string> Sources() {
    std::map<std::string, std::string> sources;
    for (auto it = fs::recursive_directory_iterator(kRoot); it != fs::recursive_directory_iterator(); ++it) {
        const std::string name = it->path().filename().string();
        if (it->is_directory() && (name.rfind("build", 0) == 0 || name == ".git")) {
            it.disable_recursion_pending();
            continue;
        }
        const std::string extension = it->path().extension().string();
        if (extension == ".h" || extension == ".cpp" || extension == ".cmake" || name == "CMakeLists.txt")
            sources[fs::relative(it->path(), kRoot).generic_string()] = ReadFile(it->path());
    }
    return sources;
}

bool IsWordChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_'; }

// Every identifier-like word of a text.
std::set<std::string> Words(const std::string& text) {
    std::set<std::string> words;
    std::size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && !IsWordChar(text[i])) ++i;
        const std::size_t begin = i;
        while (i < text.size() && IsWordChar(text[i])) ++i;
        if (i > begin) words.insert(text.substr(begin, i - begin));
    }
    return words;
}

// Whether the text declares the type: "class X", "struct X", "enum class X" or "using X"
// followed by something that ends the name.
bool Declares(const std::string& text, const std::string& type) {
    for (const char* keyword : {"class ", "struct ", "using "}) {
        const std::string wanted = keyword + type;
        for (std::size_t at = text.find(wanted); at != std::string::npos; at = text.find(wanted, at + 1)) {
            const std::size_t end = at + wanted.size();
            const bool startsWord = at == 0 || !IsWordChar(text[at - 1]);
            if (startsWord && (end == text.size() || !IsWordChar(text[end]))) return true;
        }
    }
    return false;
}

// The names the page gives in backticks.
std::vector<std::string> NamesOnThePage() {
    const std::string page = ReadFile(kRoot / "docs" / "ARCHITECTURE.md");
    std::vector<std::string> names;
    const std::regex quoted("`([^`\\n]+)`");
    for (auto it = std::sregex_iterator(page.begin(), page.end(), quoted); it != std::sregex_iterator(); ++it)
        names.push_back((*it)[1].str());
    return names;
}

TEST(ArchitecturePage, EveryFileItNamesExists) {
    int checked = 0;
    for (const std::string& name : NamesOnThePage()) {
        // Paths in the tree; not system paths, variables or files outside the repository.
        if (name.find('/') == std::string::npos || name.find(' ') != std::string::npos) continue;
        if (name[0] == '/' || name[0] == '$' || name.rfind("../", 0) == 0) continue;
        ++checked;
        EXPECT_TRUE(fs::exists(kRoot / name)) << name;
    }
    EXPECT_GT(checked, 5);
}

TEST(ArchitecturePage, EveryClassAndMemberItNamesIsInTheSources) {
    const std::map<std::string, std::string> sources = Sources();
    std::set<std::string> everyWord;
    for (const auto& [path, text] : sources) {
        const std::set<std::string> words = Words(text);
        everyWord.insert(words.begin(), words.end());
    }
    const std::regex identifier("([A-Z][A-Za-z0-9]*)(::([A-Za-z_][A-Za-z0-9_]*))?");
    int checked = 0;
    for (const std::string& name : NamesOnThePage()) {
        std::smatch match;
        if (!std::regex_match(name, match, identifier)) continue;
        ++checked;
        const std::string type = match[1].str();
        const std::string member = match[3].str();
        EXPECT_TRUE(everyWord.count(type) > 0) << name << " is named nowhere in the sources";
        if (member.empty()) continue;
        // The files that declare the type must name the member.
        std::set<std::string> declared;
        for (const auto& [path, text] : sources) {
            if (!Declares(text, type)) continue;
            const std::set<std::string> words = Words(text);
            declared.insert(words.begin(), words.end());
        }
        EXPECT_FALSE(declared.empty()) << type << " is declared nowhere";
        EXPECT_TRUE(declared.count(member) > 0) << name << ": " << type << " has no " << member;
    }
    EXPECT_GT(checked, 20);
}

TEST(ArchitecturePage, EveryTargetItNamesIsBuilt) {
    const std::map<std::string, std::string> sources = Sources();
    std::string cmake;
    for (const auto& [path, text] : sources)
        if (path.find(".cmake") != std::string::npos || path.find("CMakeLists.txt") != std::string::npos) cmake += text;
    int checked = 0;
    for (const std::string& name : NamesOnThePage()) {
        if (!std::regex_match(name, std::regex("hushline([_-][a-z_]+)?"))) continue;
        ++checked;
        EXPECT_TRUE(std::regex_search(cmake, std::regex("add_(library|executable)\\(" + name + "[ \\n]")))
            << name << " is no target";
    }
    EXPECT_GT(checked, 5);
}

}  // namespace
