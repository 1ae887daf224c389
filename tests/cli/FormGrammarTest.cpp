// SPDX-License-Identifier: GPL-3.0-or-later
// How a synopsis of the command table is read into forms and words: what the manual page,
// the completions and their tests see of each command.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli/FormGrammar.h"

namespace hushline::test {
namespace {

TEST(FormGrammar, ASynopsisIsSplitAtItsBarsIntoFormsThatBeginWithTheWord) {
    const struct {
        const char* synopsis;
        std::vector<std::string> forms;
    } cases[] = {
        {"", {"check"}},
        {"[--json]", {"check [--json]"}},
        {"NAME... | --all", {"check NAME...", "check --all"}},
        {"on | off | status", {"check on", "check off", "check status"}},
        // Only " | " separates forms: a bar inside a word is part of it.
        {"a|b", {"check a|b"}},
    };
    for (const auto& c : cases) {
        const CommandTable::Entry entry{"check", CommandLine::Command::Check, c.synopsis, "", ""};
        EXPECT_EQ(FormGrammar::Forms(entry), c.forms) << c.synopsis;
    }
}

struct WordCase {
    const char* token;
    const char* bare;
    bool placeholder;
    bool optional;
    bool repeats;
};

TEST(FormGrammar, EachWordAfterTheCommandSaysWhatItIs) {
    const WordCase cases[] = {
        {"NAME", "NAME", true, false, false},
        {"NAME...", "NAME", true, false, true},
        {"[FILE]", "FILE", true, true, false},
        {"WEBSITE-LIST", "WEBSITE-LIST", true, false, false},
        {"--all", "--all", false, false, false},
        {"[--even-if-locked]", "--even-if-locked", false, true, false},
        {"add", "add", false, false, false},
        // Upper case with anything but letters and dashes is no placeholder.
        {"NAME2", "NAME2", false, false, false},
        {"Name", "Name", false, false, false},
        // Brackets count only in pairs around the whole word.
        {"[FILE", "[FILE", false, false, false},
    };
    for (const WordCase& c : cases) {
        const std::vector<FormGrammar::Word> words = FormGrammar::WordsOf(std::string("block ") + c.token);
        ASSERT_EQ(words.size(), 1u) << c.token;
        EXPECT_EQ(words[0].bare, c.bare) << c.token;
        EXPECT_EQ(words[0].placeholder, c.placeholder) << c.token;
        EXPECT_EQ(words[0].optional, c.optional) << c.token;
        EXPECT_EQ(words[0].repeats, c.repeats) << c.token;
    }
}

TEST(FormGrammar, TheCommandWordItselfIsNoneOfTheFormsWords) {
    EXPECT_TRUE(FormGrammar::WordsOf("password").empty());
    const std::vector<FormGrammar::Word> words = FormGrammar::WordsOf("schedule remove ID");
    ASSERT_EQ(words.size(), 2u);
    EXPECT_EQ(words[0].bare, "remove");
    EXPECT_EQ(words[1].bare, "ID");
    EXPECT_TRUE(words[1].placeholder);
}

}  // namespace
}  // namespace hushline::test
