// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace hushline {

// How a text stream treats line breaks. Lf copies bytes as they are; CrLf is the Windows
// text mode: CR LF reads as LF, and every LF is written as CR LF.
enum class LineEnding { Lf, CrLf };

#ifdef _WIN32
inline constexpr LineEnding kNativeLineEnding = LineEnding::CrLf;
#else
inline constexpr LineEnding kNativeLineEnding = LineEnding::Lf;
#endif

}  // namespace hushline
