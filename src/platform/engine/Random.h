#pragma once
// Random numbers. `Random` is the engine's one shared, seedable generator: all
// game randomness goes through it so that a seed replays a run exactly.
// `SystemRandom` is a separate generator seeded from the clock, for the few
// places that want a fresh sequence of their own; it can also take a seed so
// that its users can be tested deterministically.
//
// Both use std::mt19937 for the raw bits and their own arithmetic for ranges,
// so results depend on the seed alone, never on the standard library's
// distribution implementation.
#include <cstdint>
#include <random>

namespace engine {

class Random {
public:
    // The seed the generator starts from (and returns to on ResetForTests).
    static constexpr int DefaultSeed = 5489;

    // Restarts the shared sequence from the given seed.
    static void InitState(int seed);

    // An int in [a, b); a when b <= a.
    static int Range(int a, int b);
    // A float between a and b, both ends included (either order of the bounds).
    static float Range(float a, float b);
    // A float in [0, 1], both ends included.
    static float value();

    // Back to DefaultSeed.
    static void ResetForTests();
};

class SystemRandom {
public:
    // Seeded from the clock: two generators made at different times differ.
    SystemRandom();
    explicit SystemRandom(std::uint32_t seed);

    // A non-negative int below 2147483647.
    int Next();
    // An int in [0, maxValue); 0 when maxValue is 0. A negative maxValue throws std::out_of_range.
    int Next(int maxValue);
    // An int in [minValue, maxValue); minValue when they are equal. minValue > maxValue throws.
    int Next(int minValue, int maxValue);
    // A double in [0, 1).
    double NextDouble();

private:
    std::mt19937 engine_;
};

}  // namespace engine
