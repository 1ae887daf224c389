// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace hushline {

// The program's text is UTF-8: how well-formed it is, byte by byte. Safe from any thread.
class Utf8Text {
public:
    // The length of the well-formed UTF-8 sequence that begins at `at` with a byte of 0x80
    // or above, or 0 when the bytes there are not one (a stray continuation byte, a cut
    // sequence, an overlong form, a surrogate or a value past U+10FFFF).
    static std::size_t SequenceLength(std::string_view text, std::size_t at);
    // At a byte of 0x80 or above: appends the well-formed UTF-8 sequence that begins there
    // to `out`, or `replacement` for that one byte when none does. The number of bytes taken.
    static std::size_t AppendSequence(std::string& out, std::string_view text, std::size_t at,
                                      std::string_view replacement);
    // Whether all of `text` is well-formed UTF-8.
    static bool IsValid(std::string_view text);
    // The text with each byte that is no part of a well-formed sequence replaced by U+FFFD.
    static std::string Replaced(std::string_view text);
};

}  // namespace hushline
