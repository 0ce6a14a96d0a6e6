/*
 * Implements a float interval whose current value is limited only at the moment it is assigned.
 * The constructors and index 2 go through one setter, while the moving operations and indexes 0
 * and 1 write the bounds directly, so the current value can end up outside them. Ratios,
 * percentages and random draws are computed from the fields at each call.
 */
#include "foundation/collections/Range.h"

#include <cmath>
#include <limits>
#include <stdexcept>

#include "platform/engine/Random.h"
#include "platform/engine/TextFormat.h"

namespace Zintar {

namespace {

constexpr float kSmallestPositive = std::numeric_limits<float>::denorm_min();

// Negative zero compares equal to zero and is replaced too, so 0 / 0 gives 0 instead of NaN, while
// 1 / 0 still overflows to infinity.
float NonZero(float divisor) {
    return divisor == 0.0f ? kSmallestPositive : divisor;
}

// The test is negated so that NaN, for which both comparisons are false, also throws.
int TruncatedBound(float value, const char* which) {
    // Only values strictly inside (INT_MIN - 1, INT_MAX + 1) truncate to an int.
    if (!(value > -2147483649.0f && value < 2147483648.0f))
        throw std::out_of_range(std::string("Range::IntRandom: ") + which + " does not fit an int");
    return static_cast<int>(value);
}

}  // namespace

Range::Range(float min_, float max_) : min(min_), max(max_) {
    // Reversed bounds such as (10, 5) start at 5: 10 is not below min but exceeds max.
    current(min_);
}

Range::Range(float minValue, float maxValue, float currentValue) : min(minValue), max(maxValue) {
    current(currentValue);
}

Range::Range(float a, float b, Ordered) : min(a < b ? a : b), max(a < b ? b : a) {
    current(min);
}

void Range::current(float value) {
    if (value == current_) return;
    if (value < min) {
        current_ = min;
    } else if (max < value) {
        current_ = max;
    } else {
        current_ = value;
    }
}

float Range::MinToMaxRatio() const {
    return min / NonZero(max);
}
float Range::MaxToMinRatio() const {
    return max / NonZero(min);
}
float Range::CurrentToMaxRatio() const {
    return current_ / NonZero(max);
}

float Range::GetRandom() const {
    return engine::Random::Range(min, max);
}

int Range::IntRandom() const {
    return engine::Random::Range(TruncatedBound(min, "min"), TruncatedBound(max, "max"));
}

// Reversed bounds work too: from 10 to 0, the value 7.5 gives -2.5 / -10 = 0.25.
float Range::Percentage(float value) const {
    if (min == max) return 0.0f;
    const float p = (value - min) / (max - min);
    if (p < 0.0f) return 0.0f;
    if (p > 1.0f) return 1.0f;
    return p;
}

// Exceeds 1 when max has dropped below the current value: 10 in [0, 5] gives 2.
float Range::CurrentPercentage() const {
    if (min == max) return 0.0f;
    return (current_ - min) / (max - min);
}

float Range::Clamp(float value) const {
    if (value < min) return min;
    if (value > max) return max;
    return value;
}

// Swapping the negated bounds keeps their order: [2, 5] becomes [-5, -2].
void Range::Negate() {
    const float oldMin = min;
    min = -max;
    max = -oldMin;
}

void Range::Offset(float offset) {
    min += offset;
    max += offset;
}

// Half goes to each side, so [2, 6] spread by 2 becomes [1, 7].
void Range::Spread(float value) {
    min -= value * 0.5f;
    max += value * 0.5f;
}

// A negative factor reverses the bounds, unlike Negate: [1, 2] times -1 gives min -1, max -2.
void Range::Scale(float scale) {
    min *= scale;
    max *= scale;
}

void Range::CheckIndex(int index) {
    if (index < 0 || index > 2)
        throw std::out_of_range("Range: index must be 0, 1 or 2 (parameter 'index', got " +
                                std::to_string(index) + ")");
}

Range::IndexProxy Range::operator[](int index) {
    CheckIndex(index);
    return IndexProxy(*this, index);
}

float Range::Get(int index) const {
    CheckIndex(index);
    switch (index) {
        case 0:
            return min;
        case 1:
            return max;
        default:
            return current_;
    }
}

void Range::Set(int index, float value) {
    CheckIndex(index);
    switch (index) {
        case 0:
            min = value;
            break;
        case 1:
            max = value;
            break;
        default:
            current(value);
            break;
    }
}

std::string Range::ToString() const {
    return engine::TextFormat::Format("[Min - {0:##.###} , Max - {1:##.###}]", min, max);
}

}  // namespace Zintar
