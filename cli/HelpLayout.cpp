// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/HelpLayout.h"

#include <string_view>
#include <vector>

#include "cli/CliTexts.h"
#include "cli/CommandTable.h"
#include "cli/FormGrammar.h"
#include "platform/SystemPaths.h"

namespace hushline {

namespace {

// `text` broken at blanks into lines of at most `width` characters (a longer word stands
// alone), each after `indent` and ending in a line break.
std::string Wrapped(std::string_view text, std::size_t indent, std::size_t width) {
    std::string out;
    std::string line;
    const auto flush = [&] {
        out += std::string(indent, ' ') + line + "\n";
        line.clear();
    };
    std::size_t begin = 0;
    while (begin < text.size()) {
        std::size_t end = text.find(' ', begin);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view word = text.substr(begin, end - begin);
        if (!line.empty() && line.size() + 1 + word.size() > width) flush();
        if (!line.empty()) line += ' ';
        line += word;
        begin = end + 1;
    }
    if (!line.empty()) flush();
    return out;
}

}  // namespace

std::string HelpLayout::UsageText() {
    // The commands' texts begin in this column and end before the 81st.
    constexpr std::size_t kTextColumn = 34;
    constexpr std::size_t kWidth = 80;
    std::string commands;
    for (const CommandTable::Entry& entry : CommandTable::Commands()) {
        // The forms joined by " | " on as few lines of the width as they fit.
        std::vector<std::string> lines(1);
        for (const std::string& form : FormGrammar::Forms(entry)) {
            std::string& line = lines.back();
            if (!line.empty() && 2 + line.size() + 5 + form.size() > kWidth) lines.emplace_back();
            lines.back() += (lines.back().empty() ? "" : "  |  ") + form;
        }
        std::string text = Wrapped(entry.description, kTextColumn, kWidth - kTextColumn);
        if (lines.size() == 1 && 2 + lines[0].size() < kTextColumn - 1) {
            text.replace(0, 2 + lines[0].size(), "  " + lines[0]);
        } else {
            std::string head;
            for (const std::string& line : lines) head += "  " + line + "\n";
            text.insert(0, head);
        }
        commands += text;
    }
    return CliTexts::kHelpHead + commands +
           CliTexts::HelpTail(SystemPaths::Utf8Path(SystemPaths::HostsFilePath()),
                              SystemPaths::Utf8Path(SystemPaths::SettingsFilePath()));
}

}  // namespace hushline
