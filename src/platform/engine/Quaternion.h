#pragma once
// Rotations. Euler angles are in degrees and follow the engine's convention:
// a rotation by Euler(x, y, z) turns first about z, then about x, then about y.
#include "platform/engine/Vector3.h"

namespace engine {

struct Quaternion {
    float x = 0;
    float y = 0;
    float z = 0;
    float w = 1;

    constexpr Quaternion() = default;
    constexpr Quaternion(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}

    static constexpr Quaternion identity() { return {0, 0, 0, 1}; }
    static Quaternion Euler(float xDegrees, float yDegrees, float zDegrees);
    static Quaternion Euler(Vector3 degrees) { return Euler(degrees.x, degrees.y, degrees.z); }
    static Quaternion AngleAxis(float degrees, Vector3 axis);
    // The inverse rotation (the conjugate of the normalised quaternion).
    static Quaternion Inverse(Quaternion q);
    static float Dot(Quaternion a, Quaternion b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }
    // Angle in degrees between two rotations.
    static float Angle(Quaternion a, Quaternion b);

    // Euler angles in degrees, each in [0, 360).
    Vector3 eulerAngles() const;
    Quaternion normalized() const;

    // Composition: (a * b) rotates by b first, then by a.
    Quaternion operator*(Quaternion o) const;
    Vector3 operator*(Vector3 v) const;
    // Exact component equality; use Angle for tolerance.
    constexpr bool operator==(const Quaternion&) const = default;
};

}  // namespace engine
