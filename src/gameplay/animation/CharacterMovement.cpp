/*
 * Feeds a walking figure's direction of travel into its animator and mirrors its parent. OnStart
 * looks up the components once, and OnUpdate passes the agent's direction through AngleOf and
 * BlendFor each frame.
 */
#include "gameplay/animation/CharacterMovement.h"

#include <cmath>
#include <numbers>

#include "platform/engine/SceneObject.h"
#include "platform/engine/Transform.h"

namespace Zintar {

float CharacterMovement::AngleOf(float dx, float dy) {
    float theta = std::atan2(dy, dx) * 180.0f / std::numbers::pi_v<float>;
    // atan2 gives negative angles below the x axis; they are folded upwards, so (0, -1) goes from
    // -90 to 270. A direction of (0, 0) gives 0 and so counts as right.
    if (theta < 0) theta = 360.0f - std::fabs(theta);
    return theta;
}

void CharacterMovement::OnStart() {
    animator_ = engine::Ref<engine::Animator>(GetComponent<engine::Animator>());
    agent_.Reset();
    // The nearest agent among the figure's ancestors (the figure itself included).
    for (engine::Transform* t = &transform(); t; t = t->parent()) {
        if (auto* agent = t->sceneObject().GetComponent<engine::NavAgent2D>()) {
            agent_ = engine::Ref<engine::NavAgent2D>(agent);
            break;
        }
    }
    engine::Transform* parent = transform().parent();
    // A root figure has no parent; OnUpdate then still sets the floats but mirrors nothing.
    flippingGOTransf_ = engine::Ref<engine::SceneObject>(parent ? &parent->sceneObject() : nullptr);
}

void CharacterMovement::OnUpdate() {
    engine::Animator* animator = animator_.Get();
    engine::NavAgent2D* agent = agent_.Get();
    if (!animator || !agent) return;
    if (!animator->GetCurrentAnimatorStateInfo(0).IsName("Walking")) return;

    const engine::Vector2 direction = agent->movingDirection();
    const Blend blend = BlendFor(AngleOf(direction.x, direction.y));
    if (blend.facing != 0 && !isOutfit && flippingGOTransf_)
        flippingGOTransf_->transform().SetLocalScale(blend.facing > 0 ? rightFacingScale : leftFacingScale);
    animator->SetFloat("x", blend.x);
    animator->SetFloat("y", blend.y);
}

CharacterMovement::Blend CharacterMovement::BlendFor(float theta) {
    // The right-hand range wraps through 0, hence the "or". The later tests rely on the earlier
    // ones having returned: 270 passes all three and ends as down.
    if (theta >= 340.0f || theta < 20.0f) return {-1, 0, +1};
    if (theta < 160.0f) return {0, 1, 0};
    if (theta < 200.0f) return {1, 0, -1};
    return {0, -1, 0};
}

}  // namespace Zintar
