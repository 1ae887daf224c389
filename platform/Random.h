// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>

namespace hushline {

// The process-wide pseudo-random generator: uniform values from 0 to 32767, seeded once
// at start-up. Safe to call from the worker and the user-interface thread at once.
class Random {
public:
    static void Seed(unsigned int seed);
    static int Next();
    // `count` values at once, with one atomic step: the values `count` calls of Next give
    // when no other thread draws meanwhile, and a run of the sequence of their own when
    // one does. For pictures that take one value per pixel.
    static void Fill(int* values, std::size_t count);
};

}  // namespace hushline
