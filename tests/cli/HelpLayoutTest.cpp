// SPDX-License-Identifier: GPL-3.0-or-later
// The layout of --help: 80 columns, each command's forms at the left margin and its text
// from the 35th column, the text whole and in order.
#include <gtest/gtest.h>

#include <span>
#include <sstream>
#include <string>
#include <vector>

#include "cli/CommandTable.h"
#include "cli/FormGrammar.h"
#include "cli/HelpLayout.h"

namespace hushline::test {
namespace {

constexpr std::size_t kTextColumn = 34;

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// `text` with every run of blanks as one blank.
std::string Collapsed(const std::string& text) {
    std::string out;
    for (const char c : text) {
        if (c == ' ' && (out.empty() || out.back() == ' ')) continue;
        out += c;
    }
    if (!out.empty() && out.back() == ' ') out.pop_back();
    return out;
}

bool BeginsWithForm(const std::string& line, const std::string& form) {
    const std::string head = "  " + form;
    return line.rfind(head, 0) == 0 && (line.size() == head.size() || line[head.size()] == ' ');
}

// Each command's lines of the Commands section, in the table's order: from the line of its
// first form to the next command's.
std::vector<std::vector<std::string>> CommandBlocks(const std::vector<std::string>& help) {
    std::size_t i = 0;
    while (i < help.size() && help[i] != "Commands:") ++i;
    std::vector<std::vector<std::string>> blocks;
    for (const CommandTable::Entry& entry : CommandTable::Commands()) {
        const std::string first = FormGrammar::Forms(entry).front();
        while (i < help.size() && !help[i].empty() && !BeginsWithForm(help[i], first)) {
            if (!blocks.empty()) blocks.back().push_back(help[i]);
            ++i;
        }
        blocks.emplace_back();
    }
    while (i < help.size() && !help[i].empty()) blocks.back().push_back(help[i++]);
    return blocks;
}

TEST(HelpLayout, TheCommandsFitEightyColumnsWithTheirTextsInTheirColumn) {
    const std::vector<std::vector<std::string>> blocks = CommandBlocks(Lines(HelpLayout::UsageText()));
    const std::span<const CommandTable::Entry> commands = CommandTable::Commands();
    ASSERT_EQ(blocks.size(), commands.size());
    for (std::size_t c = 0; c < commands.size(); ++c) {
        const CommandTable::Entry& entry = commands[c];
        const std::vector<std::string>& lines = blocks[c];
        ASSERT_FALSE(lines.empty()) << entry.word << " is missing from --help";
        EXPECT_TRUE(BeginsWithForm(lines.front(), FormGrammar::Forms(entry).front())) << lines.front();
        bool textBegun = false;
        for (const std::string& line : lines) {
            EXPECT_LE(line.size(), 80u) << line;
            const bool textLine = line.find_first_not_of(' ') == kTextColumn;
            // The forms come first (the first of them may share its line with the text);
            // once the text has a line of its own, every line after it is the text's.
            EXPECT_TRUE(textLine || !textBegun) << entry.word << ": " << line;
            textBegun = textBegun || textLine;
        }
        // Nothing lost, nothing added: the forms joined by bars, then the whole text.
        std::string forms;
        for (const std::string& form : FormGrammar::Forms(entry)) forms += (forms.empty() ? "" : " | ") + form;
        // A form that does not fit on its line goes on the next, without a bar; the first
        // line may carry the start of the text too.
        std::string shown;
        bool inText = false;
        for (const std::string& line : lines) {
            const bool textLine = line.find_first_not_of(' ') == kTextColumn;
            shown += (shown.empty() ? "" : inText || textLine ? " " : " | ") + line;
            inText = inText || textLine;
        }
        EXPECT_EQ(Collapsed(shown), Collapsed(forms + " " + entry.description)) << entry.word;
    }
}

}  // namespace
}  // namespace hushline::test
