#pragma once

namespace hushline {

// The process-wide pseudo-random generator: uniform values from 0 to 32767, seeded once
// at start-up. Safe to call from the worker and the user-interface thread at once.
class Random {
public:
    static void Seed(unsigned int seed);
    static int Next();
};

}  // namespace hushline
