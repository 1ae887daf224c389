// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/outputs/StatusJson.h"

#include <functional>
#include <optional>

#include "engine/schedule/LocalCalendar.h"
#include "engine/networks/NetworkRows.h"
#include "engine/networks/TextUtil.h"
#include "engine/schedule/Timetable.h"
#include "platform/Utf8Text.h"

namespace hushline {

// Renders the network rows as a JSON array and escapes the text that goes into it. Both Render
// forms share Array, which walks the rows, lets RowObject write the common fields and closes each
// object itself. Between those two steps an optional callback may add fields; the form with a
// timetable uses it for the next change and the lock. Names and times pass through Quote, which
// keeps the output valid.
std::string StatusJson::Quote(std::string_view text) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out = "\"";
    out.reserve(text.size() + 2);
    // The loop header does not advance i: a multi-byte sequence moves it by its own length,
    // everything else by one at the end of the body.
    for (std::size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c >= 0x80) {
            i += Utf8Text::AppendSequence(out, text, i, "\\ufffd");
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

namespace {

// The object of one row without its closing brace.
std::string RowObject(const NetworkRows& rows, int row, std::string& name, bool& blocked) {
    // The name cell begins with one space.
    const std::string nameCell = rows.Cell(row, kColumnName);
    // The empty check comes first because substr(1) throws on an empty string.
    name = nameCell.empty() ? std::string() : nameCell.substr(1);
    blocked = IsBlockedText(rows.Cell(row, kColumnStatus));
    // The object stays open so that Array can append further fields before the brace. The name and
    // the status go back to the caller, which hands them to the callback.
    return "  {\"name\": " + StatusJson::Quote(name) + ", \"custom\": " + (rows.IsCustomRow(row) ? "true" : "false") +
           ", \"blocked\": " + (blocked ? "true" : "false");
}

std::string Array(const NetworkRows& rows, const std::function<std::string(const std::string&, bool)>& more) {
    // An empty list is still a complete array, so a parser needs no special case.
    if (rows.RowCount() == 0) return "[]\n";
    std::string out = "[\n";
    for (int row = 0; row < rows.RowCount(); ++row) {
        std::string name;
        bool blocked = false;
        out += RowObject(rows, row, name, blocked);
        // The plain Render passes nullptr, which makes an empty std::function; calling that would
        // throw.
        if (more) out += more(name, blocked);
        out += "}";
        // JSON allows no comma after the last element, so the last row gets only the line break.
        out += row + 1 < rows.RowCount() ? ",\n" : "\n";
    }
    out += "]\n";
    return out;
}

}  // namespace

std::string StatusJson::Render(const NetworkRows& rows) { return Array(rows, nullptr); }

std::string StatusJson::Render(const NetworkRows& rows, const Timetable& timetable, const LocalCalendar& calendar,
                               std::int64_t now) {
    // Capturing by reference is sound here because Array calls the lambda only before it returns.
    return Array(rows, [&](const std::string& name, bool blocked) {
        std::string out = ", \"next_change\": ";
        // The row's displayed status goes in along with the time, so the lookup knows which state
        // a change would start from.
        const std::optional<Timetable::Edge> next = timetable.NextChange(name, now, blocked);
        if (next) {
            out += "{\"at\": " + Quote(calendar.Iso8601(next->at)) +
                   ", \"blocked\": " + (next->blocks ? "true" : "false") + "}";
        } else {
            out += "null";
        }
        out += ", \"locked_until\": ";
        const std::optional<std::int64_t> until = timetable.LockedUntil(name, now);
        out += until ? Quote(calendar.Iso8601(*until)) : std::string("null");
        return out;
    });
}

}  // namespace hushline
