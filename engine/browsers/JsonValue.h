// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace hushline {

// A JSON document as the browsers' policy files hold it, read strictly and written back
// with every member in its order and every number as it was spelled, so that what an
// administrator wrote beside Hushline's own policies survives a rewrite unchanged in
// meaning. Plain value; no state beyond the value itself.
class JsonValue {
public:
    enum class Kind { Null, Boolean, Number, String, Array, Object };
    using Member = std::pair<std::string, JsonValue>;

    JsonValue() = default;
    static JsonValue Boolean(bool value);
    // A number from its JSON spelling ("60", "-1.5e3"), which must be valid JSON.
    static JsonValue Number(std::string spelling);
    static JsonValue Integer(long long value);
    static JsonValue String(std::string text);
    static JsonValue Array(std::vector<JsonValue> items = {});
    static JsonValue Object(std::vector<Member> members = {});

    // The document in `text`: one value, blanks around it allowed. Empty for anything that
    // is not strict JSON (RFC 8259): comments, trailing commas, a member named twice in one
    // object, text that is not UTF-8, nesting deeper than kMaxDepth.
    static std::optional<JsonValue> Parse(std::string_view text);
    static constexpr int kMaxDepth = 64;

    // The value as JSON text, indented by two blanks a level, ending in a line break.
    std::string Dump() const;

    bool IsObject() const { return m_kind == Kind::Object; }
    bool IsArray() const { return m_kind == Kind::Array; }
    bool IsString() const { return m_kind == Kind::String; }
    // A boolean's value; false for anything else.
    bool BooleanValue() const { return m_kind == Kind::Boolean && m_boolean; }
    // A string's text or a number's spelling.
    const std::string& Text() const { return m_text; }

    // An array's items.
    std::vector<JsonValue>& Items() { return m_items; }
    const std::vector<JsonValue>& Items() const { return m_items; }
    // An object's members in their order.
    const std::vector<Member>& Members() const { return m_members; }
    // The member named `name` of an object; null when there is none (or this is no object).
    JsonValue* Find(std::string_view name);
    const JsonValue* Find(std::string_view name) const;
    // Sets the member: in its place when it exists, else at the end.
    void Set(std::string_view name, JsonValue value);
    // Takes the member out; false when there was none.
    bool Erase(std::string_view name);

    // Same kind and value, members in the same order.
    friend bool operator==(const JsonValue& a, const JsonValue& b);

private:
    void DumpTo(std::string& out, int depth) const;

    Kind m_kind = Kind::Null;
    bool m_boolean = false;
    std::string m_text;
    std::vector<JsonValue> m_items;
    std::vector<Member> m_members;
};

}  // namespace hushline
