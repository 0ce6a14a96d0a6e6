#pragma once
// An animator controller: the data of an animation state graph, shared by
// every animator that plays it (Animator.h holds the per-object state).
//
// One layer of states. Each state plays a clip of a length in seconds (a
// state without a clip lasts one second) at a speed, once or looping, with
// animation events at clip times, and leaves through its transitions, tried in
// order after the any-state transitions. A transition fires when all its
// conditions hold and, with hasExitTime, only at the moment the state's
// normalized time (elapsed clip time / length, counting on past 1) reaches
// exitTime: once for exitTime >= 1, in every cycle for exitTime < 1. A
// transition needs an exit time or at least one condition; any-state
// transitions take conditions only. Conditions by parameter type: Trigger
// `If`; Bool `If`/`IfNot`; Int `Greater`/`Less`/`Equals`/`NotEqual`; Float
// `Greater`/`Less`, against the threshold.
//
// Built in code (the constructor checks the whole graph and throws
// AnimatorControllerError) or read from a description:
//   { "defaultState": "Closed",                 (optional; the first state)
//     "parameters": [ { "name": "open", "type": "Trigger" },
//                     { "name": "speed", "type": "Float", "default": 1 } ],
//     "anyStateTransitions": [ { "to": "Opening", "conditions": [ { "parameter": "open" } ],
//                                "canTransitionToSelf": false } ],
//     "states": [
//       { "name": "Closed", "tag": "Idle" },                (tag optional)
//       { "name": "Opening", "clip": "PopupOpen", "length": 0.3, "speed": 1, "loop": false,
//         "events": [ { "time": 0.3, "function": "OnOpenAnimationComplete" } ],
//         "transitions": [ { "to": "Open", "hasExitTime": true, "exitTime": 1, "duration": 0 } ] } ] }
// Types: "Float", "Int", "Bool", "Trigger". Condition modes: "If" (the default
// for triggers), "IfNot", "Greater", "Less", "Equals", "NotEqual", with
// "threshold". An event may carry one argument: "string", "int" or "float".
// "clip" names the clip (default: the state's name) and needs "length".
// A state's "behaviours" lists state behaviours by "type" (StateMachineBehaviour.h).
// Unknown keys and values of the wrong kind are refused.
#include <any>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/engine/AnimationClip.h"
#include "platform/engine/StateMachineBehaviour.h"

namespace engine {

class AnimatorControllerError : public std::invalid_argument {
public:
    using std::invalid_argument::invalid_argument;
};

enum class AnimatorControllerParameterType { Float = 1, Int = 3, Bool = 4, Trigger = 9 };

struct AnimatorControllerParameter {
    std::string name;
    AnimatorControllerParameterType type = AnimatorControllerParameterType::Trigger;
    float defaultFloat = 0;
    int defaultInt = 0;
    bool defaultBool = false;
};

enum class AnimatorConditionMode { If = 1, IfNot = 2, Greater = 3, Less = 4, Equals = 6, NotEqual = 7 };

struct AnimatorCondition {
    AnimatorConditionMode mode = AnimatorConditionMode::If;
    std::string parameter;
    float threshold = 0;
    // The parameter's index, set by the controller that holds the condition
    // (the animator's step tests conditions every frame, without name lookups).
    int parameterIndex = -1;
};

struct AnimatorStateTransition {
    std::string destinationState;
    std::vector<AnimatorCondition> conditions;
    bool hasExitTime = false;
    // Normalized time of the source state.
    float exitTime = 1;
    // Seconds during which both states play; the source stays the current state.
    float duration = 0;
    // Any-state transitions only: whether it may fire while its destination plays.
    bool canTransitionToSelf = true;
    // The destination's index, set by the controller that holds the transition.
    int destinationIndex = -1;
};

// A call, by method name, to the animator's object at a clip time.
struct AnimationEvent {
    float time = 0;
    std::string functionName;
    // The method's argument: empty, std::string, int or float.
    std::any parameter;
};

struct AnimatorState {
    std::string name;
    // Groups states for AnimatorStateInfo::IsTag; empty: none.
    std::string tag;
    std::shared_ptr<const AnimationClip> motion;  // none: the state lasts one second
    float speed = 1;
    bool loop = false;
    std::vector<AnimationEvent> events;
    std::vector<AnimatorStateTransition> transitions;
    // Told when an animator enters the state, in this order (StateMachineBehaviour.h).
    std::vector<std::shared_ptr<StateMachineBehaviour>> behaviours;

    // The clip's length, or 1 without a clip.
    float length() const { return motion ? motion->length() : 1.0f; }
};

class AnimatorController {
public:
    // Events are kept sorted by time (equal times in the given order).
    // Checks the graph whole: unique non-empty names, a default state (empty:
    // the first), destinations and condition parameters that exist, modes
    // that suit the parameter, clip lengths above 0, speeds and durations not
    // negative, event times within the clip, exit times not negative.
    AnimatorController(std::string name, std::vector<AnimatorControllerParameter> parameters,
                       std::vector<AnimatorState> states, std::string defaultState = {},
                       std::vector<AnimatorStateTransition> anyStateTransitions = {});

    // Reads a description (see above); `name` names it in messages. Throws
    // AnimatorControllerError naming the faulty place.
    static std::shared_ptr<const AnimatorController> FromJson(std::string name, const nlohmann::json& description);

    const std::string& name() const { return name_; }
    const std::vector<AnimatorControllerParameter>& parameters() const { return parameters_; }
    const std::vector<AnimatorState>& states() const { return states_; }
    const std::vector<AnimatorStateTransition>& anyStateTransitions() const { return anyState_; }
    int defaultStateIndex() const { return defaultState_; }
    // -1 when there is none of that name.
    int FindState(std::string_view name) const;
    int FindParameter(std::string_view name) const;

private:
    void Check(const AnimatorStateTransition& t, const std::string& where, bool anyState) const;

    std::string name_;
    std::vector<AnimatorControllerParameter> parameters_;
    std::vector<AnimatorState> states_;
    std::vector<AnimatorStateTransition> anyState_;
    int defaultState_ = 0;
};

// Controllers by resource path: registered in code, else read from
// <content>/resources/<path>.controller.json at the first load and kept.
class AnimatorControllers {
public:
    // Replaces an earlier one. Throws std::invalid_argument for a refused
    // path or no controller.
    static void Add(std::string path, std::shared_ptr<const AnimatorController> controller);
    // None when there is none; a refused path or a faulty description is
    // logged on the engine's error channel.
    static std::shared_ptr<const AnimatorController> Load(std::string_view path);
    static void ResetForTests();
};

}  // namespace engine
