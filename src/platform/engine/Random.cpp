/*
 * Turns raw 32-bit mt19937 output into bounded ints, floats and doubles. Random's methods share
 * one process-wide generator, while a SystemRandom owns its own; integer ranges in both end up in
 * Below. Draws advance the generator, and Below may take several, so adding or reordering calls
 * changes the values that follow for the same seed.
 */
#include "platform/engine/Random.h"

#include <algorithm>
#include <chrono>
#include <stdexcept>
#include <string>

namespace engine {

namespace {

// Uniform in [0, span) without modulo bias; span in [1, 2^32].
std::uint32_t Below(std::mt19937& gen, std::uint64_t span) {
    // A span of 2^32 would be cut to 0 by the cast below and divide by zero; a raw draw already
    // covers it.
    if (span >= (std::uint64_t{1} << 32)) return static_cast<std::uint32_t>(gen());
    const auto range = static_cast<std::uint32_t>(span);
    // Reject the top partial block so every residue is equally likely.
    const std::uint32_t limit = static_cast<std::uint32_t>(-range) % range;  // 2^32 mod range
    // For range 6 the limit is 4: draws 0 to 3 are rejected, and the remaining 4294967292 values
    // split evenly into six residues.
    for (;;) {
        const std::uint32_t x = static_cast<std::uint32_t>(gen());
        if (x >= limit) return x % range;
    }
}

// 24 random bits over 2^24 - 1: a float in [0, 1] that reaches both ends exactly.
float UnitInclusive(std::mt19937& gen) {
    // 24 bits fit a float's significand, so the conversion is exact and the largest value,
    // 16777215, gives exactly 1.
    const std::uint32_t bits = static_cast<std::uint32_t>(gen()) >> 8;
    return static_cast<float>(bits) / 16777215.0f;
}

// The difference is taken in 64 bits because -2000000000 to 2000000000 spans 4000000000, too much
// for an int. An empty range returns without a draw, leaving the sequence where it was.
int RangeInt(std::mt19937& gen, int a, int b) {
    if (b <= a) return a;
    const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(b) - a);
    return static_cast<int>(static_cast<std::int64_t>(a) + Below(gen, span));
}

std::mt19937& Shared() {
    static std::mt19937 gen(static_cast<std::uint32_t>(Random::DefaultSeed));
    return gen;
}

}  // namespace

void Random::InitState(int seed) {
    Shared().seed(static_cast<std::uint32_t>(seed));
}

int Random::Range(int a, int b) {
    return RangeInt(Shared(), a, b);
}

// Equal bounds still use up one draw, unlike the int form.
float Random::Range(float a, float b) {
    const float t = UnitInclusive(Shared());
    const float r = a + (b - a) * t;
    // Rounding in the interpolation must not step outside the bounds.
    return std::clamp(r, std::min(a, b), std::max(a, b));
}

float Random::value() {
    return UnitInclusive(Shared());
}

void Random::ResetForTests() {
    InitState(DefaultSeed);
}

SystemRandom::SystemRandom()
    : engine_(
          static_cast<std::uint32_t>(std::chrono::high_resolution_clock::now().time_since_epoch().count() ^
                                     (std::chrono::system_clock::now().time_since_epoch().count() >> 32))) {}

SystemRandom::SystemRandom(std::uint32_t seed) : engine_(seed) {}

int SystemRandom::Next() {
    return static_cast<int>(Below(engine_, 2147483647u));
}

int SystemRandom::Next(int maxValue) {
    if (maxValue < 0)
        throw std::out_of_range("SystemRandom::Next: maxValue must be non-negative, got " +
                                std::to_string(maxValue));
    if (maxValue == 0) return 0;
    return RangeInt(engine_, 0, maxValue);
}

int SystemRandom::Next(int minValue, int maxValue) {
    if (minValue > maxValue)
        throw std::out_of_range("SystemRandom::Next: minValue " + std::to_string(minValue) +
                                " is greater than maxValue " + std::to_string(maxValue));
    return RangeInt(engine_, minValue, maxValue);
}

double SystemRandom::NextDouble() {
    // 53 random bits over 2^53: [0, 1).
    const std::uint64_t hi = static_cast<std::uint32_t>(engine_()) >> 5;  // 27 bits
    const std::uint64_t lo = static_cast<std::uint32_t>(engine_()) >> 6;  // 26 bits
    // The first draw supplies the high 27 bits, so the order of the two matters for replay. The
    // largest result is (2^53 - 1) / 2^53, just below 1.
    return static_cast<double>((hi << 26) | lo) / 9007199254740992.0;
}

}  // namespace engine
