#include "gameplay/animation/CharacterMovement.h"

#include <cmath>
#include <numbers>

#include "contracts/gameplay/LevelActors.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Transform.h"

namespace Zintar {

float CharacterMovement::AngleOf(float dx, float dy) {
    float theta = std::atan2(dy, dx) * 180.0f / std::numbers::pi_v<float>;
    if (theta < 0) theta = 360.0f - std::fabs(theta);
    return theta;
}

void CharacterMovement::OnStart() {
    animator_ = engine::Ref<engine::Animator>(GetComponent<engine::Animator>());
    agent_ = nullptr;
    agentComponent_.Reset();
    // The nearest agent among the figure's ancestors (the figure itself included).
    for (engine::Transform* t = &transform(); t; t = t->parent()) {
        if (auto* agent = t->sceneObject().GetComponent<IPathAgent>()) {
            agent_ = agent;
            agentComponent_ = engine::Ref<engine::Component>(dynamic_cast<engine::Component*>(agent));
            break;
        }
    }
    engine::Transform* parent = transform().parent();
    flippingGOTransf_ = engine::Ref<engine::SceneObject>(parent ? &parent->sceneObject() : nullptr);
}

void CharacterMovement::OnUpdate() {
    engine::Animator* animator = animator_.Get();
    if (!animator || !agent_ || !agentComponent_) return;
    if (!animator->GetCurrentAnimatorStateInfo(0).IsName("Walking")) return;

    const engine::Vector2 direction = agent_->movingDirection();
    const float theta = AngleOf(direction.x, direction.y);
    float x = 0;
    float y = 0;
    const engine::Vector3* facing = nullptr;
    if (theta >= 340.0f || theta < 20.0f) {
        x = -1;
        facing = &rightFacingScale;
    } else if (theta < 160.0f) {
        y = 1;
    } else if (theta < 200.0f) {
        x = 1;
        facing = &leftFacingScale;
    } else {
        y = -1;
    }
    if (facing && !isOutfit && flippingGOTransf_) flippingGOTransf_->transform().SetLocalScale(*facing);
    animator->SetFloat("x", x);
    animator->SetFloat("y", y);
}

}  // namespace Zintar
