// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/ScratchName.h"

#include <limits>

#include "platform/FileSystem.h"

namespace hushline {

namespace {

constexpr std::string_view kMark = ".hushline-";
#ifdef _WIN32
constexpr char kHiddenMark = '~';
constexpr char kSeparator = '\\';
#else
constexpr char kHiddenMark = '.';
constexpr char kSeparator = '/';
#endif

// A decimal number as std::to_string writes it (no sign, no leading zero), from 1 up to
// the largest 32-bit process id; 0 for anything else.
std::int64_t ParseNumber(std::string_view digits) {
    if (digits.empty() || digits.size() > 10 || digits[0] == '0') return 0;
    std::int64_t value = 0;
    for (const char c : digits) {
        if (c < '0' || c > '9') return 0;
        value = value * 10 + (c - '0');
    }
    return value <= std::numeric_limits<std::int32_t>::max() ? value : 0;
}

bool TakePrefix(std::string_view& text, std::string_view prefix) {
    if (text.substr(0, prefix.size()) != prefix) return false;
    text.remove_prefix(prefix.size());
    return true;
}

}  // namespace

std::string ScratchName::Staging(const std::string& target, std::int64_t processId, int number) {
    std::string directory = DirectoryOf(target);
    // A root ("/", "\" or "C:\") ends with its separator already; on Windows a second one
    // would make a network path.
    if (directory.back() != '/' && directory.back() != '\\') directory += kSeparator;
    return directory + kHiddenMark + BaseNameOf(target) + std::string(kMark) + std::to_string(processId) + "-" +
           std::to_string(number);
}

std::int64_t ScratchName::StagingMaker(std::string_view entry, std::string_view targetName) {
    if (targetName.empty() || entry.empty() || entry[0] != kHiddenMark) return 0;
    entry.remove_prefix(1);
    if (!TakePrefix(entry, targetName) || !TakePrefix(entry, kMark)) return 0;
    const std::size_t dash = entry.find('-');
    if (dash == std::string_view::npos) return 0;
    // The number after the id may be 0; the id itself never is.
    const std::string_view number = entry.substr(dash + 1);
    if (number != "0" && ParseNumber(number) == 0) return 0;
    return ParseNumber(entry.substr(0, dash));
}

std::string ScratchName::Temporary(std::string_view prefix, int number, std::int64_t processId) {
    return std::string(prefix) + "_" + std::to_string(number) + std::string(kMark) + std::to_string(processId);
}

std::int64_t ScratchName::TemporaryMaker(std::string_view entry, std::string_view prefix) {
    if (prefix.empty() || !TakePrefix(entry, prefix) || !TakePrefix(entry, "_")) return 0;
    const std::size_t mark = entry.find(kMark);
    if (mark == std::string_view::npos) return 0;
    const std::string_view number = entry.substr(0, mark);
    if (number != "0" && ParseNumber(number) == 0) return 0;
    return ParseNumber(entry.substr(mark + kMark.size()));
}

}  // namespace hushline
