#pragma once
// A flying food piece: launched at a point, it flies an arc of `maxHeight`
// for `maxFlightTime` seconds; caught by a feeding (or standing or winning)
// hero that waits for this piece it is destroyed ("GULP!"), missed it falls
// on until it drops below its floor and splats. Nothing in the level
// launches pieces; this is what a launched one does.
#include <memory>

#include "kernel/ioc/GameView.h"
#include "platform/engine/ParticleSystem.h"
#include "platform/engine/Quaternion.h"
#include "platform/engine/Vector3.h"

namespace Zintar {

class Food final : public engine::CopyableComponent<Food, GameView> {
public:
    static constexpr float startZOffsetToPatron = 5;

    float maxHeight = 5;
    float startSpeed = 0.1f;
    float maxFlightTime = 0.1f;

    engine::Vector3 startPos;
    engine::Vector3 endPos;
    engine::Quaternion angularSpeed = engine::Quaternion::identity();
    float timeSinceLaunch = 0;
    float currentY = 0;
    float lastY = 0;
    float currentSpeed = 0;
    float floorY = 0;
    float destZ = 0;
    bool arcEnded = false;
    bool missedMouth = false;
    engine::Ref<engine::ParticleSystem> splatParticleSystem;

    void StartFlyingTo(engine::Vector3 destination, float floorY, float destZ);
    bool launched() const { return launched_; }
    bool splatted() const { return splatted_; }

protected:
    void OnStart() override;
    void OnUpdate() override;

private:
    void Splat();

    bool launched_ = false;
    bool splatted_ = false;
    float acceleration_ = 0;
};

}  // namespace Zintar
