#pragma once
// The tween library's stand-in: a position or a scale eased from its value at
// the start to a target over a duration of scaled game time, with a callback
// at the end.
//
// Rules: a tween is stepped in the Update phase by the runner component that
// `Tween` adds to the tweened object (so it pauses with the object's
// deactivation and ends with its destruction, callback not run). A new tween
// of the same kind on the same object replaces the running one, whose
// callback is not run. The last step sets the target exactly and then runs
// the callback once. A duration of 0 or less ends at the first step.
// `Move` tweens the world position, `Scale` the local scale.
#include <functional>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Vector3.h"

namespace engine {

enum class Ease { Linear, InOutQuart };

float Evaluate(Ease ease, float t);

class TweenRunner final : public CopyableComponent<TweenRunner> {
public:
    enum class Kind { Move, Scale };

    TweenRunner() = default;
    // A copy runs nothing.
    TweenRunner(const TweenRunner& other) : CopyableComponent(other) {}

    void Start(Kind kind, Vector3 target, float duration, Ease ease, std::function<void()> onComplete);
    void Kill(Kind kind);
    bool IsRunning(Kind kind) const;

protected:
    void OnUpdate() override;

private:
    struct Running {
        Kind kind;
        Vector3 from, target;
        float duration, elapsed;
        Ease ease;
        std::function<void()> onComplete;
    };
    Vector3 Value(Kind kind) const;
    void Apply(Kind kind, Vector3 value);

    std::vector<Running> running_;
};

class Tween {
public:
    static void Move(SceneObject& object, Vector3 target, float duration, Ease ease,
                     std::function<void()> onComplete = {});
    static void Scale(SceneObject& object, Vector3 target, float duration, Ease ease,
                      std::function<void()> onComplete = {});
};

}  // namespace engine
