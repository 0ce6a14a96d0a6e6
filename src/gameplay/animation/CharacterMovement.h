#pragma once
// Turns a walking figure towards its direction of travel. Each frame, while
// the figure's animator (layer 0) is in "Walking", the moving direction of
// the nearest path agent above the figure sets the animator's floats "x" and
// "y" and, unless the figure is an outfit worn over the hero, mirrors the
// figure's parent to face left or right:
//   angle in [340, 360) or [0, 20)  right  x -1, y  0, parent rightFacingScale
//   [20, 160)                       up     x  0, y  1, facing unchanged
//   [160, 200)                      left   x  1, y  0, parent leftFacingScale
//   [200, 340)                      down   x  0, y -1, facing unchanged
// A boundary belongs to the range that starts at it. Without an animator or
// an agent nothing happens.
#include "platform/engine/Animator.h"
#include "platform/engine/Component.h"
#include "platform/engine/NavAgent2D.h"
#include "platform/engine/Vector3.h"

namespace Zintar {

class CharacterMovement final : public engine::CopyableComponent<CharacterMovement> {
public:
    enum class Direction { LEFT = 0, RIGHT = 1, UP = 2, DOWN = 3 };

    // Set in the template: the figure is an outfit; it never mirrors the hero.
    bool isOutfit = false;
    engine::Vector3 leftFacingScale{-1, 1, 1};
    engine::Vector3 rightFacingScale{1, 1, 1};

    // The angle of a direction in degrees, in [0, 360).
    static float AngleOf(float dx, float dy);
    // The blend floats of an angle, and the facing: +1 right, -1 left, 0 unchanged.
    struct Blend {
        float x = 0;
        float y = 0;
        int facing = 0;
    };
    static Blend BlendFor(float theta);

protected:
    void OnStart() override;
    void OnUpdate() override;

private:
    engine::Ref<engine::Animator> animator_;
    engine::Ref<engine::NavAgent2D> agent_;
    // The figure's parent, mirrored to face left or right.
    engine::Ref<engine::SceneObject> flippingGOTransf_;
};

}  // namespace Zintar
