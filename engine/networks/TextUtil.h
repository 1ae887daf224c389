// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace hushline {

// Case-insensitive comparisons fold ASCII letters only, as the C library's does in its
// default locale.
int CompareNoCase(std::string_view a, std::string_view b);
bool EqualsNoCase(std::string_view a, std::string_view b);
std::string ToLowerAscii(std::string_view text);

// Copies at most maxBytes bytes of text into a fixed slot of maxBytes + 1 bytes, never
// cutting a UTF-8 sequence in half, and terminates it.
void CopyToSlot(char* slot, std::size_t slotSize, std::string_view text);
// The longest prefix of text of at most maxBytes bytes that does not end inside a UTF-8
// sequence.
std::string_view CutToBytes(std::string_view text, std::size_t maxBytes);

// A byte below 0x20 (tab and line breaks included) or DEL, 0x7F.
bool IsControlCharacter(char c);
bool HoldsControlCharacter(std::string_view text);

// The text with &, <, > and " written as entities, so that it stays text in HTML and XML.
std::string EscapeMarkup(std::string_view text);

// Space, tab, line feed, vertical tab, form feed and carriage return.
bool IsBlank(char c);
// The text without its leading and trailing blanks.
std::string_view TrimmedView(std::string_view text);
std::string Trimmed(std::string_view text);

}  // namespace hushline
