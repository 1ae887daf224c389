// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <string>

#include "engine/browsers/JsonValue.h"

namespace hushline {
namespace {

TEST(JsonValue, RefusesWhatIsNotStrictJson) {
    const char* const refused[] = {
        "",
        "{",
        "{\"a\": 1,}",                    // a trailing comma
        "[1, 2,]",
        "{\"a\": 1} x",                   // something after the document
        "{\"a\": 1, \"a\": 2}",           // one name twice: whoever reads it sees one of them only
        "// a comment\n{}",
        "{'a': 1}",
        "{\"a\": 01}",
        "{\"a\": 1.}",
        "{\"a\": .5}",
        "{\"a\": +1}",
        "{\"a\": tru}",
        "{\"a\": \"line\nbreak\"}",       // a raw control character in a string
        "{\"a\": \"\\x41\"}",
        "{\"a\": \"\\ud800\"}",           // a lone surrogate
        "{\"a\": \"\\udc00\\ud800\"}",
        "\"\xC3\"",                       // a cut UTF-8 sequence
        "\"\xC0\xAF\"",                   // an overlong one
        "\"\xED\xA0\x80\"",               // a surrogate in UTF-8
        "\"\xF4\x90\x80\x80\"",           // past U+10FFFF
    };
    for (const char* text : refused) EXPECT_FALSE(JsonValue::Parse(text).has_value()) << text;

    std::string deep(JsonValue::kMaxDepth + 2, '[');
    deep += std::string(JsonValue::kMaxDepth + 2, ']');
    EXPECT_FALSE(JsonValue::Parse(deep).has_value());
    std::string allowed(JsonValue::kMaxDepth, '[');
    allowed += std::string(JsonValue::kMaxDepth, ']');
    EXPECT_TRUE(JsonValue::Parse(allowed).has_value());
}

TEST(JsonValue, KeepsMemberOrderNumberSpellingAndTextThroughARewrite) {
    const std::string text =
        "{\"policies\": {\"Zeta\": 1.50, \"Alpha\": -2e+3, \"Name\": \"caf\xC3\xA9 \\u00e9 \\ud83d\\ude00 \\\"q\\\" "
        "\\\\ \\/ \\t\", \"List\": [true, false, null, {}, []]}}";
    const std::optional<JsonValue> parsed = JsonValue::Parse(text);
    ASSERT_TRUE(parsed.has_value());
    const JsonValue* policies = parsed->Find("policies");
    ASSERT_NE(policies, nullptr);
    ASSERT_EQ(policies->Members().size(), 4u);
    EXPECT_EQ(policies->Members()[0].first, "Zeta");
    EXPECT_EQ(policies->Members()[0].second.Text(), "1.50");
    EXPECT_EQ(policies->Members()[1].second.Text(), "-2e+3");
    EXPECT_EQ(policies->Find("Name")->Text(), "caf\xC3\xA9 \xC3\xA9 \xF0\x9F\x98\x80 \"q\" \\ / \t");

    const std::string dumped = parsed->Dump();
    EXPECT_EQ(dumped,
              "{\n"
              "  \"policies\": {\n"
              "    \"Zeta\": 1.50,\n"
              "    \"Alpha\": -2e+3,\n"
              "    \"Name\": \"caf\xC3\xA9 \xC3\xA9 \xF0\x9F\x98\x80 \\\"q\\\" \\\\ / \\t\",\n"
              "    \"List\": [\n"
              "      true,\n"
              "      false,\n"
              "      null,\n"
              "      {},\n"
              "      []\n"
              "    ]\n"
              "  }\n"
              "}\n");
    const std::optional<JsonValue> again = JsonValue::Parse(dumped);
    ASSERT_TRUE(again.has_value());
    EXPECT_TRUE(*again == *parsed);
}

TEST(JsonValue, SetReplacesInPlaceAndEraseTakesOut) {
    JsonValue object = JsonValue::Object({{"a", JsonValue::Integer(1)}, {"b", JsonValue::Integer(2)}});
    object.Set("a", JsonValue::String("one"));
    object.Set("c", JsonValue::Boolean(true));
    ASSERT_EQ(object.Members().size(), 3u);
    EXPECT_EQ(object.Members()[0].first, "a");
    EXPECT_EQ(object.Members()[0].second.Text(), "one");
    EXPECT_TRUE(object.Erase("b"));
    EXPECT_FALSE(object.Erase("b"));
    EXPECT_EQ(object.Dump(), "{\n  \"a\": \"one\",\n  \"c\": true\n}\n");
    // Control characters are escaped, so what is written is JSON again.
    EXPECT_EQ(JsonValue::String(std::string("\x01\n", 2)).Dump(), "\"\\u0001\\n\"\n");
}

}  // namespace
}  // namespace hushline
