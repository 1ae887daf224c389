// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/networks/TextUtil.h"

namespace hushline {

// The columns of a network list row.
enum RowColumn : int {
    kColumnName = 0,     // one space and the network's name
    kColumnStatus = 1,   // "Blocked" or "Not Blocked"
    kColumnPending = 2,  // pending status while a change is on its way, else empty
    kColumnKey = 3,      // catalogue index of a built-in network, website list of a custom one
};

inline constexpr const char* kStatusBlocked = "Blocked";
inline constexpr const char* kStatusNotBlocked = "Not Blocked";
// How a stored status shows: 1 is "Blocked", every other value "Not Blocked".
inline constexpr const char* StatusText(std::int32_t status) { return status == 1 ? kStatusBlocked : kStatusNotBlocked; }
// Whether a status text means blocked: "Blocked" in any letter case; every other text
// means not blocked.
inline bool IsBlockedText(std::string_view status) { return EqualsNoCase(status, kStatusBlocked); }
// The stored value of a status text: 1 for blocked, 0 otherwise.
inline std::int32_t StatusValue(std::string_view status) { return IsBlockedText(status) ? 1 : 0; }

// Colour values are 0x00BBGGRR, red in the low byte.
inline constexpr std::uint32_t kColorBlack = 0;
inline constexpr std::uint32_t kColorRed = 255;
inline constexpr std::uint32_t kColorWhite = 16777215;

// The working table between the model and the hosts file: the network list on the
// screen, or an in-memory table for the command line and the tests.
class NetworkRows {
public:
    virtual ~NetworkRows() = default;

    virtual int RowCount() const = 0;
    virtual std::string Cell(int row, int column) const = 0;
    virtual void SetCell(int row, int column, const std::string& text) = 0;

    virtual void DeleteAllRows() = 0;
    // Inserts a row at `row` (or appends when row >= RowCount()) with the column 0 text
    // and image 0, the other cells empty. `custom` tells whether the row stands for a
    // custom network; the mark travels with the row when it is sorted. Returns the index.
    virtual int InsertRow(int row, const std::string& nameText, bool custom) = 0;
    virtual bool IsCustomRow(int row) const = 0;

    virtual void SetRowColors(int row, std::uint32_t textColor, std::uint32_t backColor) = 0;
    virtual bool SortByFirstColumn() = 0;
    virtual int RenumberRows() = 0;
    virtual void ShowSortMark(int column, bool ascending) = 0;

    // The network's name: column 0 without the blank in front of it.
    std::string RowName(int row) const { return NameOfCell(Cell(row, kColumnName)); }
    // Column 0's text for a name, and the name in a column 0 text.
    static std::string NameCell(const std::string& name) { return " " + name; }
    static std::string NameOfCell(const std::string& cell) { return cell.empty() ? cell : cell.substr(1); }
};

}  // namespace hushline
