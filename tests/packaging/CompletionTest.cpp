// SPDX-License-Identifier: GPL-3.0-or-later
// The bash, zsh and fish completions of hushline-cli, as the build made them from the
// command table, run by the real shells: every command, every word of every form, the
// built-in networks and the export formats are offered, and nothing after a form's end.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "cli/CommandTable.h"
#include "cli/FormGrammar.h"
#include "engine/networks/Catalogue.h"
#include "engine/outputs/HostExport.h"
#include "tests/packaging/PackagingSupport.h"
#include "tests/support/FileBytes.h"

namespace hushline::test {
namespace {

enum class Shell { Bash, Zsh, Fish };

void PrintTo(Shell shell, std::ostream* os) {
    *os << (shell == Shell::Bash ? "Bash" : shell == Shell::Zsh ? "Zsh" : "Fish");
}

// What stands for "the shell offers file names here": bash and fish list the files of the
// folder (it holds this one), zsh's stand-in for _files says so.
const char* const kFileInFolder = "picked.txt";
const char* const kZshFiles = "<files>";

// zsh runs the completion function as its completion system would, with stand-ins for
// the system's own functions that print what they were given.
const char* const kZshScript = R"(
cd "$1"; fpath=("$2" $fpath); shift 2
compadd() {
  while (( $# )); do
    case $1 in
      (-M|-J|-X|-t) shift 2 ;;
      (-a) print -rl -- ${(P)2}; shift 2 ;;
      (--) shift; print -rl -- "$@"; return ;;
      (-*) shift ;;
      (*) print -rl -- "$@"; return ;;
    esac
  done
}
_files() { print -r -- '<files>' }
_describe() { print -rl -- ${${(P)${@[-1]}}%%:*} }
autoload -Uz _hushline-cli
words=(hushline-cli "$@"); CURRENT=$#words
_hushline-cli
)";

const char* const kBashScript = R"(
cd "$1"; source "$2"; shift 2
COMP_WORDS=(hushline-cli "$@"); COMP_CWORD=$#
_hushline_cli 2>/dev/null
printf '%s\n' "${COMPREPLY[@]}"
)";

const char* const kFishScript = R"(
cd $argv[1]; source $argv[2]
set -l typed (string escape -- $argv[3..-2])
complete -C "hushline-cli $typed $argv[-1]"
)";

class Completion : public ::testing::TestWithParam<Shell> {
protected:
    void SetUp() override {
        std::filesystem::create_directory(folder);
        WriteBytes(folder + "/" + kFileInFolder, "");
    }

    // The words offered for the last of `words` (the word being completed; "" for a new
    // one), as the user would see them: without bash's backslashes and fish's
    // descriptions, and only those that begin with it (ignoring case, as zsh is told to).
    std::vector<std::string> Complete(const std::vector<std::string>& words) const {
        CliRun result;
        switch (GetParam()) {
            case Shell::Bash: {
                std::vector<std::string> args = {"-c", kBashScript, "bash", folder,
                                                 PackagingFile("completions/hushline-cli")};
                args.insert(args.end(), words.begin(), words.end());
                result = run("/bin/bash", args);
                break;
            }
            case Shell::Zsh: {
                std::vector<std::string> args = {"-f", "-c", kZshScript, "zsh", folder, PackagingFile("completions")};
                args.insert(args.end(), words.begin(), words.end());
                result = run("/usr/bin/zsh", args);
                break;
            }
            case Shell::Fish: {
                std::vector<std::string> args = {"--no-config", "-c", kFishScript, folder,
                                                 PackagingFile("completions/hushline-cli.fish")};
                args.insert(args.end(), words.begin(), words.end());
                result = run("/usr/bin/fish", args);
                break;
            }
        }
        EXPECT_EQ(result.exitCode, 0) << result.err;
        EXPECT_EQ(result.err, "");
        const std::string& current = words.back();
        std::vector<std::string> offered;
        for (std::string line : Lines(result.out)) {
            if (GetParam() == Shell::Fish) line = line.substr(0, line.find('\t'));
            if (GetParam() == Shell::Bash) line.erase(std::remove(line.begin(), line.end(), '\\'), line.end());
            if (line.empty()) continue;
            if (line != kZshFiles && !StartsIgnoringCase(line, current)) continue;
            offered.push_back(line);
        }
        return offered;
    }

    static bool StartsIgnoringCase(const std::string& text, const std::string& prefix) {
        if (text.size() < prefix.size()) return false;
        for (std::size_t i = 0; i < prefix.size(); ++i)
            if (std::tolower(static_cast<unsigned char>(text[i])) !=
                std::tolower(static_cast<unsigned char>(prefix[i])))
                return false;
        return true;
    }

    // What a completion must offer where a form has this word.
    std::vector<std::string> Expected(const FormGrammar::Word& word) const {
        if (!word.placeholder) return {word.bare};
        for (const FormGrammar::Placeholder& placeholder : FormGrammar::Placeholders()) {
            if (word.bare != placeholder.name) continue;
            switch (placeholder.offers) {
                case FormGrammar::Offers::NetworkNames: {
                    std::vector<std::string> names;
                    for (int i = 0; i < Catalogue::kCount; ++i) names.emplace_back(Catalogue::Name(i));
                    return names;
                }
                case FormGrammar::Offers::Files: return {GetParam() == Shell::Zsh ? kZshFiles : kFileInFolder};
                case FormGrammar::Offers::ExportFormats: {
                    std::vector<std::string> formats;
                    for (const char* format : HostExport::FormatWords()) formats.emplace_back(format);
                    return formats;
                }
                case FormGrammar::Offers::Nothing: return {};
            }
        }
        ADD_FAILURE() << "a placeholder that is not in the table: " << word.bare;
        return {};
    }

    static std::string Printed(const std::vector<std::string>& words) {
        std::string out = "hushline-cli";
        for (const std::string& word : words) out += " '" + word + "'";
        return out;
    }

    ToolRun run;
    // The shells' working folder: it holds only the one file.
    const std::string folder = run.Home().File("folder");
};

TEST_P(Completion, OffersExactlyTheCommandsOfTheTableAndTheOptions) {
    std::set<std::string> expected = {"--hosts", "--settings", "--help", "--version"};
    for (const CommandTable::Entry& entry : CommandTable::Commands()) expected.insert(entry.word);
    const std::vector<std::string> offered = Complete({""});
    EXPECT_EQ(std::set<std::string>(offered.begin(), offered.end()), expected);
    // The options come before the command, and their files do not count as it.
    const std::vector<std::string> afterOptions = Complete({"--settings", "settings.db", "--hosts=hosts", ""});
    EXPECT_EQ(std::set<std::string>(afterOptions.begin(), afterOptions.end()), expected);
}

TEST_P(Completion, OffersEveryWordOfEveryFormWhereItStands) {
    for (const CommandTable::Entry& entry : CommandTable::Commands()) {
        for (const std::string& form : FormGrammar::Forms(entry)) {
            const std::vector<FormGrammar::Word> formWords = FormGrammar::WordsOf(form);
            std::vector<std::string> typed = {entry.word};
            // Each word in turn, and once more a repeating last one.
            const std::size_t positions = formWords.size() + (!formWords.empty() && formWords.back().repeats ? 1 : 0);
            for (std::size_t i = 0; i < positions; ++i) {
                const FormGrammar::Word& word = formWords[std::min(i, formWords.size() - 1)];
                std::vector<std::string> words = typed;
                words.push_back("");
                const std::vector<std::string> offered = Complete(words);
                for (const std::string& want : Expected(word))
                    EXPECT_NE(std::find(offered.begin(), offered.end(), want), offered.end())
                        << Printed(words) << " does not offer " << want << " (" << form << ")";
                typed.push_back(word.placeholder ? SampleFor(word.bare) : word.bare);
            }
        }
    }
}

struct Case {
    const char* label;
    std::vector<std::string> words;
    std::vector<std::string> offered;  // in any order
};

TEST_P(Completion, OffersOnlyWhatFitsWhatWasTyped) {
    const std::vector<Case> cases = {
        {"AWordBegun", {"remove-"}, {"remove-section"}},
        {"ANameIgnoringCase", {"--settings", "x", "block", "fa"}, {"Facebook"}},
        {"ANameWithBlanks", {"unblock", "Facebook", "qq"}, {"QQ & QZone"}},
        {"NothingAfterAll", {"block", "--all", ""}, {}},
        {"NothingAfterTheLastArgument", {"remove", "Facebook", ""}, {}},
        {"NothingForAWebsiteList", {"add", "Forum", ""}, {}},
        {"NothingAfterStatusJson", {"status", "--json", ""}, {}},
        {"AFileAfterTheFormat", {"export", "dnsmasq", ""}, {GetParam() == Shell::Zsh ? kZshFiles : kFileInFolder}},
        {"TheFormatAfterAll", {"export", "--all", "unb"}, {"unbound"}},
        {"AFileForTheSettings", {"--settings", "pick"}, {GetParam() == Shell::Zsh ? kZshFiles : kFileInFolder}},
        {"NothingForAnUnknownCommand", {"frobnicate", ""}, {}},
    };
    for (const Case& c : cases) {
        const std::vector<std::string> offered = Complete(c.words);
        EXPECT_EQ(std::multiset<std::string>(offered.begin(), offered.end()),
                  std::multiset<std::string>(c.offered.begin(), c.offered.end()))
            << c.label << ": " << Printed(c.words);
    }
}

INSTANTIATE_TEST_SUITE_P(Shells, Completion, ::testing::Values(Shell::Bash, Shell::Zsh, Shell::Fish),
                         [](const ::testing::TestParamInfo<Shell>& info) {
                             return info.param == Shell::Bash ? "Bash" : info.param == Shell::Zsh ? "Zsh" : "Fish";
                         });

}  // namespace
}  // namespace hushline::test
