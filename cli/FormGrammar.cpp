// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/FormGrammar.h"

#include <string_view>
#include <utility>

namespace hushline {

namespace {

constexpr FormGrammar::Placeholder kPlaceholders[] = {
    {"NAME", FormGrammar::Offers::NetworkNames},
    {"OLD-NAME", FormGrammar::Offers::NetworkNames},
    {"NEW-NAME", FormGrammar::Offers::Nothing},
    {"WEBSITE-LIST", FormGrammar::Offers::Nothing},
    {"FILE", FormGrammar::Offers::Files},
    {"FORMAT", FormGrammar::Offers::ExportFormats},
    {"DURATION", FormGrammar::Offers::Nothing},
    {"TIME", FormGrammar::Offers::Nothing},
    {"DAYS", FormGrammar::Offers::Nothing},
    {"START", FormGrammar::Offers::Nothing},
    {"END", FormGrammar::Offers::Nothing},
    {"ID", FormGrammar::Offers::Nothing},
};

// "[FILE]" -> "FILE" and true; `token` stays as it is otherwise.
bool Unwrapped(std::string& token, std::string_view open, std::string_view close) {
    if (token.size() < open.size() + close.size() || !token.starts_with(open) || !token.ends_with(close)) return false;
    token = token.substr(open.size(), token.size() - open.size() - close.size());
    return true;
}

}  // namespace

std::span<const FormGrammar::Placeholder> FormGrammar::Placeholders() { return kPlaceholders; }

std::vector<std::string> FormGrammar::Forms(const CommandTable::Entry& entry) {
    std::vector<std::string> forms;
    const std::string_view synopsis = entry.synopsis;
    std::size_t begin = 0;
    while (true) {
        const std::size_t bar = synopsis.find(" | ", begin);
        const std::string_view arguments = synopsis.substr(begin, bar == std::string_view::npos ? bar : bar - begin);
        forms.push_back(arguments.empty() ? std::string(entry.word) : entry.word + (" " + std::string(arguments)));
        if (bar == std::string_view::npos) return forms;
        begin = bar + 3;
    }
}

std::vector<FormGrammar::Word> FormGrammar::WordsOf(const std::string& form) {
    std::vector<Word> words;
    std::size_t begin = form.find(' ');
    while (begin != std::string::npos) {
        const std::size_t end = form.find(' ', begin + 1);
        std::string token = form.substr(begin + 1, end == std::string::npos ? end : end - begin - 1);
        begin = end;
        if (token.empty()) continue;
        Word word;
        word.optional = Unwrapped(token, "[", "]");
        word.repeats = Unwrapped(token, "", "...");
        word.bare = token;
        word.placeholder = !token.empty() && token[0] >= 'A' && token[0] <= 'Z' &&
                           token.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZ-") == std::string::npos;
        words.push_back(std::move(word));
    }
    return words;
}

}  // namespace hushline
