// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/browsers/JsonValue.h"

#include <cstdint>

#include "engine/outputs/StatusJson.h"
#include "engine/networks/TextUtil.h"
#include "platform/Utf8Text.h"

namespace hushline {

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Reads one document; every read is checked against the end of the text.
class Reader {
public:
    explicit Reader(std::string_view text) : m_text(text) {}

    std::optional<JsonValue> Document() {
        JsonValue value;
        SkipBlanks();
        if (!Value(value, 0)) return std::nullopt;
        SkipBlanks();
        if (m_at != m_text.size()) return std::nullopt;
        return value;
    }

private:
    void SkipBlanks() {
        while (m_at < m_text.size() &&
               (m_text[m_at] == ' ' || m_text[m_at] == '\t' || m_text[m_at] == '\n' || m_text[m_at] == '\r'))
            ++m_at;
    }
    bool Take(char c) {
        if (m_at >= m_text.size() || m_text[m_at] != c) return false;
        ++m_at;
        return true;
    }
    bool Word(std::string_view word) {
        if (m_text.substr(m_at, word.size()) != word) return false;
        m_at += word.size();
        return true;
    }

    bool Value(JsonValue& value, int depth) {
        if (depth > JsonValue::kMaxDepth || m_at >= m_text.size()) return false;
        switch (m_text[m_at]) {
            case '{': return ObjectValue(value, depth);
            case '[': return ArrayValue(value, depth);
            case '"': {
                std::string text;
                if (!StringText(text)) return false;
                value = JsonValue::String(std::move(text));
                return true;
            }
            case 't': value = JsonValue::Boolean(true); return Word("true");
            case 'f': value = JsonValue::Boolean(false); return Word("false");
            case 'n': value = JsonValue(); return Word("null");
            default: return NumberValue(value);
        }
    }

    bool ObjectValue(JsonValue& value, int depth) {
        ++m_at;
        value = JsonValue::Object();
        SkipBlanks();
        if (Take('}')) return true;
        for (;;) {
            SkipBlanks();
            std::string name;
            if (!StringText(name)) return false;
            // A second member of one name would hide the first from whoever reads the file.
            if (value.Find(name) != nullptr) return false;
            SkipBlanks();
            if (!Take(':')) return false;
            SkipBlanks();
            JsonValue member;
            if (!Value(member, depth + 1)) return false;
            value.Set(name, std::move(member));
            SkipBlanks();
            if (Take('}')) return true;
            if (!Take(',')) return false;
        }
    }

    bool ArrayValue(JsonValue& value, int depth) {
        ++m_at;
        value = JsonValue::Array();
        SkipBlanks();
        if (Take(']')) return true;
        for (;;) {
            SkipBlanks();
            JsonValue item;
            if (!Value(item, depth + 1)) return false;
            value.Items().push_back(std::move(item));
            SkipBlanks();
            if (Take(']')) return true;
            if (!Take(',')) return false;
        }
    }

    bool NumberValue(JsonValue& value) {
        const std::size_t begin = m_at;
        Take('-');
        if (m_at >= m_text.size() || !IsDigit(m_text[m_at])) return false;
        if (!Take('0'))
            while (m_at < m_text.size() && IsDigit(m_text[m_at])) ++m_at;
        if (Take('.')) {
            if (m_at >= m_text.size() || !IsDigit(m_text[m_at])) return false;
            while (m_at < m_text.size() && IsDigit(m_text[m_at])) ++m_at;
        }
        if (Take('e') || Take('E')) {
            if (!Take('+')) Take('-');
            if (m_at >= m_text.size() || !IsDigit(m_text[m_at])) return false;
            while (m_at < m_text.size() && IsDigit(m_text[m_at])) ++m_at;
        }
        value = JsonValue::Number(std::string(m_text.substr(begin, m_at - begin)));
        return true;
    }

    bool Hex4(std::uint32_t& unit) {
        if (m_text.size() - m_at < 4) return false;
        unit = 0;
        for (int i = 0; i < 4; ++i) {
            const char c = m_text[m_at++];
            unit <<= 4;
            if (IsDigit(c)) unit |= static_cast<std::uint32_t>(c - '0');
            else if (c >= 'a' && c <= 'f') unit |= static_cast<std::uint32_t>(c - 'a' + 10);
            else if (c >= 'A' && c <= 'F') unit |= static_cast<std::uint32_t>(c - 'A' + 10);
            else return false;
        }
        return true;
    }

    static void AppendUtf8(std::string& out, std::uint32_t code) {
        if (code < 0x80) {
            out += static_cast<char>(code);
        } else if (code < 0x800) {
            out += static_cast<char>(0xC0 | (code >> 6));
            out += static_cast<char>(0x80 | (code & 0x3F));
        } else if (code < 0x10000) {
            out += static_cast<char>(0xE0 | (code >> 12));
            out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (code & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (code >> 18));
            out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (code & 0x3F));
        }
    }

    bool StringText(std::string& out) {
        if (!Take('"')) return false;
        while (m_at < m_text.size()) {
            const char c = m_text[m_at];
            if (c == '"') {
                ++m_at;
                return true;
            }
            if (static_cast<unsigned char>(c) < 0x20) return false;
            if (static_cast<unsigned char>(c) >= 0x80) {
                const std::size_t length = Utf8Text::SequenceLength(m_text, m_at);
                if (length == 0) return false;
                out.append(m_text.substr(m_at, length));
                m_at += length;
                continue;
            }
            ++m_at;
            if (c != '\\') {
                out += c;
                continue;
            }
            if (m_at >= m_text.size()) return false;
            const char escaped = m_text[m_at++];
            switch (escaped) {
                case '"': out += '"'; break;
                case '\\': out += '\\'; break;
                case '/': out += '/'; break;
                case 'b': out += '\b'; break;
                case 'f': out += '\f'; break;
                case 'n': out += '\n'; break;
                case 'r': out += '\r'; break;
                case 't': out += '\t'; break;
                case 'u': {
                    std::uint32_t unit = 0;
                    if (!Hex4(unit)) return false;
                    if (unit >= 0xDC00 && unit <= 0xDFFF) return false;
                    if (unit >= 0xD800 && unit <= 0xDBFF) {
                        std::uint32_t low = 0;
                        if (!Take('\\') || !Take('u') || !Hex4(low) || low < 0xDC00 || low > 0xDFFF) return false;
                        unit = 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00);
                    }
                    AppendUtf8(out, unit);
                    break;
                }
                default: return false;
            }
        }
        return false;
    }

    std::string_view m_text;
    std::size_t m_at = 0;
};

}  // namespace

JsonValue JsonValue::Boolean(bool value) {
    JsonValue json;
    json.m_kind = Kind::Boolean;
    json.m_boolean = value;
    return json;
}

JsonValue JsonValue::Number(std::string spelling) {
    JsonValue json;
    json.m_kind = Kind::Number;
    json.m_text = std::move(spelling);
    return json;
}

JsonValue JsonValue::Integer(long long value) { return Number(std::to_string(value)); }

JsonValue JsonValue::String(std::string text) {
    JsonValue json;
    json.m_kind = Kind::String;
    json.m_text = std::move(text);
    return json;
}

JsonValue JsonValue::Array(std::vector<JsonValue> items) {
    JsonValue json;
    json.m_kind = Kind::Array;
    json.m_items = std::move(items);
    return json;
}

JsonValue JsonValue::Object(std::vector<Member> members) {
    JsonValue json;
    json.m_kind = Kind::Object;
    json.m_members = std::move(members);
    return json;
}

std::optional<JsonValue> JsonValue::Parse(std::string_view text) { return Reader(text).Document(); }

JsonValue* JsonValue::Find(std::string_view name) {
    for (Member& member : m_members)
        if (member.first == name) return &member.second;
    return nullptr;
}

const JsonValue* JsonValue::Find(std::string_view name) const {
    for (const Member& member : m_members)
        if (member.first == name) return &member.second;
    return nullptr;
}

void JsonValue::Set(std::string_view name, JsonValue value) {
    if (JsonValue* existing = Find(name)) {
        *existing = std::move(value);
        return;
    }
    m_members.emplace_back(std::string(name), std::move(value));
}

bool JsonValue::Erase(std::string_view name) {
    for (auto it = m_members.begin(); it != m_members.end(); ++it) {
        if (it->first == name) {
            m_members.erase(it);
            return true;
        }
    }
    return false;
}

bool operator==(const JsonValue& a, const JsonValue& b) {
    if (a.m_kind != b.m_kind) return false;
    switch (a.m_kind) {
        case JsonValue::Kind::Null: return true;
        case JsonValue::Kind::Boolean: return a.m_boolean == b.m_boolean;
        case JsonValue::Kind::Number:
        case JsonValue::Kind::String: return a.m_text == b.m_text;
        case JsonValue::Kind::Array: return a.m_items == b.m_items;
        case JsonValue::Kind::Object: return a.m_members == b.m_members;
    }
    return false;
}

std::string JsonValue::Dump() const {
    std::string out;
    DumpTo(out, 0);
    out += '\n';
    return out;
}

void JsonValue::DumpTo(std::string& out, int depth) const {
    const std::string indent(static_cast<std::size_t>(depth + 1) * 2, ' ');
    const std::string closing(static_cast<std::size_t>(depth) * 2, ' ');
    switch (m_kind) {
        case Kind::Null: out += "null"; return;
        case Kind::Boolean: out += m_boolean ? "true" : "false"; return;
        case Kind::Number: out += m_text; return;
        case Kind::String: out += StatusJson::Quote(m_text); return;
        case Kind::Array:
            if (m_items.empty()) {
                out += "[]";
                return;
            }
            out += "[\n";
            for (std::size_t i = 0; i < m_items.size(); ++i) {
                out += indent;
                m_items[i].DumpTo(out, depth + 1);
                out += i + 1 < m_items.size() ? ",\n" : "\n";
            }
            out += closing + "]";
            return;
        case Kind::Object:
            if (m_members.empty()) {
                out += "{}";
                return;
            }
            out += "{\n";
            for (std::size_t i = 0; i < m_members.size(); ++i) {
                out += indent;
                out += StatusJson::Quote(m_members[i].first);
                out += ": ";
                m_members[i].second.DumpTo(out, depth + 1);
                out += i + 1 < m_members.size() ? ",\n" : "\n";
            }
            out += closing + "}";
            return;
    }
}

}  // namespace hushline
