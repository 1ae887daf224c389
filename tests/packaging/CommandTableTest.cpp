// SPDX-License-Identifier: GPL-3.0-or-later
// The command table is the one list of hushline-cli's commands: each form it states is
// understood by the parser, and --help and the manual page show every form and text.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "cli/ArgumentParser.h"
#include "cli/CommandTable.h"
#include "cli/FormGrammar.h"
#include "cli/HelpLayout.h"
#include "tests/packaging/PackagingSupport.h"
#include "tests/support/FileBytes.h"

namespace hushline::test {
namespace {

// Walks the command table entry by entry and holds three readers of it to the same forms and
// descriptions: the argument parser, the help text and the rendered manual page. FormGrammar
// splits each form into words; literals are typed as they stand and placeholders are replaced by
// samples, so that a form becomes arguments the parser can judge. The help and the manual page are
// searched as text, with blanks squeezed where wrapping could split a description. Each manual
// page test makes its own ToolRun, through which the external programs run.
std::string Printed(const std::vector<std::string>& words) {
    std::string out;
    for (const std::string& word : words) out += (out.empty() ? "" : " ") + word;
    return out;
}

TEST(CommandTable, EveryFormParsesAsItsCommand) {
    for (const CommandTable::Entry& entry : CommandTable::Commands()) {
        for (const std::string& form : FormGrammar::Forms(entry)) {
            std::vector<std::string> args = {entry.word};
            // A literal word is passed unchanged, while a placeholder's name would be no real
            // argument, so a sample value takes its place.
            for (const FormGrammar::Word& word : FormGrammar::WordsOf(form))
                args.push_back(word.placeholder ? SampleFor(word.bare) : word.bare);
            const CommandLine line = ArgumentParser::Parse(args);
            EXPECT_EQ(line.GetAction(), CommandLine::Action::Run) << Printed(args) << ": " << line.Error();
            // The parsed command is compared through its family, so a form may parse to a more
            // specific command as long as that belongs to this entry.
            EXPECT_EQ(CommandTable::Family(line.GetCommand()), entry.command) << Printed(args);
        }
    }
}

TEST(CommandTable, WordsAreUniqueAndEveryPlaceholderIsKnown) {
    std::set<std::string> placeholders;
    for (const FormGrammar::Placeholder& placeholder : FormGrammar::Placeholders())
        placeholders.insert(placeholder.name);
    std::set<std::string> words;
    for (const CommandTable::Entry& entry : CommandTable::Commands()) {
        // insert() reports false in `second` when the word is already in the set, which is how a
        // duplicate command word shows.
        EXPECT_TRUE(words.insert(entry.word).second) << entry.word;
        EXPECT_FALSE(std::string(entry.summary).empty()) << entry.word;
        for (const std::string& form : FormGrammar::Forms(entry))
            for (const FormGrammar::Word& word : FormGrammar::WordsOf(form)) {
                if (!word.placeholder) continue;
                EXPECT_TRUE(placeholders.count(word.bare)) << word.bare << " in " << form;
            }
    }
}

TEST(CommandTable, HelpShowsEveryFormAndTextWithinEightyColumns) {
    const std::string help = HelpLayout::UsageText();
    for (const CommandTable::Entry& entry : CommandTable::Commands()) {
        for (const std::string& form : FormGrammar::Forms(entry))
            EXPECT_NE(help.find("  " + form), std::string::npos) << form;
        // Both sides are squeezed because the help may break a description across lines.
        EXPECT_NE(Squeezed(help).find(Squeezed(entry.description)), std::string::npos) << entry.word;
    }
    // The commands' lines fit a terminal of 80 columns.
    const std::size_t begin = help.find("\nCommands:\n");
    const std::size_t end = help.find("\nOptions:\n");
    // Both marks must be found before the cut: substr() throws when `begin` is npos.
    ASSERT_NE(begin, std::string::npos);
    ASSERT_NE(end, std::string::npos);
    for (const std::string& line : Lines(help.substr(begin, end - begin))) EXPECT_LE(line.size(), 80u) << line;
}

// The manual page as a terminal of 80 columns shows it, in plain ASCII, without
// hyphenation; what man says on standard error goes to `warnings`.
std::string Rendered(const ToolRun& run, const std::string& page, std::string& warnings) {
    const CliRun man = run("/usr/bin/man", {"--warnings", "-l", PackagingFile(page)},
                           {"MANWIDTH=80", "LANG=C", "MANROFFOPT=-rHY=0", "MAN_KEEP_FORMATTING="});
    // A failed run is only recorded here, since a fatal ASSERT cannot be used in a function that
    // returns a value.
    EXPECT_EQ(man.exitCode, 0) << page << ": " << man.err;
    warnings = man.err;
    return man.out;
}

TEST(ManualPage, ListsEveryFormAndTextOfTheTable) {
    ToolRun run;
    std::string warnings;
    const std::string page = Squeezed(Rendered(run, "man/hushline-cli.1", warnings));
    EXPECT_EQ(warnings, "");
    for (const CommandTable::Entry& entry : CommandTable::Commands()) {
        // The page is already squeezed, so a form is found even where man wrapped it at a blank.
        for (const std::string& form : FormGrammar::Forms(entry)) EXPECT_NE(page.find(form), std::string::npos) << form;
        EXPECT_NE(page.find(Squeezed(entry.description)), std::string::npos) << entry.word;
    }
}

TEST(ManualPage, BothPagesRenderWithoutWarningsAndAreInstalledCompressed) {
    ToolRun run;
    for (const std::string page : {"man/hushline.1", "man/hushline-cli.1"}) {
        std::string warnings;
        const std::string text = Rendered(run, page, warnings);
        EXPECT_EQ(warnings, "") << page;
        // This text is left unsqueezed because a heading must fill a whole line, from one line
        // break to the next.
        for (const char* section : {"NAME", "SYNOPSIS", "DESCRIPTION", "EXIT STATUS", "FILES", "SEE ALSO"})
            EXPECT_NE(text.find(std::string("\n") + section + "\n"), std::string::npos) << page << ": " << section;
        // The compressed copy, which the package installs, holds the same page and no time stamp.
        const CliRun unpacked = run("/bin/gzip", {"-dc", PackagingFile(page + ".gz")});
        EXPECT_EQ(unpacked.exitCode, 0) << unpacked.err;
        EXPECT_EQ(unpacked.out, ReadBytes(PackagingFile(page))) << page;
        const std::string packed = ReadBytes(PackagingFile(page + ".gz"));
        ASSERT_GE(packed.size(), 8u);
        // Bytes 4 to 7 of a gzip header hold the modification time, and four zero bytes mean that
        // none is recorded.
        EXPECT_EQ(packed.substr(4, 4), std::string(4, '\0')) << page << ".gz carries a time stamp";
    }
}

}  // namespace
}  // namespace hushline::test
