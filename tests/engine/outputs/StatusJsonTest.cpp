// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <memory>

#include "engine/networks/MemoryNetworkRows.h"
#include "engine/networks/NetworkModel.h"
#include "engine/outputs/StatusJson.h"
#include "engine/networks/StatusRefresh.h"
#include "platform/Utf8Text.h"

namespace hushline {
namespace {

struct QuoteCase {
    std::string text;
    std::string json;
};

TEST(StatusJsonQuote, EscapesWhatJsonRequiresAndKeepsUtf8AsItIs) {
    const std::vector<QuoteCase> cases = {
        {"", "\"\""},
        {"Tom & <Jerry>", "\"Tom & <Jerry>\""},
        {"say \"hi\"", "\"say \\\"hi\\\"\""},
        {"back\\slash", "\"back\\\\slash\""},
        {"/", "\"/\""},
        {std::string("\b\f\n\r\t", 5), "\"\\b\\f\\n\\r\\t\""},
        {std::string("\0\x01\x1f\x7f", 4), "\"\\u0000\\u0001\\u001f\\u007f\""},
        {"\x1b[31mred", "\"\\u001b[31mred\""},
        // Two-, three- and four-byte characters pass through.
        {"Caf\xc3\xa9 \xe5\xbe\xae\xe5\x8d\x9a \xf0\x9f\x98\x80",
         "\"Caf\xc3\xa9 \xe5\xbe\xae\xe5\x8d\x9a \xf0\x9f\x98\x80\""},
        {"\xef\xbf\xbf\xf4\x8f\xbf\xbf", "\"\xef\xbf\xbf\xf4\x8f\xbf\xbf\""},
        // Bytes that are not UTF-8 (a name in a Windows code page) never make invalid JSON.
        {"Caf\xe9", "\"Caf\\ufffd\""},
        {"\x80x", "\"\\ufffdx\""},
        {"\xc0\xaf", "\"\\ufffd\\ufffd\""},                        // an overlong "/"
        {"\xe0\x80\xaf", "\"\\ufffd\\ufffd\\ufffd\""},             // an overlong three-byte form
        {"\xed\xa0\x80", "\"\\ufffd\\ufffd\\ufffd\""},             // a surrogate
        {"\xf4\x90\x80\x80", "\"\\ufffd\\ufffd\\ufffd\\ufffd\""},  // past U+10FFFF
        {"\xf5\x80", "\"\\ufffd\\ufffd\""},
        {"cut \xe5\xbe", "\"cut \\ufffd\\ufffd\""},  // a sequence cut at the end
        {"\xc3(", "\"\\ufffd(\""},
    };
    for (const QuoteCase& c : cases) {
        EXPECT_EQ(StatusJson::Quote(c.text), c.json) << c.json;
        // The same rule says which texts are UTF-8 (and so which passwords the command
        // line takes): exactly those that need no replacement character.
        EXPECT_EQ(Utf8Text::IsValid(c.text), c.json.find("\\ufffd") == std::string::npos) << c.json;
        // And what the console of Windows is given: each of those bytes as U+FFFD itself.
        const std::string replaced = Utf8Text::Replaced(c.text);
        EXPECT_TRUE(Utf8Text::IsValid(replaced));
        std::string quoted = StatusJson::Quote(replaced);
        for (std::size_t at = quoted.find("\xef\xbf\xbd"); at != std::string::npos; at = quoted.find("\xef\xbf\xbd"))
            quoted.replace(at, 3, "\\ufffd");
        EXPECT_EQ(quoted, c.json);
    }
}

TEST(StatusJsonRender, OneObjectPerRowInListOrder) {
    auto model = std::make_unique<NetworkModel>();
    model->InitCatalogue();
    model->builtinStatus[model->FindBuiltin("Twitter")] = 1;
    model->builtinStatus[model->FindBuiltin("Badoo")] = 7;  // only 1 means blocked
    model->AddCustom(
        "Quo\"ted \xc3\x9c"
        "ber",
        "q.example", 1);
    model->AddCustom("Plain", "p.example", 0);
    MemoryNetworkRows rows;
    RefreshStatusList(rows, *model);

    const std::string json = StatusJson::Render(rows);
    const std::string head =
        "[\n  {\"name\": \"Badoo\", \"custom\": false, \"blocked\": false},\n"
        "  {\"name\": \"Crunchyroll\", \"custom\": false, \"blocked\": false},\n";
    EXPECT_EQ(json.substr(0, head.size()), head);
    EXPECT_NE(json.find("\n  {\"name\": \"QQ & QZone\", \"custom\": false, \"blocked\": false},\n"), std::string::npos);
    EXPECT_NE(json.find("\n  {\"name\": \"Twitter\", \"custom\": false, \"blocked\": true},\n"), std::string::npos);
    const std::string tail =
        "  {\"name\": \"YY\", \"custom\": false, \"blocked\": false},\n"
        "  {\"name\": \"Quo\\\"ted \xc3\x9c"
        "ber\", \"custom\": true, \"blocked\": true},\n"
        "  {\"name\": \"Plain\", \"custom\": true, \"blocked\": false}\n]\n";
    ASSERT_GE(json.size(), tail.size());
    EXPECT_EQ(json.substr(json.size() - tail.size()), tail);
    EXPECT_EQ(std::count(json.begin(), json.end(), '\n'), 2 + 32);
}

TEST(StatusJsonRender, AnEmptyListIsAnEmptyArray) {
    MemoryNetworkRows rows;
    EXPECT_EQ(StatusJson::Render(rows), "[]\n");
}

}  // namespace
}  // namespace hushline
