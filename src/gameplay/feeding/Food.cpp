/*
 * Carries a launched piece through two phases, one step per update. StartFlyingTo resets the
 * flight and has to run first, since OnUpdate does nothing until launched_ is set. During the arc
 * the height is a sine over the flight time; at its end the hero is asked once whether the piece
 * is caught. A caught piece is destroyed at once, while a missed one sinks below floorY, splats,
 * and stays until its particles have died.
 */
#include "gameplay/feeding/Food.h"

#include <cmath>
#include <numbers>

#include "contracts/gameplay/LevelActors.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Random.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Sprite.h"
#include "platform/engine/Time.h"

namespace Zintar {

void Food::OnStart() {
    GameView::OnStart();
    maxFlightTime = 0.1f;
    acceleration_ = startSpeed / 0.05f;
}

void Food::StartFlyingTo(engine::Vector3 destination, float floor, float depth) {
    startPos = transform().position();
    startPos.z += startZOffsetToPatron;
    endPos = destination;
    floorY = floor;
    destZ = depth;
    currentY = lastY = timeSinceLaunch = 0;
    currentSpeed = startSpeed;
    float angle = engine::Random::Range(5.0f, 8.0f);
    // The turn is applied once per update and is not scaled by time. A drawn 6 becomes -6 when the
    // destination lies to the right.
    if (destination.x > startPos.x) angle = -angle;
    angularSpeed = engine::Quaternion::Euler(0, 0, angle);
    arcEnded = missedMouth = false;
    launched_ = true;
    splatted_ = false;
}

void Food::OnUpdate() {
    if (!launched_) return;
    if (splatted_) {
        auto* particles = splatParticleSystem.Get();
        if (!particles || !particles->IsAlive()) engine::Destroy(&sceneObject());
        return;
    }
    timeSinceLaunch += engine::Time::deltaTime();
    const float t = timeSinceLaunch / maxFlightTime;
    // arcEnded makes this a single decision: a hero who starts waiting later no longer catches the
    // piece. Having no host or no hero counts as a miss.
    if (t > 1 && !arcEnded) {
        arcEnded = true;
        const LevelActorHost* host = LevelActorHost::current();
        const IFeedingHero* hero = host ? host->hero() : nullptr;
        const bool waiting = hero && (hero->isFeeding() || hero->isStanding() || hero->hasWon()) &&
                             hero->activeFoodPiece() == this;
        missedMouth = !waiting;
    }
    engine::Vector3 position;
    if (t <= 1) {
        // With maxHeight 5 and a flight time of 0.1, 0.05 seconds give t = 0.5 and the full height
        // of 5. The height is back near 0 at t = 1, so the fall joins on without a jump.
        currentY = maxHeight * std::sin(std::numbers::pi_v<float> * t);
        // Height gained in this update; a missed piece keeps falling by the last such step.
        currentSpeed = currentY - lastY;
        position = startPos + (endPos - startPos) * t;
        position.y += currentY;
    } else if (!missedMouth) {
        engine::Debug::Log("GULP!");
        engine::Destroy(&sceneObject());
        return;
    } else {
        currentY += currentSpeed;
        position = endPos;
        position.y += currentY;
    }
    transform().SetPosition(position);
    transform().SetRotation(transform().rotation() * angularSpeed);
    if (position.y < floorY) Splat();
    lastY = currentY;
}

void Food::Splat() {
    // Set before the early returns below: without a splat effect the particle reference stays
    // empty and the next update destroys the piece.
    splatted_ = true;
    const LevelActorHost* host = LevelActorHost::current();
    if (!host || host->playingEndAnimations()) return;
    const auto templates = host->foodSplatFXPrefabs();
    if (templates.empty()) return;
    engine::SceneObject* chosen = templates[engine::Random::Range(0, static_cast<int>(templates.size()))].Get();
    if (!chosen) return;
    engine::SceneObject* splat = engine::Instantiate(*chosen, &transform());
    const auto at = transform().position();
    splat->transform().SetPosition({at.x, at.y, destZ - 0.1f});
    const float side = engine::Random::Range(-0.1f, 1.0f);
    splat->transform().SetLocalScale({side < 0 ? -1.0f : 1.0f, 1, 1});
    splatParticleSystem = engine::Ref<engine::ParticleSystem>(splat->GetComponent<engine::ParticleSystem>());
    for (int i = 0; i < transform().childCount(); ++i) {
        engine::SceneObject& child = transform().GetChild(i)->sceneObject();
        // The splat's own particles have to stay visible; only the food's sprites are hidden.
        if (child.GetComponent<engine::ParticleSystem>()) continue;
        if (auto* renderer = child.GetComponent<engine::SpriteRenderer>()) renderer->SetEnabled(false);
    }
}

}  // namespace Zintar
