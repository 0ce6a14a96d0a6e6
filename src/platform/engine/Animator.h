#pragma once
// The animator: plays an AnimatorController's state graph on its object.
//
// Stepping. Every active and enabled animator is stepped once per frame in
// the engine's Animator phase (after the routines, before the late updates),
// in the order the animators were created, by the frame's game delta time
// (updateMode Normal, so nothing moves at time scale 0) or its unscaled delta
// time (UnscaledTime). An animator created during a frame is first stepped in
// that frame. Update(dt) steps by hand.
//
// One step of dt seconds (state time advances by dt times the state's speed):
//   1. While a transition with a duration runs, both states play; nothing else
//      is tried until it ends, then its destination is the current state.
//   2. Otherwise transitions without exit time are tried (any-state first,
//      then the state's own, in order); the first whose conditions hold is
//      taken at once, using no time.
//   3. The current state plays on: its animation events and the exit points
//      of its exit-time transitions are met in time order; an event is a call
//      by name to the object's components (SendMessage) and comes before a
//      transition at the same time; at an exit point the first transition
//      with that exit time whose conditions hold is taken, and the rest of the
//      step's time goes to the new state (back to 2).
// A taken transition consumes the triggers its conditions use; other
// triggers stay set until used or reset. A state is entered at time 0 and
// the events at its start time are met in its first step. Events of a
// looping state come in every cycle, of a non-looping one once (its
// normalized time goes on past 1). Times within a microsecond of a step's end
// count as reached. More than 64 transitions in one step end the step (logged).
// A state's behaviours hear of its entry in the first step that plays it (or
// that leaves it at once), before its events; a trigger one sets is tried in
// that same step.
//
// An event whose name no component of the object lists is logged as an
// error. After each event the step goes on only while the animator is still
// alive, active and enabled and was not sent elsewhere (Play, Rebind, a new
// controller): an inactive animator gets no events.
//
// Disabling (or deactivating) the animator returns it to the default state
// with every parameter at its default, unless keepAnimatorStateOnDisable.
// Parameters set while it is inactive are kept for its next step.
//
// Misuse that data or callers may bring (an unknown parameter or state, a
// parameter of another type, no controller) is a warning on the engine's log
// and changes nothing; a layer other than 0 (or -1 for Play) and a negative
// or non-finite time throw.
// No clip-override table (AnimationClipOverrides) is applied yet: nothing asks for one.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/AnimatorController.h"
#include "platform/engine/Component.h"
#include "platform/engine/Engine.h"

namespace engine {

enum class AnimatorUpdateMode { Normal = 0, UnscaledTime = 2 };

struct AnimatorStateInfo {
    int shortNameHash = 0;
    // The hash of "Base Layer." followed by the state's name.
    int fullPathHash = 0;
    // Elapsed clip time over the length; goes on past 1 (the integer part counts cycles).
    float normalizedTime = 0;
    float length = 0;
    float speed = 0;
    bool loop = false;
    // The hash of the state's tag (of "" for an untagged state).
    int tagHash = 0;
    // The state's short name ("" without a controller).
    std::string name;

    // The short name or the full path name ("Base Layer.Open").
    bool IsName(std::string_view name) const;
    // Whether the state carries this tag; no state carries the empty one.
    bool IsTag(std::string_view tag) const;
};

class Animator final : public CopyableComponent<Animator> {
public:
    AnimatorUpdateMode updateMode = AnimatorUpdateMode::Normal;
    bool keepAnimatorStateOnDisable = false;

    Animator() = default;
    explicit Animator(std::shared_ptr<const AnimatorController> controller);
    // A copy has the settings and the controller, and starts from the default state.
    Animator(const Animator& other);

    // The hash of a state name, as state infos carry it (CRC-32 of the UTF-8 bytes).
    static int StringToHash(std::string_view name);

    const std::shared_ptr<const AnimatorController>& runtimeAnimatorController() const { return controller_; }
    // Starts the new controller from its default state (none: nothing plays).
    void SetRuntimeAnimatorController(std::shared_ptr<const AnimatorController> controller);

    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    // Also reads whether a trigger is set.
    bool GetBool(std::string_view name) const;
    void SetBool(std::string_view name, bool value);
    int GetInteger(std::string_view name) const;
    void SetInteger(std::string_view name, int value);
    float GetFloat(std::string_view name) const;
    // Throws std::invalid_argument for a value that is not finite.
    void SetFloat(std::string_view name, float value);

    // Makes the state current at once, at that normalized time, ending any
    // transition; its events from that time on are met in its next step.
    void Play(std::string_view stateName, int layer = -1, float normalizedTime = 0);
    // Back to the default state, every parameter at its default.
    void Rebind();

    AnimatorStateInfo GetCurrentAnimatorStateInfo(int layerIndex) const;
    // The same into `info`, reusing the storage of its name: a caller that
    // asks every frame and keeps its info allocates nothing.
    void GetCurrentAnimatorStateInfo(int layerIndex, AnimatorStateInfo& info) const;
    // The destination of the running transition; an empty info when there is none.
    AnimatorStateInfo GetNextAnimatorStateInfo(int layerIndex) const;
    bool IsInTransition(int layerIndex) const;

    // Steps by dt seconds now (nothing while inactive or disabled).
    void Update(float deltaTime);

protected:
    void OnCreate() override;
    void OnDisable() override;
    void OnDestroyed() override;

private:
    struct Playhead {
        int state = -1;
        double time = 0;  // state seconds (clip time, counting on past the length)
        bool fresh = true;  // entered and not stepped yet
        bool told = false;  // its state behaviours heard the entry
    };
    struct Value {
        float f = 0;
        int i = 0;
        bool b = false;
    };

    void StepFrame();
    void Advance(double dt);
    // Plays the playhead by `seconds` of animator time. With exits, stops at
    // the first ready exit-time transition (returned, with the time it used).
    // False when the step must end (the animator went away or elsewhere).
    bool Run(Playhead& head, double seconds, bool withExits, std::uint64_t generation,
             const AnimatorStateTransition** exit, double* used);
    const AnimatorStateTransition* FindConditionTransition() const;
    bool ConditionsHold(const AnimatorStateTransition& transition) const;
    bool Take(const AnimatorStateTransition& transition, int& taken);
    bool StillStepping(std::uint64_t generation) const;
    // Tells the head's state behaviours of its entry, once; false when the step must end.
    bool TellEntry(Playhead& head, std::uint64_t generation);
    void FireEvent(const AnimatorState& state, const AnimationEvent& event);
    AnimatorStateInfo InfoOf(const Playhead& head) const;
    void InfoOf(const Playhead& head, AnimatorStateInfo& info) const;
    // The parameter's slot when it exists with an accepted type; else warns.
    Value* Slot(std::string_view name, std::initializer_list<AnimatorControllerParameterType> types, const char* op);
    const Value* Slot(std::string_view name, std::initializer_list<AnimatorControllerParameterType> types,
                      const char* op) const;
    void Warn(const std::string& message) const;

    std::shared_ptr<const AnimatorController> controller_;
    Playhead current_;
    Playhead next_;
    bool inTransition_ = false;
    double transitionElapsed_ = 0;
    double transitionDuration_ = 0;
    std::vector<Value> values_;
    std::uint64_t generation_ = 0;
    Engine::HookId hook_ = 0;
};

}  // namespace engine
