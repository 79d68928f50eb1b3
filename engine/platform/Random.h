// engine/platform/Random.h
#pragma once

namespace engine {

// Seedable random numbers; each engine starts from its configured seed.
class Random {
public:
    static int Range(int min, int maxExclusive);   // min when the range is empty
    static float Value();                           // in [0, 1)
    static void Seed(unsigned seed);
};

} // namespace engine
