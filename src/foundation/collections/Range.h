#pragma once
// A small numeric interval: float bounds `min` and `max` and a current value
// that is limited to the bounds when it is assigned. The bounds are plain
// fields, not kept in order; moving them does not move the current value.
#include <concepts>
#include <string>

namespace Zintar {

class Range {
public:
    // The indexer: r[0] and r[1] are the bounds (written directly), r[2] the
    // current value (written through the current rule). Other indexes throw.
    class IndexProxy {
    public:
        operator float() const { return range_->Get(index_); }
        IndexProxy& operator=(float value) {
            range_->Set(index_, value);
            return *this;
        }
        IndexProxy& operator=(const IndexProxy& other) { return *this = static_cast<float>(other); }

    private:
        friend class Range;
        IndexProxy(Range& range, int index) : range_(&range), index_(index) {}
        Range* range_;
        int index_;
    };

    // Any 2D vector with x and y: min is the smaller component, max the larger; current min.
    template <class Vector2>
    requires requires(const Vector2& v) {
        { v.x } -> std::convertible_to<float>;
        { v.y } -> std::convertible_to<float>;
    }
    explicit Range(const Vector2& v) : Range(static_cast<float>(v.x), static_cast<float>(v.y), Ordered{}) {}

    // Current min (through the current rule).
    Range(float min, float max);
    Range(float min, float max, float current);

    static Range clamp01() { return Range(0.0f, 1.0f); }
    static Range clamp100() { return Range(0.0f, 100.0f); }

    float current() const { return current_; }
    // Unchanged when equal to the stored value; otherwise min when below min,
    // else max when above max, else the value.
    void current(float value);

    Range Clone() const { return Range(min, max); }

    bool IsEmpty() const { return min == 0.0f && max == 0.0f; }
    bool IsZeroLength() const { return min == max; }
    float Avarege() const { return (min + max) * 0.5f; }
    float length() const { return max - min; }
    // A zero divisor is replaced by the smallest positive float.
    float MinToMaxRatio() const;
    float MaxToMinRatio() const;
    float CurrentToMaxRatio() const;
    float CurrentOffset() const { return current_ - min; }

    // A uniform float between min and max, both included, from the engine's shared generator.
    float GetRandom() const;
    float Random() const { return GetRandom(); }
    // The engine's random int in [trunc(min), trunc(max)); equal bounds give that value.
    // Bounds that do not fit an int throw std::out_of_range.
    int IntRandom() const;

    // (value - min) / (max - min) clamped to [0, 1]; 0 for a zero-length range.
    float Percentage(float value) const;
    // (current - min) / (max - min), not clamped; 0 for a zero-length range.
    float CurrentPercentage() const;
    float MappedPoint(float t) const { return min + (max - min) * t; }
    bool Contains(float point) const { return min <= point && point <= max; }
    float Clamp(float value) const;

    void Negate();
    void Offset(float offset);
    void Spread(float value);
    void Scale(float scale);

    float operator[](int index) const { return Get(index); }
    IndexProxy operator[](int index);

    // "[Min - <min> , Max - <max>]" with the bounds in the pattern "##.###".
    std::string ToString() const;

    float min = 0.0f;
    float max = 0.0f;

private:
    struct Ordered {};
    Range(float a, float b, Ordered);

    float Get(int index) const;
    void Set(int index, float value);
    static void CheckIndex(int index);

    float current_ = 0.0f;
};

}  // namespace Zintar
