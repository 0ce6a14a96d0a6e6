#pragma once
// Angle helpers.
namespace Zintar {

class GeomUtils {
public:
    // Brings an angle above 360 down by whole turns until it is at most 360,
    // and one below -360 up until it is at least -360: 725 gives 5, 360 stays
    // 360, -725 gives -5. Throws std::invalid_argument for an angle that is
    // not finite.
    static float ClampDegrees(float angle);
};

}  // namespace Zintar
