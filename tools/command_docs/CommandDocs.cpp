// SPDX-License-Identifier: GPL-3.0-or-later
// hushline-command-docs: makes the parts of the manual page and of the bash, zsh and fish
// completions that list hushline-cli's commands, from the command table itself
// (CommandTable::Commands), so that none of them can miss a command. The build runs it:
//   hushline-command-docs words                         one command word per line
//   hushline-command-docs man|bash|zsh|fish TEMPLATE OUT
// The second form copies TEMPLATE to OUT with the line holding %%COMMAND_TABLE%% replaced
// by the commands in that language.
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "cli/CommandTable.h"
#include "cli/FormGrammar.h"
#include "engine/networks/Catalogue.h"
#include "engine/outputs/HostExport.h"

namespace {

using hushline::CommandTable;
using hushline::FormGrammar;

constexpr std::string_view kMarker = "%%COMMAND_TABLE%%";

// Every placeholder of every synopsis must be one the completions know.
bool CheckPlaceholders() {
    bool known = true;
    for (const CommandTable::Entry& entry : CommandTable::Commands()) {
        for (const std::string& form : FormGrammar::Forms(entry)) {
            for (const FormGrammar::Word& word : FormGrammar::WordsOf(form)) {
                if (!word.placeholder) continue;
                bool found = false;
                for (const FormGrammar::Placeholder& placeholder : FormGrammar::Placeholders())
                    found = found || word.bare == placeholder.name;
                if (!found) {
                    std::cerr << "hushline-command-docs: the completions do not know the placeholder " << word.bare
                              << " of \"" << form << "\"; add it to kPlaceholders in cli/FormGrammar.cpp\n";
                    known = false;
                }
            }
        }
    }
    return known;
}

// The word the completions' scripts know a kind of placeholder by.
const char* OffersWord(FormGrammar::Offers offers) {
    switch (offers) {
        case FormGrammar::Offers::NetworkNames: return "networks";
        case FormGrammar::Offers::Files: return "files";
        case FormGrammar::Offers::ExportFormats: return "formats";
        case FormGrammar::Offers::Nothing: break;
    }
    return "";
}

std::vector<std::string> NetworkNames() {
    std::vector<std::string> names;
    for (int i = 0; i < hushline::Catalogue::kCount; ++i) names.emplace_back(hushline::Catalogue::Name(i));
    return names;
}

// --- The manual page ---------------------------------------------------------------------

// Text as roff shows it: backslashes kept, a leading dot or quote not taken for a request,
// and every dash of an option written as the minus sign that can be copied into a shell
// (and that a line is never broken at, as it may be at a hyphen: --even-if-locked).
std::string Roff(std::string_view text) {
    std::string out;
    bool wordStart = true;
    bool inOption = false;
    for (const char c : text) {
        if (c == '\\') {
            out += "\\e";
        } else if (c == '-' && (wordStart || inOption)) {
            out += "\\-";
            inOption = true;
        } else {
            out += c;
        }
        wordStart = c == ' ' || c == '(' || c == '[';
        if (wordStart) inOption = false;
    }
    if (!out.empty() && (out[0] == '.' || out[0] == '\'')) out.insert(0, "\\&");
    return out;
}

// A form with its command and literal words in bold, placeholders in italics.
std::string RoffForm(const CommandTable::Entry& entry, const std::string& form) {
    std::string out = "\\fB" + Roff(entry.word) + "\\fR";
    for (const FormGrammar::Word& word : FormGrammar::WordsOf(form)) {
        out += ' ';
        if (word.optional) out += '[';
        out += (word.placeholder ? "\\fI" : "\\fB") + Roff(word.bare) + "\\fR";
        if (word.repeats) out += "...";
        if (word.optional) out += ']';
    }
    return out;
}

std::string ManCommands() {
    std::string out;
    for (const CommandTable::Entry& entry : CommandTable::Commands()) {
        bool first = true;
        for (const std::string& form : FormGrammar::Forms(entry)) {
            out += first ? ".TP\n" : ".TQ\n";
            out += RoffForm(entry, form) + "\n";
            first = false;
        }
        out += Roff(entry.description) + "\n";
    }
    return out;
}

// --- The completions ---------------------------------------------------------------------

// A word in single quotes for bash and zsh.
std::string ShellQuoted(std::string_view text) {
    std::string out = "'";
    for (const char c : text) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

// A word in single quotes for fish, where a backslash escapes a quote or itself.
std::string FishQuoted(std::string_view text) {
    std::string out = "'";
    for (const char c : text) {
        if (c == '\'' || c == '\\') out += '\\';
        out += c;
    }
    return out + "'";
}

struct Lists {
    std::vector<std::string> commands;   // the words
    std::vector<std::string> described;  // "word:summary"
    std::vector<std::string> summaries;
    std::vector<std::string> forms;
    std::vector<std::string> kinds;  // "PLACEHOLDER:offers"
    std::vector<std::string> networks;
    std::vector<std::string> formats;
};

Lists MakeLists() {
    Lists lists;
    for (const CommandTable::Entry& entry : CommandTable::Commands()) {
        lists.commands.emplace_back(entry.word);
        lists.described.push_back(std::string(entry.word) + ":" + entry.summary);
        lists.summaries.emplace_back(entry.summary);
        for (const std::string& form : FormGrammar::Forms(entry)) lists.forms.push_back(form);
    }
    for (const FormGrammar::Placeholder& placeholder : FormGrammar::Placeholders())
        lists.kinds.push_back(std::string(placeholder.name) + ":" + OffersWord(placeholder.offers));
    lists.networks = NetworkNames();
    for (const char* word : hushline::HostExport::FormatWords()) lists.formats.emplace_back(word);
    return lists;
}

std::string ShellArray(const char* name, const std::vector<std::string>& items) {
    std::string out = std::string(name) + "=(";
    std::size_t column = out.size();
    for (std::size_t i = 0; i < items.size(); ++i) {
        const std::string item = ShellQuoted(items[i]);
        if (i > 0 && column + 1 + item.size() > 100) {
            out += "\n    ";
            column = 4;
        } else if (i > 0) {
            out += ' ';
            ++column;
        }
        out += item;
        column += item.size();
    }
    return out + ")\n";
}

std::string FishList(const char* name, const std::vector<std::string>& items) {
    std::string out = std::string("set -g ") + name;
    for (const std::string& item : items) out += " \\\n    " + FishQuoted(item);
    return out + "\n";
}

const char* const kGeneratedNote =
    "# Made from hushline-cli's command table by tools/command_docs; change the table, not these lines.\n";

std::string BashCommands() {
    const Lists lists = MakeLists();
    return kGeneratedNote + ShellArray("_hushline_cli_commands", lists.commands) +
           ShellArray("_hushline_cli_forms", lists.forms) + ShellArray("_hushline_cli_kinds", lists.kinds) +
           ShellArray("_hushline_cli_networks", lists.networks) + ShellArray("_hushline_cli_formats", lists.formats);
}

std::string ZshCommands() {
    const Lists lists = MakeLists();
    return kGeneratedNote + ShellArray("_hushline_cli_commands", lists.described) +
           ShellArray("_hushline_cli_forms", lists.forms) + ShellArray("_hushline_cli_kinds", lists.kinds) +
           ShellArray("_hushline_cli_networks", lists.networks) + ShellArray("_hushline_cli_formats", lists.formats);
}

std::string FishCommands() {
    const Lists lists = MakeLists();
    return kGeneratedNote + FishList("__hushline_cli_commands", lists.commands) +
           FishList("__hushline_cli_summaries", lists.summaries) + FishList("__hushline_cli_forms", lists.forms) +
           FishList("__hushline_cli_kinds", lists.kinds) + FishList("__hushline_cli_networks", lists.networks) +
           FishList("__hushline_cli_formats", lists.formats);
}

int Fill(const std::string& templatePath, const std::string& outPath, const std::string& block) {
    std::ifstream in(templatePath, std::ios::binary);
    if (!in) {
        std::cerr << "hushline-command-docs: cannot read " << templatePath << "\n";
        return 1;
    }
    std::ostringstream out;
    std::string line;
    int markers = 0;
    while (std::getline(in, line)) {
        if (line.find(kMarker) != std::string::npos) {
            out << block;
            ++markers;
        } else {
            out << line << "\n";
        }
    }
    if (markers != 1) {
        std::cerr << "hushline-command-docs: " << templatePath << " must hold " << kMarker << " on exactly one line\n";
        return 1;
    }
    std::ofstream file(outPath, std::ios::binary | std::ios::trunc);
    file << out.str();
    file.close();
    if (!file) {
        std::cerr << "hushline-command-docs: cannot write " << outPath << "\n";
        return 1;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
    if (!CheckPlaceholders()) return 1;
    if (args.size() == 1 && args[0] == "words") {
        for (const CommandTable::Entry& entry : CommandTable::Commands()) std::cout << entry.word << "\n";
        return std::cout.flush() ? 0 : 1;
    }
    if (args.size() == 3) {
        if (args[0] == "man") return Fill(args[1], args[2], ManCommands());
        if (args[0] == "bash") return Fill(args[1], args[2], BashCommands());
        if (args[0] == "zsh") return Fill(args[1], args[2], ZshCommands());
        if (args[0] == "fish") return Fill(args[1], args[2], FishCommands());
    }
    std::cerr << "Usage: hushline-command-docs words\n"
                 "       hushline-command-docs man|bash|zsh|fish TEMPLATE OUT\n";
    return 2;
}
