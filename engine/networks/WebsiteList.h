// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <string>

#include "engine/networks/TextLimits.h"

namespace hushline {

// The longest website list a custom network holds, in bytes.
inline constexpr std::size_t kMaxWebsiteList = kTextBytes;
// The shortest website list that settings.db's load takes, in bytes: a stored network
// with a shorter one (empty, or the lone "2" or "." that ParseWebsiteList lets through)
// is left out of the model.
inline constexpr std::size_t kShortestLoadedList = 2;

// Checks a typed website list and turns it into its normalised form: lower-case host
// names joined by single commas. False, with `output` empty, when it is not valid or its
// normalised form is longer than kMaxWebsiteList.
// `input` and `output` may be the same string.
bool ParseWebsiteList(const std::string& input, std::string& output);

// Removes leading and trailing blanks in place; texts over 10000 bytes stay as they are.
void TrimBlanks(std::string& text);

}  // namespace hushline
