// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/StatusJson.h"

#include "engine/HostsRewrite.h"
#include "engine/NetworkRows.h"

namespace hushline {

namespace {

// The length of the well-formed UTF-8 sequence that begins at `at`, or 0 when the bytes
// there are not one (a stray continuation byte, a cut sequence, an overlong form, a
// surrogate or a value past U+10FFFF).
std::size_t Utf8SequenceLength(std::string_view text, std::size_t at) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(at);
    std::size_t length = 0;
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0) low = 0xA0;
        if (lead == 0xED) high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;
    } else {
        return 0;
    }
    if (at + length > text.size()) return 0;
    if (byte(at + 1) < low || byte(at + 1) > high) return 0;
    for (std::size_t i = 2; i < length; ++i)
        if (byte(at + i) < 0x80 || byte(at + i) > 0xBF) return 0;
    return length;
}

}  // namespace

std::string StatusJson::Quote(std::string_view text) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out = "\"";
    out.reserve(text.size() + 2);
    for (std::size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c >= 0x80) {
            const std::size_t length = Utf8SequenceLength(text, i);
            if (length == 0) {
                out += "\\ufffd";
                ++i;
            } else {
                out.append(text.substr(i, length));
                i += length;
            }
            continue;
        }
        switch (c) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\b': out += "\\b"; break;
            case '\f': out += "\\f"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            default:
                // DEL is escaped as well: JSON allows it raw, but a terminal does not show it.
                if (c < 0x20 || c == 0x7F) {
                    out += "\\u00";
                    out += kHex[c >> 4];
                    out += kHex[c & 0x0F];
                } else {
                    out += static_cast<char>(c);
                }
        }
        ++i;
    }
    out += '"';
    return out;
}

std::string StatusJson::Render(const NetworkRows& rows) {
    if (rows.RowCount() == 0) return "[]\n";
    std::string out = "[\n";
    for (int row = 0; row < rows.RowCount(); ++row) {
        // The name cell begins with one space.
        const std::string nameCell = rows.Cell(row, kColumnName);
        const std::string_view name = nameCell.empty() ? std::string_view() : std::string_view(nameCell).substr(1);
        const bool blocked = HostsRewrite::RowIsBlocked(rows.Cell(row, kColumnStatus), "");
        out += "  {\"name\": " + Quote(name) + ", \"custom\": " + (rows.IsCustomRow(row) ? "true" : "false") +
               ", \"blocked\": " + (blocked ? "true" : "false") + "}";
        out += row + 1 < rows.RowCount() ? ",\n" : "\n";
    }
    out += "]\n";
    return out;
}

}  // namespace hushline
