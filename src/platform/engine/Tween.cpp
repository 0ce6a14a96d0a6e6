/*
 * Eases a position or scale over time through a runner component on the tweened object. Tween
 * finds or adds the runner and calls Start, which records the current value as the origin and
 * queues the tween. OnUpdate then advances the queue by the frame's delta time and writes the
 * results to the transform. Callbacks wait until the whole step is finished, so they find the list
 * complete.
 */
#include "platform/engine/Tween.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"

namespace engine {

float Evaluate(Ease ease, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::InOutQuart:
            // The halves meet at 0.5 and mirror each other: 0.25 gives 0.03125 and 0.75 gives
            // 0.96875.
            return t < 0.5f ? 8 * t * t * t * t : 1 - std::pow(-2 * t + 2, 4.0f) / 2;
    }
    return t;
}

void TweenRunner::Start(Kind kind, Vector3 target, float duration, Ease ease, std::function<void()> onComplete) {
    // Removing the old tween of this kind first keeps two of them from writing the same value.
    Kill(kind);
    running_.push_back({kind, Value(kind), target, duration, 0, ease, std::move(onComplete)});
}

void TweenRunner::Kill(Kind kind) {
    running_.erase(std::remove_if(running_.begin(), running_.end(), [kind](const Running& r) { return r.kind == kind; }),
                   running_.end());
}

bool TweenRunner::IsRunning(Kind kind) const {
    return std::any_of(running_.begin(), running_.end(), [kind](const Running& r) { return r.kind == kind; });
}

Vector3 TweenRunner::Value(Kind kind) const {
    return kind == Kind::Move ? transform().position() : transform().localScale();
}

void TweenRunner::Apply(Kind kind, Vector3 value) {
    if (kind == Kind::Move)
        transform().SetPosition(value);
    else
        transform().SetLocalScale(value);
}

void TweenRunner::OnUpdate() {
    const float dt = Time::deltaTime();
    // Steps the tweens present now; a callback may start or kill tweens.
    auto step = running_;
    // Refilled below with the unfinished tweens only, so a finished one is already gone when its
    // callback calls Start or Kill.
    running_.clear();
    std::vector<std::function<void()>> done;
    for (auto& r : step) {
        r.elapsed += dt;
        // The duration test also keeps a zero divisor out of the division below.
        const bool ends = r.duration <= 0 || r.elapsed >= r.duration;
        const float k = ends ? 1.0f : Evaluate(r.ease, r.elapsed / r.duration);
        Apply(r.kind, ends ? r.target : r.from + (r.target - r.from) * k);
        if (ends) {
            if (r.onComplete) done.push_back(std::move(r.onComplete));
        } else {
            running_.push_back(std::move(r));
        }
    }
    for (auto& callback : done) callback();
}

namespace {
TweenRunner& RunnerOf(SceneObject& object) {
    if (auto* runner = object.GetComponent<TweenRunner>()) return *runner;
    return *object.AddComponent<TweenRunner>();
}
}  // namespace

void Tween::Move(SceneObject& object, Vector3 target, float duration, Ease ease, std::function<void()> onComplete) {
    RunnerOf(object).Start(TweenRunner::Kind::Move, target, duration, ease, std::move(onComplete));
}

void Tween::Scale(SceneObject& object, Vector3 target, float duration, Ease ease, std::function<void()> onComplete) {
    RunnerOf(object).Start(TweenRunner::Kind::Scale, target, duration, ease, std::move(onComplete));
}

}  // namespace engine
