/*
 * Turns a description of an animation state graph into an immutable controller and keeps
 * controllers by resource path. Reading happens in two stages: the reader checks the shape of the
 * JSON and fills plain structs, then the controller's constructor checks the graph as a whole,
 * sorts events and turns names into indices. Graphs built in code skip the first stage but pass
 * through the same constructor, so both routes obey the same graph rules. Faults found in either
 * stage are thrown as AnimatorControllerError, which the path lookup turns into a logged error and
 * a null result. The registry is one process-wide map, filled by registration or by the first
 * successful load of a path.
 */
#include "platform/engine/AnimatorController.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <set>

#include "platform/engine/Debug.h"
#include "platform/engine/ResourceDescriptions.h"
#include "platform/engine/ResourceFiles.h"

namespace engine {

namespace {

using Type = AnimatorControllerParameterType;
using Mode = AnimatorConditionMode;

// Used only to word error messages. The "?" is reached by a value cast from outside the
// enumerators.
const char* TypeName(Type type) {
    switch (type) {
        case Type::Float: return "Float";
        case Type::Int: return "Int";
        case Type::Bool: return "Bool";
        case Type::Trigger: return "Trigger";
    }
    return "?";
}

const char* ModeName(Mode mode) {
    switch (mode) {
        case Mode::If: return "If";
        case Mode::IfNot: return "IfNot";
        case Mode::Greater: return "Greater";
        case Mode::Less: return "Less";
        case Mode::Equals: return "Equals";
        case Mode::NotEqual: return "NotEqual";
    }
    return "?";
}

// The table of which comparison fits which parameter type. Float has no Equals or NotEqual, so a
// Float condition with Equals is refused while the same condition on an Int passes. A mode or type
// outside the enumerators ends in false and is refused as well.
bool ModeSuits(Mode mode, Type type) {
    switch (type) {
        case Type::Trigger: return mode == Mode::If;
        case Type::Bool: return mode == Mode::If || mode == Mode::IfNot;
        case Type::Int: return mode == Mode::Greater || mode == Mode::Less || mode == Mode::Equals || mode == Mode::NotEqual;
        case Type::Float: return mode == Mode::Greater || mode == Mode::Less;
    }
    return false;
}

// Infinity satisfies x >= 0, so the range checks pair their comparison with this call. NaN fails
// both halves.
bool Finite(float v) { return std::isfinite(v); }

// Being noreturn lets callers go on to use a pointer or iterator right after the failed test, with
// no else branch. A message reads like: animator controller 'Door': it has no states.
[[noreturn]] void Fail(const std::string& controller, const std::string& message) {
    throw AnimatorControllerError("animator controller '" + controller + "': " + message);
}

// --- description reading ---

class Reader {
public:
    // The name is kept only to begin error messages. The `where` argument of the methods is a path
    // into the description, such as states[1], that grows as reading descends, so a fault names
    // its exact place.
    explicit Reader(std::string controller) : controller_(std::move(controller)) {}

    // The object at `where`, with only the allowed keys.
    const nlohmann::json& Object(const nlohmann::json& value, const std::string& where,
                                 std::initializer_list<const char*> allowed) const {
        if (!value.is_object()) Fail(controller_, where + " must be an object");
        // Refusing unknown keys means a misspelt optional key is an error instead of silently
        // leaving the default in force.
        for (const auto& item : value.items()) {
            const std::string& key = item.key();
            if (std::none_of(allowed.begin(), allowed.end(), [&](const char* a) { return key == a; }))
                Fail(controller_, where + ": unknown key \"" + key + "\"");
        }
        return value;
    }
    // Null means the key is absent. A key that is present with a JSON null still gives a pointer,
    // so "speed": null fails the type test of the caller and does not count as left out. The
    // pointer leads into `object` and is valid only while that lives unchanged.
    const nlohmann::json* Find(const nlohmann::json& object, const char* key) const {
        auto it = object.find(key);
        return it == object.end() ? nullptr : &*it;
    }
    // Without a fallback the key is required; with one, only absence is forgiven and a value of
    // the wrong kind still fails.
    std::string String(const nlohmann::json& object, const char* key, const std::string& where,
                       const std::string* fallback = nullptr) const {
        const auto* v = Find(object, key);
        if (!v) {
            if (fallback) return *fallback;
            Fail(controller_, where + ": \"" + key + "\" is missing");
        }
        if (!v->is_string()) Fail(controller_, where + ": \"" + key + "\" must be a string");
        return v->get<std::string>();
    }
    // Whole numbers are accepted too, so "length": 1 is fine. There is no way to make the key
    // required here, so a caller that needs it tests with Find first, as Event does for "time".
    // Ranges are left to the controller's constructor.
    float Number(const nlohmann::json& object, const char* key, const std::string& where, float fallback) const {
        const auto* v = Find(object, key);
        if (!v) return fallback;
        if (!v->is_number()) Fail(controller_, where + ": \"" + key + "\" must be a number");
        return v->get<float>();
    }
    int Integer(const nlohmann::json& object, const char* key, const std::string& where, int fallback) const {
        const auto* v = Find(object, key);
        if (!v) return fallback;
        // The test goes by how the JSON number was written: 2 passes, while 2.5 and even 2.0 are
        // refused because they are stored as floating point. The size is compared as long long
        // before narrowing, so 3000000000 is refused.
        if (!v->is_number_integer() || v->get<long long>() < std::numeric_limits<int>::min() ||
            v->get<long long>() > std::numeric_limits<int>::max())
            Fail(controller_, where + ": \"" + key + "\" must be a whole number");
        return v->get<int>();
    }
    bool Bool(const nlohmann::json& object, const char* key, const std::string& where, bool fallback) const {
        const auto* v = Find(object, key);
        if (!v) return fallback;
        if (!v->is_boolean()) Fail(controller_, where + ": \"" + key + "\" must be true or false");
        return v->get<bool>();
    }
    const nlohmann::json& Array(const nlohmann::json& object, const char* key, const std::string& where) const {
        // Static because the function returns a reference: a missing key needs an empty array that
        // outlives the call. Callers then simply loop zero times.
        static const nlohmann::json empty = nlohmann::json::array();
        const auto* v = Find(object, key);
        if (!v) return empty;
        if (!v->is_array()) Fail(controller_, where + ": \"" + key + "\" must be an array");
        return *v;
    }

    // The declared type decides how "default" is read and which one field receives it; the other
    // default fields keep their zero values. For example, type Float with default 1 gives
    // defaultFloat 1, defaultInt 0 and defaultBool false.
    AnimatorControllerParameter Parameter(const nlohmann::json& value, const std::string& where) const {
        Object(value, where, {"name", "type", "default"});
        AnimatorControllerParameter p;
        p.name = String(value, "name", where);
        const std::string type = String(value, "type", where);
        static const std::map<std::string, Type> types{
            {"Float", Type::Float}, {"Int", Type::Int}, {"Bool", Type::Bool}, {"Trigger", Type::Trigger}};
        auto it = types.find(type);
        if (it == types.end()) Fail(controller_, where + ": unknown parameter type \"" + type + "\"");
        p.type = it->second;
        switch (p.type) {
            case Type::Float: p.defaultFloat = Number(value, "default", where, 0); break;
            case Type::Int: p.defaultInt = Integer(value, "default", where, 0); break;
            case Type::Bool: p.defaultBool = Bool(value, "default", where, false); break;
            case Type::Trigger:
                // A trigger has no field to hold a default, so the key is refused instead of being
                // dropped unnoticed.
                if (Find(value, "default")) Fail(controller_, where + ": a trigger has no default");
                break;
        }
        return p;
    }

    // Whether the mode suits the parameter can't be decided here, since a single condition doesn't
    // show the parameter's type; the constructor's Check does that. A missing threshold is 0, so
    // Greater without one means above 0. parameterIndex stays -1 until the constructor sets it.
    AnimatorCondition Condition(const nlohmann::json& value, const std::string& where) const {
        Object(value, where, {"parameter", "mode", "threshold"});
        AnimatorCondition c;
        c.parameter = String(value, "parameter", where);
        static const std::string defaultMode = "If";
        const std::string mode = String(value, "mode", where, &defaultMode);
        static const std::map<std::string, Mode> modes{{"If", Mode::If},           {"IfNot", Mode::IfNot},
                                                       {"Greater", Mode::Greater}, {"Less", Mode::Less},
                                                       {"Equals", Mode::Equals},   {"NotEqual", Mode::NotEqual}};
        auto it = modes.find(mode);
        if (it == modes.end()) Fail(controller_, where + ": unknown condition mode \"" + mode + "\"");
        c.mode = it->second;
        c.threshold = Number(value, "threshold", where, 0);
        return c;
    }

    AnimatorStateTransition Transition(const nlohmann::json& value, const std::string& where, bool anyState) const {
        // The two kinds accept different keys, and this is what makes the shared reading below
        // correct: for an any-state transition "hasExitTime" and "exitTime" were refused here, so
        // they take their defaults, and likewise "canTransitionToSelf" for an ordinary one.
        if (anyState)
            Object(value, where, {"to", "conditions", "duration", "canTransitionToSelf"});
        else
            Object(value, where, {"to", "conditions", "hasExitTime", "exitTime", "duration"});
        AnimatorStateTransition t;
        t.destinationState = String(value, "to", where);
        const auto& conditions = Array(value, "conditions", where);
        for (std::size_t i = 0; i < conditions.size(); ++i)
            t.conditions.push_back(Condition(conditions[i], where + ".conditions[" + std::to_string(i) + "]"));
        t.hasExitTime = Bool(value, "hasExitTime", where, false);
        // An exit time without hasExitTime would have no effect, so it is refused. "hasExitTime":
        // false together with "exitTime" fails too.
        if (!t.hasExitTime && Find(value, "exitTime"))
            Fail(controller_, where + ": \"exitTime\" is given but \"hasExitTime\" is not true");
        // With hasExitTime true and no exitTime, the transition waits for normalized time 1, the
        // end of the first pass through the clip.
        t.exitTime = Number(value, "exitTime", where, 1);
        t.duration = Number(value, "duration", where, 0);
        t.canTransitionToSelf = Bool(value, "canTransitionToSelf", where, true);
        return t;
    }

    AnimationEvent Event(const nlohmann::json& value, const std::string& where) const {
        Object(value, where, {"time", "function", "string", "int", "float"});
        AnimationEvent e;
        // Number would quietly give 0 for a missing time, so presence is tested first.
        if (!Find(value, "time")) Fail(controller_, where + ": \"time\" is missing");
        e.time = Number(value, "time", where, 0);
        e.functionName = String(value, "function", where);
        // Each argument key found overwrites the parameter and is counted. Two or more are refused
        // below, so an event that is returned holds at most one value. The stored type follows the
        // key, not the spelling of the number: "float": 1 holds a float and "int": 1 an int, which
        // matters because std::any_cast needs the exact type.
        int arguments = 0;
        if (Find(value, "string")) {
            e.parameter = String(value, "string", where);
            ++arguments;
        }
        if (Find(value, "int")) {
            e.parameter = Integer(value, "int", where, 0);
            ++arguments;
        }
        if (Find(value, "float")) {
            e.parameter = Number(value, "float", where, 0);
            ++arguments;
        }
        if (arguments > 1) Fail(controller_, where + ": an event carries at most one argument");
        return e;
    }

    // Keys are not checked against a list here, because the whole object goes to the factory of
    // its type, which may take keys of its own.
    std::shared_ptr<StateMachineBehaviour> Behaviour(const nlohmann::json& value, const std::string& where) const {
        if (!value.is_object()) Fail(controller_, where + ": a behaviour is an object");
        const std::string type = String(value, "type", where);
        std::shared_ptr<StateMachineBehaviour> behaviour;
        std::string refused;
        // Whatever standard exception creation throws is reworded as an AnimatorControllerError
        // that names the place. That is the type Load catches, so a refused behaviour makes the
        // load fail with a log entry and does not escape to its caller.
        try {
            behaviour = StateMachineBehaviours::Create(type, value);
        } catch (const std::exception& e) {
            refused = e.what();
        }
        if (!refused.empty()) Fail(controller_, where + ": " + refused);
        // Also catches an exception whose message was empty: `refused` is then empty too, but the
        // behaviour is still null.
        if (!behaviour) Fail(controller_, where + ": the factory of \"" + type + "\" made nothing");
        return behaviour;
    }

    // Reads one state with everything nested in it. Destinations are kept as names, so a
    // transition may lead to a state that comes later in the description.
    AnimatorState State(const nlohmann::json& value, const std::string& where) const {
        Object(value, where, {"name", "tag", "clip", "length", "speed", "loop", "events", "transitions", "behaviours"});
        AnimatorState s;
        s.name = String(value, "name", where);
        // From here on messages carry the name as well as the index, for example states[1]
        // ("Opening").events[0]. The name itself must be read with the plain `where`.
        const std::string label = where + " (\"" + s.name + "\")";
        static const std::string untagged;
        if (Find(value, "tag")) s.tag = String(value, "tag", label, &untagged);
        // "length" alone decides whether there is a clip. With it, the clip is named by "clip" or
        // else after the state; without either key the state has no clip and lasts one second;
        // "clip" alone is refused.
        if (Find(value, "length")) {
            const std::string clip = String(value, "clip", label, &s.name);
            s.motion = std::make_shared<AnimationClip>(clip, Number(value, "length", label, 0));
        } else if (Find(value, "clip")) {
            Fail(controller_, label + ": a clip needs a \"length\"");
        }
        s.speed = Number(value, "speed", label, 1);
        s.loop = Bool(value, "loop", label, false);
        const auto& events = Array(value, "events", label);
        for (std::size_t i = 0; i < events.size(); ++i)
            s.events.push_back(Event(events[i], label + ".events[" + std::to_string(i) + "]"));
        const auto& transitions = Array(value, "transitions", label);
        for (std::size_t i = 0; i < transitions.size(); ++i)
            s.transitions.push_back(Transition(transitions[i], label + ".transitions[" + std::to_string(i) + "]", false));
        const auto& behaviours = Array(value, "behaviours", label);
        for (std::size_t i = 0; i < behaviours.size(); ++i)
            s.behaviours.push_back(Behaviour(behaviours[i], label + ".behaviours[" + std::to_string(i) + "]"));
        return s;
    }

private:
    std::string controller_;
};

struct Registry {
    // The transparent comparator lets Load search with a string_view without building a string.
    // Pointing to const means that everyone who loads a path shares one controller that none of
    // them can alter.
    std::map<std::string, std::shared_ptr<const AnimatorController>, std::less<>> controllers;
};

// A function-local static is built on first use, so registration also works from the
// initialisation of other static objects.
Registry& State() {
    static Registry registry;
    return registry;
}

}  // namespace

// Runs in a fixed order: names, then each state's values and transitions, then the any-state
// transitions, then indices, then the default state. A failure at any step throws, so no
// controller with an unchecked graph comes into being. The state and parameter lists are complete
// before the body starts, which lets Check look up names in them.
AnimatorController::AnimatorController(std::string name, std::vector<AnimatorControllerParameter> parameters,
                                       std::vector<AnimatorState> states, std::string defaultState,
                                       std::vector<AnimatorStateTransition> anyStateTransitions)
    : name_(std::move(name)),
      parameters_(std::move(parameters)),
      states_(std::move(states)),
      anyState_(std::move(anyStateTransitions)) {
    std::set<std::string, std::less<>> seen;
    for (const auto& p : parameters_) {
        if (p.name.empty()) Fail(name_, "a parameter has no name");
        if (!seen.insert(p.name).second) Fail(name_, "two parameters are named \"" + p.name + "\"");
        if (p.type == Type::Float && !Finite(p.defaultFloat))
            Fail(name_, "the default of the parameter \"" + p.name + "\" is not a finite number");
    }
    if (states_.empty()) Fail(name_, "it has no states");
    // Cleared so that states are compared only with each other; a state and a parameter may share
    // a name.
    seen.clear();
    for (const auto& s : states_) {
        if (s.name.empty()) Fail(name_, "a state has no name");
        if (!seen.insert(s.name).second) Fail(name_, "two states are named \"" + s.name + "\"");
    }
    for (auto& s : states_) {
        const std::string where = "state \"" + s.name + "\"";
        // Must come before the event test, which relies on a sound length. Written as a negated
        // condition so that a NaN length fails too. A state without a clip is skipped, its length
        // being 1.
        if (s.motion && !(s.motion->length() > 0 && Finite(s.motion->length())))
            Fail(name_, where + ": the clip's length must be above 0");
        // Zero is allowed.
        if (!(s.speed >= 0 && Finite(s.speed))) Fail(name_, where + ": the speed must not be negative");
        for (const auto& e : s.events) {
            if (e.functionName.empty()) Fail(name_, where + ": an event has no function name");
            // Both ends count as inside: with a length of 0.3, events at 0 and at 0.3 pass and one
            // at 0.31 fails. In a state without a clip the limit is 1.
            if (!(e.time >= 0 && e.time <= s.length()))
                Fail(name_, where + ": the event \"" + e.functionName + "\" lies outside the clip");
        }
        // Events at 0.3, 0.1 and 0.3 become 0.1, 0.3, 0.3, and the two at 0.3 keep their given
        // order, which a plain sort would not promise.
        std::stable_sort(s.events.begin(), s.events.end(),
                         [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
        for (std::size_t i = 0; i < s.transitions.size(); ++i)
            Check(s.transitions[i], where + ", transition " + std::to_string(i), false);
    }
    for (std::size_t i = 0; i < anyState_.size(); ++i) Check(anyState_[i], "any-state transition " + std::to_string(i), true);
    // Checked above: every destination and parameter exists.
    const auto resolve = [this](AnimatorStateTransition& t) {
        // Overwrites whatever index the caller passed in. The indices stay right because the state
        // and parameter lists are not changed after construction.
        t.destinationIndex = FindState(t.destinationState);
        for (auto& c : t.conditions) c.parameterIndex = FindParameter(c.parameter);
    };
    for (auto& s : states_)
        for (auto& t : s.transitions) resolve(t);
    for (auto& t : anyState_) resolve(t);
    if (defaultState.empty()) {
        // Index 0 exists, since an empty state list was refused above.
        defaultState_ = 0;
    } else {
        defaultState_ = FindState(defaultState);
        if (defaultState_ < 0) Fail(name_, "the default state \"" + defaultState + "\" does not exist");
    }
}

// Checks one transition against the finished lists and changes nothing. It runs for every
// transition before indices are assigned, so that step can't store -1.
void AnimatorController::Check(const AnimatorStateTransition& t, const std::string& where, bool anyState) const {
    if (FindState(t.destinationState) < 0)
        Fail(name_, where + ": the destination \"" + t.destinationState + "\" does not exist");
    if (anyState && t.hasExitTime) Fail(name_, where + ": an any-state transition has no exit time");
    // With neither, nothing would hold the transition back. An exit time alone is enough, and so
    // is a single condition.
    if (!t.hasExitTime && t.conditions.empty())
        Fail(name_, where + ": a transition needs an exit time or a condition");
    // The exit time is only checked when it is used; with hasExitTime false any value is let
    // through. Values above 1 are valid: 2.5 means halfway through the third cycle.
    if (t.hasExitTime && !(t.exitTime >= 0 && Finite(t.exitTime))) Fail(name_, where + ": the exit time must not be negative");
    if (!(t.duration >= 0 && Finite(t.duration))) Fail(name_, where + ": the duration must not be negative");
    for (const auto& c : t.conditions) {
        const int p = FindParameter(c.parameter);
        if (p < 0) Fail(name_, where + ": the parameter \"" + c.parameter + "\" does not exist");
        const Type type = parameters_[static_cast<std::size_t>(p)].type;
        if (!ModeSuits(c.mode, type))
            Fail(name_, where + ": the mode " + ModeName(c.mode) + " does not suit the " + TypeName(type) +
                            " parameter \"" + c.parameter + "\"");
        // Applies to every mode, including If and IfNot.
        if (!Finite(c.threshold)) Fail(name_, where + ": the threshold is not a finite number");
    }
}

// Gathers the parts in local lists and hands them over in one go. Rules that need the whole graph,
// such as unique names or existing destinations, are left to the constructor, so missing "states"
// is reported there as having no states.
std::shared_ptr<const AnimatorController> AnimatorController::FromJson(std::string name,
                                                                       const nlohmann::json& description) {
    // The reader takes its own copy of the name, so `name` can still be used in the message below
    // and then moved into the controller.
    const Reader r(name);
    r.Object(description, "the description", {"defaultState", "parameters", "anyStateTransitions", "states"});
    std::vector<AnimatorControllerParameter> parameters;
    const auto& ps = r.Array(description, "parameters", "the description");
    for (std::size_t i = 0; i < ps.size(); ++i) parameters.push_back(r.Parameter(ps[i], "parameters[" + std::to_string(i) + "]"));
    std::vector<AnimatorState> states;
    const auto& ss = r.Array(description, "states", "the description");
    for (std::size_t i = 0; i < ss.size(); ++i) states.push_back(r.State(ss[i], "states[" + std::to_string(i) + "]"));
    std::vector<AnimatorStateTransition> anyState;
    const auto& as = r.Array(description, "anyStateTransitions", "the description");
    for (std::size_t i = 0; i < as.size(); ++i)
        anyState.push_back(r.Transition(as[i], "anyStateTransitions[" + std::to_string(i) + "]", true));
    static const std::string none;
    std::string defaultState = r.String(description, "defaultState", "the description", &none);
    // The constructor takes an empty name to mean the first state, so a "defaultState" written as
    // an empty string has to be caught here. Leaving the key out also gives an empty string, but
    // passes.
    if (description.contains("defaultState") && defaultState.empty())
        Fail(name, "the description: \"defaultState\" is empty");
    return std::make_shared<const AnimatorController>(std::move(name), std::move(parameters), std::move(states),
                                                      std::move(defaultState), std::move(anyState));
}

// Exact, case-sensitive match by linear search. Names are unique once the constructor has checked
// them, so there is at most one hit; the index fits states() and defaultStateIndex().
int AnimatorController::FindState(std::string_view name) const {
    for (std::size_t i = 0; i < states_.size(); ++i)
        if (states_[i].name == name) return static_cast<int>(i);
    return -1;
}

// As FindState, but the index is into parameters().
int AnimatorController::FindParameter(std::string_view name) const {
    for (std::size_t i = 0; i < parameters_.size(); ++i)
        if (parameters_[i].name == name) return static_cast<int>(i);
    return -1;
}

// --- AnimatorControllers ---

void AnimatorControllers::Add(std::string path, std::shared_ptr<const AnimatorController> controller) {
    std::string reason;
    // The path is validated before it becomes a key, and the reason it was refused goes into the
    // exception.
    if (!ResourceFiles::IsValidPath(path, &reason))
        throw std::invalid_argument("AnimatorControllers::Add: refused the path '" + path + "': " + reason);
    if (!controller) throw std::invalid_argument("AnimatorControllers::Add: no controller for '" + path + "'");
    // Anyone still holding the controller that was replaced keeps it alive and goes on using it;
    // only later loads see the new one.
    State().controllers.insert_or_assign(std::move(path), std::move(controller));
}

std::shared_ptr<const AnimatorController> AnimatorControllers::Load(std::string_view path) {
    auto& controllers = State().controllers;
    // The registry comes first, so a controller added in code wins over a description with the
    // same path, and a description is parsed only once after it succeeds.
    if (auto it = controllers.find(path); it != controllers.end()) return it->second;
    auto description = ResourceDescriptions::Read(path, ".controller.json", "AnimatorControllers");
    // Failure isn't remembered, neither here nor in the catch below, so the next call for this
    // path tries again and a description added meanwhile is picked up.
    if (!description) return nullptr;
    try {
        auto controller = AnimatorController::FromJson(std::string(path), *description);
        // Stored only after the constructor accepted the graph, so a faulty description leaves no
        // entry behind.
        controllers.emplace(std::string(path), controller);
        return controller;
    } catch (const AnimatorControllerError& e) {
        Debug::LogError(std::string("AnimatorControllers: ") + e.what());
        return nullptr;
    }
}

// Empties the whole registry, including controllers registered in code, which must be added again.
// Controllers held elsewhere live on.
void AnimatorControllers::ResetForTests() { State() = {}; }

}  // namespace engine
