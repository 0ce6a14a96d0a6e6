/*
 * Keeps each particle as nothing but its remaining seconds in lifetimes_. Play and Stop switch the
 * run's flags, and OnUpdate ages the particles, emits new ones and ends the run. emitting_ covers
 * the emission phase, while playing_ lasts until the final particles are gone too.
 */
#include "platform/engine/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"

namespace engine {

void ParticleSystem::Emit(int count, float lifetime) {
    // The negated test also refuses NaN, which would never compare as expired and so never be
    // removed.
    if (count <= 0 || !(lifetime > 0.0f)) return;
    lifetimes_.insert(lifetimes_.end(), static_cast<std::size_t>(count), lifetime);
}

bool ParticleSystem::HasLiveParticles(bool withChildren) const {
    if (!lifetimes_.empty()) return true;
    if (!withChildren) return false;
    for (const ParticleSystem* system : sceneObject().GetComponentsInChildren<ParticleSystem>(true))
        if (system != this && !system->lifetimes_.empty()) return true;
    return false;
}

template <class F>
void ParticleSystem::ForSystems(bool withChildren, F&& f) {
    if (!withChildren) {
        f(*this);
        return;
    }
    for (ParticleSystem* system : sceneObject().GetComponentsInChildren<ParticleSystem>(true)) f(*system);
}

void ParticleSystem::Play(bool withChildren) {
    ForSystems(withChildren, [](ParticleSystem& s) {
        // A system that has stopped emitting but still has particles starts a new run and keeps
        // them.
        if (s.emitting_) return;
        s.playing_ = true;
        s.emitting_ = true;
        s.time_ = 0;
        s.emitDebt_ = 0;
    });
}

void ParticleSystem::Stop(bool withChildren, ParticleSystemStopBehavior behavior) {
    ForSystems(withChildren, [behavior](ParticleSystem& s) {
        s.emitting_ = false;
        if (behavior == ParticleSystemStopBehavior::StopEmittingAndClear) s.lifetimes_.clear();
        // Read after the clear above; particles added by Emit alone do not make a stopped system
        // count as playing.
        s.playing_ = !s.lifetimes_.empty() && s.playing_;
    });
}

bool ParticleSystem::IsAlive(bool withChildren) const {
    if (playing_ || !lifetimes_.empty()) return true;
    if (!withChildren) return false;
    for (const ParticleSystem* system : sceneObject().GetComponentsInChildren<ParticleSystem>(true))
        if (system != this && (system->playing_ || !system->lifetimes_.empty())) return true;
    return false;
}

void ParticleSystem::OnCreate() {
    if (playOnAwake) Play(false);
}

void ParticleSystem::OnUpdate() {
    const float dt = Time::deltaTime();
    // Ageing comes before emission, so new particles keep their full lifetime this frame.
    for (float& left : lifetimes_) left -= dt;
    std::erase_if(lifetimes_, [](float left) { return left <= 0.0f; });
    if (emitting_) {
        float span = dt;
        if (!loop && time_ + span >= duration) {
            // Only the part of the frame inside the run emits: at time 0.75 of 1 with a step of
            // 0.5, span is 0.25.
            span = std::max(0.0f, duration - time_);
            emitting_ = false;
        }
        time_ += span;
        if (emission.enabled && emission.rateOverTime > 0) {
            emitDebt_ += emission.rateOverTime * span;
            // Fractions carry over: a rate of 10 and steps of 0.25 give 2.5, so 2 are emitted and
            // 0.5 stays; the next step reaches 3 and emits 3.
            const int whole = static_cast<int>(std::floor(emitDebt_));
            emitDebt_ -= static_cast<float>(whole);
            Emit(whole);
        }
    }
    // Checked last, so particles emitted in the run's final step keep it playing.
    if (playing_ && !emitting_ && lifetimes_.empty()) playing_ = false;
}

}  // namespace engine
