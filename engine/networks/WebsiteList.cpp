// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/networks/WebsiteList.h"

#include "engine/networks/TextUtil.h"

namespace hushline {

namespace {

// The next comma-separated token after `pos`, skipping runs of commas, without blanks
// around it. Empty at the end of the input.
std::string_view NextToken(std::string_view input, std::size_t& pos) {
    while (pos < input.size() && input[pos] == ',') ++pos;
    if (pos >= input.size()) return {};
    const std::size_t comma = input.find(',', pos);
    const std::size_t end = comma == std::string_view::npos ? input.size() : comma;
    const std::string_view token = input.substr(pos, end - pos);
    pos = comma == std::string_view::npos ? input.size() : comma + 1;
    return TrimmedView(token);
}

bool IsHostCharacter(char c) { return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.'; }

}  // namespace

bool ParseWebsiteList(const std::string& input, std::string& output) {
    const std::string copy = input;  // input and output may be the same string
    output.clear();
    std::string result;
    std::size_t pos = 0;
    for (std::string_view raw = NextToken(copy, pos); !raw.empty(); raw = NextToken(copy, pos)) {
        std::string token = ToLowerAscii(raw);
        if (result.empty() && token == "2") {
            result += "2,";
            continue;
        }
        // The dot is looked for before the prefix goes, so "http://x" is refused.
        if (token.find('.') == std::string::npos) return false;
        if (token.rfind("http://", 0) == 0) token.erase(0, 7);
        if (token.rfind("https://", 0) == 0) token.erase(0, 8);
        for (const char c : token)
            if (!IsHostCharacter(c)) return false;
        result += token;
        result += ',';
    }
    if (result.empty()) return false;
    result.pop_back();
    // A list that does not fit its slot is refused whole rather than cut inside a name.
    if (result.size() > kMaxWebsiteList) return false;
    output = result;
    return true;
}

void TrimBlanks(std::string& text) {
    if (text.size() > 10000) return;
    text = std::string(TrimmedView(text));
}

}  // namespace hushline
