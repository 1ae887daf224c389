// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace hushline {

// The deliberate waits of the user interface (the 400 ms flashes and the pause before a
// change starts). Tests may shorten them; the behaviour around them stays the same.
class Pause {
public:
    static void Milliseconds(int ms);
    // Every later pause lasts ms instead of its own length; a negative value restores
    // the real lengths.
    static void OverrideDuration(int ms);
};

}  // namespace hushline
