#pragma once
// State behaviours: code an animator controller's state carries, told when
// an animator enters that state.
//
// A controller description names them on a state:
//   { "name": "Dance1", "behaviours": [ { "type": "DuskoStateMachine", "theDanceTrigger": "dance2" } ] }
// Every key besides "type" is the behaviour's own; the factory registered for
// the type reads them and throws AnimatorControllerError (or any
// std::exception, reported the same way) for what it refuses. A type with no
// factory refuses the description, so a controller is read only after the
// game has registered its behaviours.
//
// Behaviours are shared by every animator playing the controller: they keep
// no state of their own between calls. OnStateEnter comes once per entry
// (the default state at the first step, a Play, a taken transition), before
// the state's first events; what it sets (a trigger, say) is seen by the same
// step.
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace engine {

class Animator;
struct AnimatorStateInfo;

class StateMachineBehaviour {
public:
    virtual ~StateMachineBehaviour() = default;
    virtual void OnStateEnter(Animator& animator, const AnimatorStateInfo& stateInfo, int layerIndex) = 0;
};

class StateMachineBehaviours {
public:
    // Reads the behaviour's keys (the whole object, "type" included).
    using Factory = std::function<std::shared_ptr<StateMachineBehaviour>(const nlohmann::json& description)>;

    // Replaces an earlier factory of that type.
    static void Register(std::string type, Factory factory);
    static bool IsRegistered(std::string_view type);
    // Throws AnimatorControllerError for an unknown type.
    static std::shared_ptr<StateMachineBehaviour> Create(std::string_view type, const nlohmann::json& description);
};

}  // namespace engine
