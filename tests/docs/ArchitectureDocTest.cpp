// SPDX-License-Identifier: GPL-3.0-or-later
// docs/ARCHITECTURE.md stays true: every file and folder it names exists, every class,
// function and member it names is in the sources, and every target it names is built.
// Beyond names, its tables are read as claims and held to the tree: the layout table (each
// folder's row, what its files may include, whether they include Qt), the engine's rooms
// (which file is in which room, and that a room includes only rooms below it), the test
// folders, and the rule table (where each rule lives and which tests hold it).
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

const fs::path kRoot = HUSHLINE_SOURCE_DIR;
constexpr const char* kPage = "docs/ARCHITECTURE.md";

std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

bool IsBuildFolder(const std::string& name) { return name.rfind("build", 0) == 0 || name == ".git"; }

// The sources, by path relative to the root: every C++ and CMake file outside the build
// folders.
std::map<std::string, std::string> Sources() {
    std::map<std::string, std::string> sources;
    for (auto it = fs::recursive_directory_iterator(kRoot); it != fs::recursive_directory_iterator(); ++it) {
        const std::string name = it->path().filename().string();
        if (it->is_directory() && (IsBuildFolder(name) || name == "node_modules")) {
            it.disable_recursion_pending();
            continue;
        }
        const std::string extension = it->path().extension().string();
        if (extension == ".h" || extension == ".cpp" || extension == ".cmake" || name == "CMakeLists.txt")
            sources[fs::relative(it->path(), kRoot).generic_string()] = ReadFile(it->path());
    }
    return sources;
}

bool IsCpp(const std::string& path) {
    const std::string extension = fs::path(path).extension().string();
    return extension == ".h" || extension == ".cpp";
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

// Whether the text defines the type, not only names it ahead ("class X;"): "class X {",
// "struct X final : Base", "enum class X {", "using X = ...".
bool Defines(const std::string& text, const std::string& type) {
    const std::regex definition("(^|[^A-Za-z0-9_])((class|struct|enum class|enum)\\s+" + type +
                                "(\\s+final)?\\s*[:{]|using\\s+" + type + "\\s*=)");
    return std::regex_search(text, definition);
}

// Whether the text declares or defines a function of that name: a type, a blank, the name
// and its parameters.
bool DeclaresFunction(const std::string& text, const std::string& name) {
    return std::regex_search(text, std::regex("[A-Za-z0-9_>&*]\\s+" + name + "\\("));
}

// The names the page gives in backticks.
std::vector<std::string> Quoted(const std::string& text) {
    std::vector<std::string> names;
    const std::regex quoted("`([^`\\n]+)`");
    for (auto it = std::sregex_iterator(text.begin(), text.end(), quoted); it != std::sregex_iterator(); ++it)
        names.push_back((*it)[1].str());
    return names;
}

std::vector<std::string> NamesOnThePage() { return Quoted(ReadFile(kRoot / kPage)); }

// A name of the code in a table: a type, or a type and one of its members.
struct CodeName {
    std::string type;
    std::string member;
};
std::optional<CodeName> AsCodeName(const std::string& item) {
    static const std::regex identifier("([A-Z][A-Za-z0-9_]*)(::([A-Za-z_][A-Za-z0-9_]*))?");
    std::smatch match;
    if (!std::regex_match(item, match, identifier)) return std::nullopt;
    return CodeName{match[1].str(), match[3].str()};
}

bool IsPath(const std::string& item) { return item.find('/') != std::string::npos && item.find(' ') == std::string::npos; }

// One table of the page: the heading of its section and its rows of cells, the header row
// and the line under it left out.
struct Table {
    std::string heading;
    std::vector<std::vector<std::string>> rows;
};

std::string Trim(const std::string& text) {
    const std::size_t begin = text.find_first_not_of(" \t");
    if (begin == std::string::npos) return std::string();
    return text.substr(begin, text.find_last_not_of(" \t") - begin + 1);
}

std::vector<Table> TablesOfThePage() {
    std::istringstream page(ReadFile(kRoot / kPage));
    std::vector<Table> tables;
    std::string heading;
    bool inTable = false;
    bool inDrawing = false;
    int lineOfTable = 0;
    for (std::string line; std::getline(page, line);) {
        if (line.rfind("```", 0) == 0) inDrawing = !inDrawing;
        if (inDrawing) continue;
        if (line.rfind("## ", 0) == 0) heading = line.substr(3);
        if (line.empty() || line[0] != '|') {
            inTable = false;
            continue;
        }
        if (!inTable) {
            tables.push_back({heading, {}});
            inTable = true;
            lineOfTable = 0;
        }
        // The header, then the line of dashes.
        if (lineOfTable++ < 2) continue;
        std::vector<std::string> cells;
        std::stringstream row(line.substr(1));
        for (std::string cell; std::getline(row, cell, '|');) cells.push_back(Trim(cell));
        tables.back().rows.push_back(cells);
    }
    return tables;
}

// The table under a heading; empty, with a failure, when the page has none.
Table TableUnder(const std::string& heading) {
    for (const Table& table : TablesOfThePage())
        if (table.heading == heading && !table.rows.empty()) return table;
    ADD_FAILURE() << kPage << " has no table under \"## " << heading << "\"; the test reads that table";
    return {};
}

// The rows of the table under a heading that have a cell for each column; a failure names
// each row that has fewer.
std::vector<std::vector<std::string>> RowsUnder(const std::string& heading, const std::vector<std::string>& columns) {
    std::vector<std::vector<std::string>> rows;
    for (std::vector<std::string>& cells : TableUnder(heading).rows) {
        if (cells.size() >= columns.size()) {
            rows.push_back(std::move(cells));
            continue;
        }
        std::string names;
        for (const std::string& column : columns) names += (names.empty() ? "" : ", ") + column;
        ADD_FAILURE() << kPage << ", " << heading << ": a row has " << cells.size() << " cells; each has "
                      << columns.size() << " (" << names << ")";
    }
    return rows;
}

std::vector<std::string> QuotedPaths(const std::string& cell) {
    std::vector<std::string> paths;
    for (const std::string& item : Quoted(cell))
        if (IsPath(item)) paths.push_back(item);
    return paths;
}

// The files a place of the page stands for: a file and its .h or .cpp counterpart, or every
// C++ file under a folder.
std::vector<std::string> FilesOfPlace(const std::map<std::string, std::string>& sources, const std::string& place) {
    std::vector<std::string> files;
    if (place.back() == '/') {
        for (const auto& [path, text] : sources)
            if (IsCpp(path) && path.rfind(place, 0) == 0) files.push_back(path);
        return files;
    }
    const fs::path file(place);
    for (const char* extension : {".h", ".cpp"}) {
        const std::string counterpart = fs::path(file).replace_extension(extension).generic_string();
        if (sources.count(counterpart) > 0) files.push_back(counterpart);
    }
    if (files.empty() && sources.count(place) > 0) files.push_back(place);
    return files;
}

// Empty when the place declares the name (a type, or a function of that name) and names the
// member; otherwise what is missing.
std::string MissingFrom(const std::map<std::string, std::string>& sources, const std::string& place,
                        const CodeName& name) {
    const std::vector<std::string> files = FilesOfPlace(sources, place);
    if (files.empty()) return place + " holds no C++ file";
    bool declared = false;
    std::set<std::string> words;
    for (const std::string& file : files) {
        const std::string& text = sources.at(file);
        declared = declared || Defines(text, name.type) || (name.member.empty() && DeclaresFunction(text, name.type));
        const std::set<std::string> fileWords = Words(text);
        words.insert(fileWords.begin(), fileWords.end());
    }
    if (!declared) return name.type + " is not defined in " + place;
    if (!name.member.empty() && words.count(name.member) == 0)
        return name.type + "::" + name.member + ": " + place + " has no " + name.member;
    return std::string();
}

// ---- The layout table ----

// One row of the layout table: its folders, what their files may include, whether Qt.
struct LayoutRow {
    std::vector<std::string> folders;
    std::vector<std::string> targets;
    std::vector<std::string> names;
    std::vector<std::string> uses;
    bool usesAny = false;
    bool noQt = false;
};

std::vector<LayoutRow> LayoutRows() {
    std::vector<LayoutRow> rows;
    for (const std::vector<std::string>& cells : RowsUnder("Layout", {"folder", "target", "what", "uses", "Qt"})) {
        LayoutRow row;
        row.folders = QuotedPaths(cells[0]);
        row.targets = Quoted(cells[1]);
        row.names = Quoted(cells[2]);
        row.uses = QuotedPaths(cells[3]);
        row.usesAny = cells[3] == "any";
        row.noQt = cells[4] == "no";
        EXPECT_FALSE(row.folders.empty()) << kPage << ", Layout: a row names no folder: " << cells[0];
        rows.push_back(row);
    }
    return rows;
}

// The row whose folder holds the path most closely; null when none does.
const LayoutRow* RowOf(const std::vector<LayoutRow>& rows, const std::string& path) {
    const LayoutRow* best = nullptr;
    std::size_t bestLength = 0;
    for (const LayoutRow& row : rows)
        for (const std::string& folder : row.folders)
            if (path.rfind(folder, 0) == 0 && folder.size() > bestLength) {
                best = &row;
                bestLength = folder.size();
            }
    return best;
}

struct Include {
    int line = 0;
    bool angled = false;
    std::string target;
};

std::vector<Include> IncludesOf(const std::string& text) {
    static const std::regex directive("^\\s*#\\s*include\\s*([<\"])([^>\"]+)[>\"]");
    std::vector<Include> includes;
    std::istringstream lines(text);
    int number = 0;
    for (std::string line; std::getline(lines, line);) {
        ++number;
        std::smatch match;
        if (std::regex_search(line, match, directive))
            includes.push_back({number, match[1].str() == "<", match[2].str()});
    }
    return includes;
}

bool IsQtHeader(const std::string& header) {
    static const std::regex qt("Q[A-Za-z].*|Qt[A-Za-z]*/.*|q[a-z0-9_]*\\.h");
    return std::regex_match(header, qt);
}

std::string Joined(const std::vector<std::string>& items) {
    std::string joined;
    for (const std::string& item : items) joined += (joined.empty() ? "" : ", ") + item;
    return joined.empty() ? std::string("nothing") : joined;
}

// What is wrong with the includes of one file, as the layout table rules them.
std::vector<std::string> LayoutViolations(const std::vector<LayoutRow>& rows, const std::string& path,
                                          const std::string& text) {
    const LayoutRow* row = RowOf(rows, path);
    if (row == nullptr)
        return {path + " is in no folder of the layout table: give its folder a row in " + kPage + ", Layout"};
    std::vector<std::string> violations;
    if (row->usesAny) return violations;
    for (const Include& include : IncludesOf(text)) {
        const std::string where = path + ":" + std::to_string(include.line) + " includes ";
        if (include.angled) {
            if (row->noQt && IsQtHeader(include.target))
                violations.push_back(where + "<" + include.target + ">, a Qt header, but " + row->folders[0] +
                                     " is a folder without Qt (" + kPage +
                                     ", Layout): move the code that needs Qt to ui/, or keep Qt out of it");
            continue;
        }
        // A header beside the file, or the build's configured one: no folder of the tree.
        if (include.target.find('/') == std::string::npos) continue;
        if (RowOf(rows, include.target) == row) continue;
        const bool allowed = std::any_of(row->uses.begin(), row->uses.end(), [&](const std::string& used) {
            return include.target.rfind(used, 0) == 0;
        });
        if (!allowed)
            violations.push_back(where + "\"" + include.target + "\", but " + row->folders[0] +
                                 (row->uses.empty() ? std::string(" may include no other folder")
                                                    : " may use only " + Joined(row->uses)) +
                                 " (" + kPage +
                                 ", Layout): move the code, or change the row if the arrow is meant");
    }
    return violations;
}

// ---- The engine's rooms ----

struct Room {
    int order = 0;
    std::string place;  // a folder ("engine/hosts/") or a file ("engine/MessageTexts.h")
    std::vector<std::string> classes;
};

std::vector<Room> RoomsOnThePage() {
    std::vector<Room> rooms;
    for (const std::vector<std::string>& cells :
         RowsUnder("The engine's rooms", {"order", "room", "what", "classes"})) {
        const std::vector<std::string> places = QuotedPaths(cells[1]);
        if (places.size() != 1 || !std::all_of(cells[0].begin(), cells[0].end(), ::isdigit) || cells[0].empty()) {
            ADD_FAILURE() << kPage << ", The engine's rooms: each row is an order (a number) and one room: "
                          << cells[0] << " | " << cells[1];
            continue;
        }
        Room room{std::stoi(cells[0]), places[0], {}};
        for (const std::string& item : Quoted(cells[3]))
            if (AsCodeName(item)) room.classes.push_back(item);
        rooms.push_back(room);
    }
    return rooms;
}

// The room a file of engine/ is in: the room that names the file itself, or the room that
// is the file's folder; in engine/ itself only a file of a class the door's row names.
const Room* RoomOf(const std::vector<Room>& rooms, const std::string& path) {
    for (const Room& room : rooms)
        if (room.place == path) return &room;
    const std::string folder = fs::path(path).parent_path().generic_string() + "/";
    const std::string stem = fs::path(path).stem().string();
    for (const Room& room : rooms) {
        if (room.place != folder) continue;
        if (folder != "engine/") return &room;
        if (std::find(room.classes.begin(), room.classes.end(), stem) != room.classes.end()) return &room;
    }
    return nullptr;
}

std::string RoomName(const Room& room) {
    std::string name = room.place;
    if (name.rfind("engine/", 0) == 0) name = name.substr(7);
    if (!name.empty() && name.back() == '/') name.pop_back();
    return name.empty() ? std::string("the door") : name;
}

// What is wrong with one file of engine/, as the rooms table rules it.
std::vector<std::string> RoomViolations(const std::vector<Room>& rooms, const std::string& path,
                                        const std::string& text) {
    const Room* own = RoomOf(rooms, path);
    if (own == nullptr)
        return {path + " is in no room that " + kPage +
                " lists (The engine's rooms): put it in the folder of the room it belongs to, or give its new room "
                "a row with its order"};
    std::vector<std::string> violations;
    for (const Include& include : IncludesOf(text)) {
        if (include.angled || include.target.rfind("engine/", 0) != 0) continue;
        const std::string where = path + ":" + std::to_string(include.line) + " includes \"" + include.target + "\"";
        const Room* other = RoomOf(rooms, include.target);
        if (other == nullptr) {
            violations.push_back(where + ", which is in no room the page lists");
            continue;
        }
        if (other == own || other->order < own->order) continue;
        if (other->order == own->order)
            violations.push_back(where + ": " + RoomName(*own) + " and " + RoomName(*other) +
                                 " are siblings (order " + std::to_string(own->order) +
                                 "), which never include each other; move what both need into a room below them");
        else
            violations.push_back(where + ": " + RoomName(*own) + " (order " + std::to_string(own->order) +
                                 ") may include only rooms of a lower order, and " + RoomName(*other) + " is " +
                                 std::to_string(other->order) +
                                 "; move what it needs down, or the file up (" + kPage + ", The engine's rooms)");
    }
    return violations;
}

// ---- The checks ----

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

TEST(PageLayout, EveryFolderOfTheTreeHasARow) {
    const std::vector<LayoutRow> rows = LayoutRows();
    // Hidden folders are the tools' own (the repository, editors, caches); the one that is
    // the project's, .ci/, has a row anyway.
    for (const fs::directory_entry& entry : fs::directory_iterator(kRoot)) {
        const std::string name = entry.path().filename().string();
        if (!entry.is_directory() || IsBuildFolder(name) || name[0] == '.') continue;
        // A folder is covered by its own row or by rows of the folders in it (ui/).
        const bool covered = std::any_of(rows.begin(), rows.end(), [&](const LayoutRow& row) {
            return std::any_of(row.folders.begin(), row.folders.end(),
                               [&](const std::string& folder) { return folder.rfind(name + "/", 0) == 0; });
        });
        EXPECT_TRUE(covered)
            << name << "/ has no row in " << kPage << ", Layout: give it one (folder, target, what, uses, Qt)";
    }
    for (const LayoutRow& row : rows)
        for (const std::string& folder : row.folders)
            EXPECT_TRUE(fs::is_directory(kRoot / folder)) << kPage << ", Layout: " << folder << " is no folder";
}

TEST(PageLayout, EveryClassARowNamesIsDeclaredInItsFolder) {
    const std::map<std::string, std::string> sources = Sources();
    for (const LayoutRow& row : LayoutRows())
        for (const std::string& item : row.names) {
            const std::optional<CodeName> name = AsCodeName(item);
            if (!name) continue;
            std::vector<std::string> missing;
            for (const std::string& folder : row.folders) missing.push_back(MissingFrom(sources, folder, *name));
            EXPECT_TRUE(std::find(missing.begin(), missing.end(), std::string()) != missing.end())
                << kPage << ", Layout, row " << row.folders[0] << ": " << item << " is not in its folder ("
                << missing[0] << "); name it in the row of the folder that holds it";
        }
}

TEST(PageLayout, EveryTargetARowNamesIsMadeInItsFolder) {
    const std::map<std::string, std::string> sources = Sources();
    for (const LayoutRow& row : LayoutRows())
        for (const std::string& target : row.targets) {
            if (!std::regex_match(target, std::regex("hushline([_-][a-z_]+)?"))) continue;
            const std::regex made("add_(library|executable)\\(" + target + "[ \\n]");
            bool found = false;
            for (const auto& [path, text] : sources) {
                const bool cmake = path.find(".cmake") != std::string::npos ||
                                   path.find("CMakeLists.txt") != std::string::npos;
                if (!cmake || !std::regex_search(text, made)) continue;
                // In the row's folder, or the folder above it (ui/CMakeLists.txt makes the
                // library of ui/'s folders).
                const std::string folder = fs::path(path).parent_path().generic_string() + "/";
                for (const std::string& rowFolder : row.folders)
                    found = found || folder == rowFolder || rowFolder.rfind(folder, 0) == 0 ||
                            folder.rfind(rowFolder, 0) == 0;
            }
            EXPECT_TRUE(found) << kPage << ", Layout, row " << row.folders[0] << ": " << target
                               << " is made by no CMake file of that folder";
        }
}

TEST(PageLayout, EveryFolderIncludesOnlyWhatItsRowSays) {
    const std::vector<LayoutRow> rows = LayoutRows();
    for (const auto& [path, text] : Sources()) {
        if (!IsCpp(path)) continue;
        for (const std::string& violation : LayoutViolations(rows, path, text)) ADD_FAILURE() << violation;
    }
}

TEST(PageLayout, EveryTestFolderIsDescribed) {
    const std::vector<std::string> names = NamesOnThePage();
    for (const fs::directory_entry& entry : fs::directory_iterator(kRoot / "tests")) {
        if (!entry.is_directory()) continue;
        const std::string folder = "tests/" + entry.path().filename().string() + "/";
        EXPECT_TRUE(std::find(names.begin(), names.end(), folder) != names.end())
            << folder << " is not described in " << kPage << ": give it a row under \"## Tests\"";
    }
}

TEST(EngineRooms, EveryEngineFileIsInARoomThePageLists) {
    const std::vector<Room> rooms = RoomsOnThePage();
    for (const fs::directory_entry& entry : fs::directory_iterator(kRoot / "engine")) {
        if (!entry.is_directory()) continue;
        const std::string folder = "engine/" + entry.path().filename().string() + "/";
        EXPECT_NE(RoomOf(rooms, folder + "Any.h"), nullptr)
            << folder << " is no room in " << kPage << ", The engine's rooms: give it a row with its order";
    }
    for (const auto& [path, text] : Sources()) {
        if (!IsCpp(path) || path.rfind("engine/", 0) != 0) continue;
        EXPECT_NE(RoomOf(rooms, path), nullptr)
            << path << " is in no room that " << kPage
            << " lists (The engine's rooms): put it in the folder of its room, or name its class in the door's row";
    }
}

TEST(EngineRooms, EveryClassARoomNamesIsDeclaredInIt) {
    const std::map<std::string, std::string> sources = Sources();
    for (const Room& room : RoomsOnThePage())
        for (const std::string& item : room.classes) {
            // The door's files are those directly in engine/, not the rooms under it.
            const std::string place = room.place == "engine/" ? "engine/" + item + ".h" : room.place;
            const std::string missing = MissingFrom(sources, place, *AsCodeName(item));
            EXPECT_EQ(missing, "") << kPage << ", The engine's rooms: " << item << " is named in " << room.place
                                   << ", but " << missing;
        }
}

TEST(EngineRooms, NoRoomIncludesARoomAboveItOrASibling) {
    const std::vector<Room> rooms = RoomsOnThePage();
    for (const auto& [path, text] : Sources()) {
        // A file in no room is the check above's to name.
        if (!IsCpp(path) || path.rfind("engine/", 0) != 0 || RoomOf(rooms, path) == nullptr) continue;
        for (const std::string& violation : RoomViolations(rooms, path, text)) ADD_FAILURE() << violation;
    }
}

// The two checks above on files made up for the case, against the page's own tables: each
// wrong include is found and named, and each right one passes.
TEST(EngineRooms, TheChecksFindEachWrongInclude) {
    const std::vector<Room> rooms = RoomsOnThePage();
    const std::vector<LayoutRow> rows = LayoutRows();
    const struct {
        const char* path;
        const char* include;
        const char* found;  // a part of the message, or null for none
    } cases[] = {
        {"engine/hosts/Made.cpp", "#include \"engine/networks/NetworkModel.h\"", nullptr},
        {"engine/schedule/Made.cpp", "#include \"engine/MessageTexts.h\"", nullptr},
        {"engine/Actions.cpp", "#include \"engine/browsers/JsonValue.h\"", nullptr},
        {"engine/hosts/Made.cpp", "#include \"engine/changes/BlockChange.h\"", "may include only rooms of a lower order"},
        {"engine/networks/Made.h", "#include \"engine/Actions.h\"", "may include only rooms of a lower order"},
        {"engine/connections/Made.cpp", "#include \"engine/browsers/JsonValue.h\"", "are siblings"},
        {"engine/Made.cpp", "#include <string>", "is in no room"},
        {"engine/annex/Made.cpp", "#include <string>", "is in no room"},
        {"engine/hosts/Made.cpp", "#include <QString>", "a Qt header"},
        {"store/Made.cpp", "#include <QtCore/QFile>", "a Qt header"},
        {"platform/Made.cpp", "#include \"engine/networks/NetworkModel.h\"", "may include no other folder"},
        {"engine/hosts/Made.cpp", "#include \"store/SettingsStore.h\"", "may use only"},
        {"ui/controls/Made.cpp", "#include <QWidget>", nullptr},
    };
    for (const auto& each : cases) {
        std::vector<std::string> found = LayoutViolations(rows, each.path, each.include);
        if (std::string(each.path).rfind("engine/", 0) == 0) {
            const std::vector<std::string> inRooms = RoomViolations(rooms, each.path, each.include);
            found.insert(found.end(), inRooms.begin(), inRooms.end());
        }
        if (each.found == nullptr) {
            EXPECT_TRUE(found.empty()) << each.path << " with " << each.include << ": " << Joined(found);
            continue;
        }
        ASSERT_EQ(found.size(), 1u) << each.path << " with " << each.include << ": " << Joined(found);
        EXPECT_NE(found[0].find(each.found), std::string::npos) << found[0];
        EXPECT_NE(found[0].find(each.path), std::string::npos) << "the message names the file: " << found[0];
    }
}

TEST(EngineRooms, TheTestsMirrorTheRooms) {
    const std::vector<Room> rooms = RoomsOnThePage();
    for (const Room& room : rooms) {
        if (room.place.back() != '/' || room.place == "engine/") continue;
        EXPECT_TRUE(fs::is_directory(kRoot / "tests" / room.place))
            << "the room " << room.place << " has no tests/" << room.place << ": its tests go there";
    }
    for (const fs::directory_entry& entry : fs::directory_iterator(kRoot / "tests" / "engine")) {
        if (!entry.is_directory()) continue;
        const std::string room = "engine/" + entry.path().filename().string() + "/";
        EXPECT_TRUE(std::any_of(rooms.begin(), rooms.end(), [&](const Room& each) { return each.place == room; }))
            << "tests/" << room << " mirrors no room of " << kPage;
    }
}

std::vector<std::vector<std::string>> RuleRows() {
    return RowsUnder("Rules, where they live, and their tests", {"rule", "where it lives", "its tests"});
}

TEST(PageRules, EveryPlaceAndClassARuleNamesIsThere) {
    const std::map<std::string, std::string> sources = Sources();
    for (const std::vector<std::string>& cells : RuleRows()) {
        std::string place;
        for (const std::string& item : Quoted(cells[1])) {
            if (IsPath(item)) {
                place = item;
                EXPECT_TRUE(fs::exists(kRoot / place)) << kPage << ", Rules: " << place << " does not exist ("
                                                       << cells[0] << ")";
                continue;
            }
            const std::optional<CodeName> name = AsCodeName(item);
            if (!name) continue;
            ASSERT_FALSE(place.empty()) << kPage << ", Rules: " << item << " comes before the file it lives in ("
                                        << cells[0] << "); write the file first: `path/File.h`: `" << item << "`";
            EXPECT_EQ(MissingFrom(sources, place, *name), "") << kPage << ", Rules: " << cells[0];
        }
    }
}

TEST(PageRules, EveryTestARuleNamesExistsInItsFile) {
    const std::map<std::string, std::string> sources = Sources();
    const std::regex testName("([A-Za-z0-9_]+)\\.([A-Za-z0-9_]+)");
    for (const std::vector<std::string>& cells : RuleRows()) {
        std::string file;
        int tests = 0;
        for (const std::string& item : Quoted(cells[2])) {
            if (IsPath(item)) {
                file = item;
                EXPECT_EQ(sources.count(file), 1u) << kPage << ", Rules: " << file << " does not exist";
                continue;
            }
            std::smatch match;
            if (!std::regex_match(item, match, testName)) continue;
            ++tests;
            ASSERT_FALSE(file.empty()) << kPage << ", Rules: " << item << " comes before its test file ("
                                       << cells[0] << ")";
            const std::regex defined("(TEST|TEST_F|TEST_P|TYPED_TEST|TYPED_TEST_P)\\(\\s*" + match[1].str() +
                                     "\\s*,\\s*" + match[2].str() + "\\s*\\)");
            EXPECT_TRUE(sources.count(file) > 0 && std::regex_search(sources.at(file), defined))
                << kPage << ", Rules: " << item << " is no test of " << file << "; name the test as its TEST line "
                << "does (Suite.Name), in the file that holds it (" << cells[0] << ")";
        }
        EXPECT_GT(tests, 0) << kPage << ", Rules: the rule names no test that holds it: " << cells[0];
    }
}

}  // namespace
