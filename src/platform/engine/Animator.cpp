/*
 * Plays a controller's state graph by moving one or two playheads through states, sending
 * animation events and taking transitions. The frame hook reaches Advance through StepFrame, and
 * Update reaches it by hand; Advance loops over Run, which plays a state up to a usable exit, and
 * Take, which enters the destination. The controller is shared and const, so the playheads and
 * parameter values live in the animator. Callbacks may call back into it, so Play and Rebind raise
 * generation_, and a step ends once that differs from the number it began with.
 */
#include "platform/engine/Animator.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <stdexcept>

#include "platform/engine/Debug.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"

namespace engine {

namespace {

using Type = AnimatorControllerParameterType;
using Mode = AnimatorConditionMode;

// Used both for "reached by the end of this step" and for "later than the cursor". The two uses
// must stay equal: an event met just beyond a step's end is then not met again by the next step.
constexpr double kReachSlack = 1e-6;
constexpr int kMaxTransitionsPerStep = 64;
constexpr double kNever = std::numeric_limits<double>::infinity();

// Entry n is the CRC remainder of the single byte n, worked out bit by bit with the reflected
// CRC-32 polynomial, so that hashing needs one lookup per byte.
std::array<std::uint32_t, 256> CrcTable() {
    std::array<std::uint32_t, 256> table{};
    for (std::uint32_t n = 0; n < 256; ++n) {
        std::uint32_t c = n;
        for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        table[n] = c;
    }
    return table;
}

// The first time of offset + k * period (k >= 0; period 0: offset alone)
// after the cursor (at or after it when inclusive).
double NextOccurrence(double offset, double period, double cursor, bool inclusive) {
    // Without inclusive, an occurrence must lie more than the slack past the cursor, so one just
    // handled is not found again.
    auto after = [&](double v) { return inclusive ? v >= cursor : v > cursor + kReachSlack; };
    if (period <= 0) return after(offset) ? offset : kNever;
    // Jumps near the cursor instead of counting cycles from 0. With offset 0.25, period 1 and
    // cursor 1.25, k starts at 1 and gives 1.25; when not inclusive, the loop moves on to 2.25.
    double k = std::max(0.0, std::floor((cursor - offset) / period));
    double v = offset + k * period;
    while (!after(v)) v = offset + (++k) * period;
    return v;
}

double EventPeriod(const AnimatorState& s) { return s.loop ? s.length() : 0; }

// Exit times are fractions of the state's length, turned here into state seconds.
double ExitOffset(const AnimatorState& s, const AnimatorStateTransition& t) {
    return static_cast<double>(t.exitTime) * s.length();
}

// An exit time below 1 comes round in every cycle, whether or not the state loops; one of 1 or
// more comes once. At length 2, 0.75 is met at 1.5, 3.5 and so on, but 1.5 only at 3.
double ExitPeriod(const AnimatorState& s, const AnimatorStateTransition& t) { return t.exitTime < 1 ? s.length() : 0; }

bool Near(double a, double b) { return std::abs(a - b) <= kReachSlack; }

const char* ParameterTypeName(Type type) {
    switch (type) {
        case Type::Float: return "Float";
        case Type::Int: return "Int";
        case Type::Bool: return "Bool";
        case Type::Trigger: return "Trigger";
    }
    return "?";
}

void CheckLayer(int layer, const char* op) {
    if (layer != 0)
        throw std::out_of_range(std::string("Animator::") + op + ": there is only layer 0, not " + std::to_string(layer));
}

}  // namespace

bool AnimatorStateInfo::IsTag(std::string_view tag) const {
    // The name check keeps an empty info, whose tagHash is 0, from matching a tag that happens to
    // hash to 0.
    return !tag.empty() && !name.empty() && Animator::StringToHash(tag) == tagHash;
}

bool AnimatorStateInfo::IsName(std::string_view n) const {
    const int hash = Animator::StringToHash(n);
    return hash == shortNameHash || hash == fullPathHash;
}

Animator::Animator(std::shared_ptr<const AnimatorController> controller) { SetRuntimeAnimatorController(std::move(controller)); }

// The playheads, values and hook are not copied: the setter rebinds to the default state, and
// hook_ stays 0 until the copy's own OnCreate.
Animator::Animator(const Animator& other)
    : CopyableComponent<Animator>(other),
      updateMode(other.updateMode),
      keepAnimatorStateOnDisable(other.keepAnimatorStateOnDisable) {
    SetRuntimeAnimatorController(other.controller_);
}

namespace {
// The running CRC-32 of the text read so far, `c`, continued over `text`.
std::uint32_t ContinueCrc(std::uint32_t c, std::string_view text) {
    static const auto table = CrcTable();
    // The final inversion is left to the caller, so a second text can be continued from the result
    // of the first, as InfoOf does for the full path.
    for (unsigned char byte : text) c = table[(c ^ byte) & 0xFFu] ^ (c >> 8);
    return c;
}
}  // namespace

int Animator::StringToHash(std::string_view name) {
    // Starts from all ones and inverts at the end, so the empty text hashes to 0. Hashes with the
    // top bit set come out as negative ints.
    return static_cast<int>(ContinueCrc(0xFFFFFFFFu, name) ^ 0xFFFFFFFFu);
}

void Animator::SetRuntimeAnimatorController(std::shared_ptr<const AnimatorController> controller) {
    controller_ = std::move(controller);
    Rebind();
}

void Animator::Rebind() {
    // Tells a step that is under way, when a callback led here, that its playheads are no longer
    // valid.
    ++generation_;
    inTransition_ = false;
    transitionElapsed_ = transitionDuration_ = 0;
    next_ = {};
    values_.clear();
    if (!controller_) {
        current_ = {};
        return;
    }
    current_ = {controller_->defaultStateIndex(), 0, true};
    // One value per parameter in the controller's order, so a parameter index also serves as an
    // index into values_.
    for (const auto& p : controller_->parameters()) values_.push_back({p.defaultFloat, p.defaultInt, p.defaultBool});
}

// --- parameters ---

void Animator::Warn(const std::string& message) const {
    Debug::LogWarning("Animator on '" + name() + "': " + message);
}

// Looks the name up, then checks the type. Null means that a warning was logged, so setters do
// nothing and getters fall back to false or 0.
const Animator::Value* Animator::Slot(std::string_view n, std::initializer_list<Type> types, const char* op) const {
    if (!controller_) {
        Warn(std::string(op) + "(\"" + std::string(n) + "\"): no controller is set");
        return nullptr;
    }
    const int index = controller_->FindParameter(n);
    if (index < 0) {
        Warn(std::string(op) + ": the parameter \"" + std::string(n) + "\" does not exist in '" + controller_->name() + "'");
        return nullptr;
    }
    const Type type = controller_->parameters()[static_cast<std::size_t>(index)].type;
    if (std::find(types.begin(), types.end(), type) == types.end()) {
        Warn(std::string(op) + ": the parameter \"" + std::string(n) + "\" is a " + ParameterTypeName(type));
        return nullptr;
    }
    return &values_[static_cast<std::size_t>(index)];
}

Animator::Value* Animator::Slot(std::string_view n, std::initializer_list<Type> types, const char* op) {
    // Casting const away is allowed because this overload runs on a non-const animator, which owns
    // the value.
    return const_cast<Value*>(static_cast<const Animator&>(*this).Slot(n, types, op));
}

void Animator::SetTrigger(std::string_view n) {
    if (Value* v = Slot(n, {Type::Trigger}, "SetTrigger")) v->b = true;
}

void Animator::ResetTrigger(std::string_view n) {
    if (Value* v = Slot(n, {Type::Trigger}, "ResetTrigger")) v->b = false;
}

bool Animator::GetBool(std::string_view n) const {
    const Value* v = Slot(n, {Type::Bool, Type::Trigger}, "GetBool");
    return v && v->b;
}

void Animator::SetBool(std::string_view n, bool value) {
    if (Value* v = Slot(n, {Type::Bool}, "SetBool")) v->b = value;
}

int Animator::GetInteger(std::string_view n) const {
    const Value* v = Slot(n, {Type::Int}, "GetInteger");
    return v ? v->i : 0;
}

void Animator::SetInteger(std::string_view n, int value) {
    if (Value* v = Slot(n, {Type::Int}, "SetInteger")) v->i = value;
}

float Animator::GetFloat(std::string_view n) const {
    const Value* v = Slot(n, {Type::Float}, "GetFloat");
    return v ? v->f : 0;
}

void Animator::SetFloat(std::string_view n, float value) {
    // Checked before the lookup, so a bad value throws even when the parameter is unknown.
    if (!std::isfinite(value))
        throw std::invalid_argument("Animator::SetFloat(\"" + std::string(n) + "\"): the value is not finite");
    if (Value* v = Slot(n, {Type::Float}, "SetFloat")) v->f = value;
}

// --- playing ---

void Animator::Play(std::string_view stateName, int layer, float normalizedTime) {
    if (layer != -1) CheckLayer(layer, "Play");
    // Written as a negated condition so that NaN, which fails every comparison, is refused too.
    if (!(normalizedTime >= 0 && std::isfinite(normalizedTime)))
        throw std::invalid_argument("Animator::Play: the normalized time must be finite and not negative");
    if (!controller_) {
        Warn("Play(\"" + std::string(stateName) + "\"): no controller is set");
        return;
    }
    const int state = controller_->FindState(stateName);
    if (state < 0) {
        Warn("Play: the state \"" + std::string(stateName) + "\" does not exist in '" + controller_->name() + "'");
        return;
    }
    // Ends a step that called this through an event or behaviour. Unlike Rebind, the parameters
    // keep their values.
    ++generation_;
    inTransition_ = false;
    next_ = {};
    const double length = controller_->states()[static_cast<std::size_t>(state)].length();
    // At length 2, a normalized time of 0.5 starts at 1 second. The head is fresh, so an event
    // exactly there is still met, and the state's behaviours are told of the entry again.
    current_ = {state, static_cast<double>(normalizedTime) * length, true};
}

AnimatorStateInfo Animator::InfoOf(const Playhead& head) const {
    AnimatorStateInfo info;
    InfoOf(head, info);
    return info;
}

void Animator::InfoOf(const Playhead& head, AnimatorStateInfo& info) const {
    if (!controller_ || head.state < 0) {
        // Assigning an empty info would drop the string's buffer, so the name is moved out and put
        // back around the reset.
        std::string name = std::move(info.name);  // its storage stays with the info
        name.clear();
        info = AnimatorStateInfo{};
        info.name = std::move(name);
        return;
    }
    const AnimatorState& s = controller_->states()[static_cast<std::size_t>(head.state)];
    info.name = s.name;
    info.shortNameHash = StringToHash(s.name);
    // The hash of "Base Layer." + name, without building that text.
    info.fullPathHash = static_cast<int>(ContinueCrc(ContinueCrc(0xFFFFFFFFu, "Base Layer."), s.name) ^ 0xFFFFFFFFu);
    info.tagHash = StringToHash(s.tag);
    info.length = s.length();
    info.speed = s.speed;
    info.loop = s.loop;
    // Not wrapped: 3 seconds into a state of length 2 gives 1.5.
    info.normalizedTime = static_cast<float>(head.time / s.length());
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layerIndex) const {
    CheckLayer(layerIndex, "GetCurrentAnimatorStateInfo");
    return InfoOf(current_);
}

void Animator::GetCurrentAnimatorStateInfo(int layerIndex, AnimatorStateInfo& info) const {
    CheckLayer(layerIndex, "GetCurrentAnimatorStateInfo");
    InfoOf(current_, info);
}

AnimatorStateInfo Animator::GetNextAnimatorStateInfo(int layerIndex) const {
    CheckLayer(layerIndex, "GetNextAnimatorStateInfo");
    return inTransition_ ? InfoOf(next_) : AnimatorStateInfo{};
}

bool Animator::IsInTransition(int layerIndex) const {
    CheckLayer(layerIndex, "IsInTransition");
    return inTransition_;
}

void Animator::Update(float deltaTime) {
    if (!(deltaTime >= 0 && std::isfinite(deltaTime)))
        throw std::invalid_argument("Animator::Update: the time must be finite and not negative");
    if (isActiveAndEnabled()) Advance(deltaTime);
}

void Animator::StepFrame() {
    if (!isActiveAndEnabled()) return;
    Advance(updateMode == AnimatorUpdateMode::UnscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime());
}

bool Animator::StillStepping(std::uint64_t generation) const {
    // Asked after each callback, which may have destroyed, disabled or redirected the animator.
    return IsAlive() && isActiveAndEnabled() && generation_ == generation;
}

bool Animator::TellEntry(Playhead& head, std::uint64_t generation) {
    if (head.told || head.state < 0) return true;
    // Set before the calls, so a behaviour that steps the animator again does not bring a second
    // entry call.
    head.told = true;
    const AnimatorState& s = controller_->states()[static_cast<std::size_t>(head.state)];
    if (s.behaviours.empty()) return true;
    const auto keep = controller_;  // a behaviour may set another controller
    // Taken once, so every behaviour of this entry gets the same info.
    const AnimatorStateInfo info = InfoOf(head);
    for (const auto& behaviour : s.behaviours) {
        behaviour->OnStateEnter(*this, info, 0);
        if (!StillStepping(generation)) return false;
    }
    return true;
}

// All conditions must hold, so a transition without conditions holds at once.
bool Animator::ConditionsHold(const AnimatorStateTransition& t) const {
    for (const auto& c : t.conditions) {
        const int index = c.parameterIndex;
        const Value& v = values_[static_cast<std::size_t>(index)];
        const Type type = controller_->parameters()[static_cast<std::size_t>(index)].type;
        // Int parameters are compared as floats because the threshold is shared by both number
        // types; If and IfNot read the flag instead.
        const float number = type == Type::Int ? static_cast<float>(v.i) : v.f;
        bool holds = false;
        switch (c.mode) {
            case Mode::If: holds = v.b; break;
            case Mode::IfNot: holds = !v.b; break;
            case Mode::Greater: holds = number > c.threshold; break;
            case Mode::Less: holds = number < c.threshold; break;
            case Mode::Equals: holds = number == c.threshold; break;
            case Mode::NotEqual: holds = number != c.threshold; break;
        }
        if (!holds) return false;
    }
    return true;
}

const AnimatorStateTransition* Animator::FindConditionTransition() const {
    for (const auto& t : controller_->anyStateTransitions()) {
        // Without this, an any-state transition whose conditions stay true would keep re-entering
        // its own destination.
        if (!t.canTransitionToSelf && t.destinationIndex == current_.state) continue;
        if (ConditionsHold(t)) return &t;
    }
    // Transitions with an exit time are left to Run, which tries them only at their exit points.
    for (const auto& t : controller_->states()[static_cast<std::size_t>(current_.state)].transitions)
        if (!t.hasExitTime && ConditionsHold(t)) return &t;
    return nullptr;
}

bool Animator::Take(const AnimatorStateTransition& t, int& taken) {
    // The count runs through the whole step, so states that lead to each other without using time
    // cannot loop forever. The 65th transition is refused before it consumes a trigger.
    if (++taken > kMaxTransitionsPerStep) {
        Debug::LogError("Animator on '" + name() + "': more than " + std::to_string(kMaxTransitionsPerStep) +
                        " transitions in one step of '" + controller_->name() + "'; the rest of the step is dropped");
        return false;
    }
    // Triggers are cleared as the transition is taken, so the same one cannot set off another
    // transition later in the step.
    for (const auto& c : t.conditions) {
        const int index = c.parameterIndex;
        if (controller_->parameters()[static_cast<std::size_t>(index)].type == Type::Trigger)
            values_[static_cast<std::size_t>(index)].b = false;
    }
    const Playhead entered{t.destinationIndex, 0, true};
    // With a duration, the destination waits in next_ while the current state plays on; without
    // one it replaces the current state at once.
    if (t.duration > 0) {
        next_ = entered;
        inTransition_ = true;
        transitionElapsed_ = 0;
        transitionDuration_ = t.duration;
    } else {
        current_ = entered;
    }
    return true;
}

void Animator::FireEvent(const AnimatorState& state, const AnimationEvent& event) {
    SceneObject& object = sceneObject();
    bool received = false;
    // The message tables are searched first so that an event without a receiver can be logged as
    // an error.
    for (Component* c : object.GetAllComponents()) {
        const MessageTable* table = c->Messages();
        if (table && table->Find(event.functionName)) {
            received = true;
            break;
        }
    }
    if (!received) {
        Debug::LogError("Animator on '" + object.name() + "': no component receives the animation event '" +
                        event.functionName + "' of the state \"" + state.name + "\"");
        return;
    }
    object.SendMessage(event.functionName, event.parameter);
}

// Jumps from one event or exit time to the next until the step's end, handling each moment once.
// An exit is returned through the pointers, which may be null when withExits is false. After a
// false result the caller must not go on with the head.
bool Animator::Run(Playhead& head, double seconds, bool withExits, std::uint64_t generation,
                   const AnimatorStateTransition** exit, double* used) {
    if (!TellEntry(head, generation)) return false;
    const AnimatorState& s = controller_->states()[static_cast<std::size_t>(head.state)];
    const double speed = s.speed;
    const double from = head.time;
    const double to = from + seconds * speed;
    double cursor = from;
    // A head just entered also meets what lies exactly at its start; for later steps that moment
    // belongs to the previous one.
    bool inclusive = head.fresh;
    while (true) {
        double nextEvent = kNever;
        for (const auto& e : s.events)
            nextEvent = std::min(nextEvent, NextOccurrence(e.time, EventPeriod(s), cursor, inclusive));
        double nextExit = kNever;
        if (withExits)
            for (const auto& t : s.transitions)
                if (t.hasExitTime)
                    nextExit = std::min(nextExit, NextOccurrence(ExitOffset(s, t), ExitPeriod(s, t), cursor, inclusive));
        const double next = std::min(nextEvent, nextExit);
        // With nothing left to meet, next is infinite and the loop ends here too.
        if (next > to + kReachSlack) break;
        if (nextEvent == next) {
            for (const auto& e : s.events) {
                // Events within the slack of each other count as one moment and fire together in
                // list order, because the cursor then moves past all of them.
                if (!Near(NextOccurrence(e.time, EventPeriod(s), cursor, inclusive), next)) continue;
                FireEvent(s, e);
                if (!StillStepping(generation)) return false;
            }
        }
        if (nextExit == next) {
            for (const auto& t : s.transitions) {
                if (!t.hasExitTime || !Near(NextOccurrence(ExitOffset(s, t), ExitPeriod(s, t), cursor, inclusive), next))
                    continue;
                // Conditions are read after the events of the same moment, so a parameter set by
                // an event counts here. If no transition holds, play goes on past the exit point.
                if (!ConditionsHold(t)) continue;
                // The time used is the distance divided by the speed: from 1.0 to 1.5 at speed 2
                // takes 0.25 seconds. It is capped at the given seconds, since the exit may lie a
                // slack beyond the end.
                head.time = std::max(next, from);
                head.fresh = false;
                *exit = &t;
                *used = speed > 0 ? std::min(seconds, (head.time - from) / speed) : 0;
                return true;
            }
        }
        cursor = next;
        inclusive = false;
    }
    // No exit was taken, so the head covers the full distance: 0.5 seconds at speed 2 add 1 second
    // of state time.
    head.time = to;
    head.fresh = false;
    if (used) *used = seconds;
    return true;
}

// Spends dt in pieces, each going to a running transition or to the current state, until the time
// is used up or a callback ends the step.
void Animator::Advance(double dt) {
    if (!controller_ || current_.state < 0) return;
    // Holds the animator in memory while events and behaviours run, even if one of them destroys
    // it.
    const auto keep = shared_from_this();
    const std::uint64_t generation = generation_;
    double remaining = dt;
    int taken = 0;
    while (true) {
        if (inTransition_) {
            // Plays no further than the transition's end. With 0.5 seconds left and 0.2 to go,
            // both states get 0.2 and the destination plays on with 0.3.
            const double slice = std::min(remaining, transitionDuration_ - transitionElapsed_);
            if (!Run(current_, slice, false, generation, nullptr, nullptr)) return;
            if (!Run(next_, slice, false, generation, nullptr, nullptr)) return;
            transitionElapsed_ += slice;
            remaining -= slice;
            if (transitionElapsed_ < transitionDuration_) return;
            // The destination keeps its time and flags, so its entry is not told twice and its
            // start events do not repeat.
            current_ = next_;
            next_ = {};
            inTransition_ = false;
            continue;
        }
        // Comes before the conditions, so a trigger set by a behaviour on entry is seen by the
        // search just below.
        if (!TellEntry(current_, generation)) return;
        if (const AnimatorStateTransition* t = FindConditionTransition()) {
            if (!Take(*t, taken)) return;
            continue;
        }
        // A fresh state is still run with no time left, so that its start events are met in this
        // step.
        if (remaining <= 0 && !current_.fresh) return;
        const AnimatorStateTransition* exit = nullptr;
        double used = 0;
        // The time passed on is kept from falling below 0, so the head is not moved backwards by a
        // negative remainder.
        if (!Run(current_, std::max(remaining, 0.0), true, generation, &exit, &used)) return;
        if (!exit) return;
        remaining -= used;
        if (!Take(*exit, taken)) return;
    }
}

// --- lifecycle ---

void Animator::OnCreate() {
    // A weak pointer, so the hook does not keep the animator alive.
    std::weak_ptr<Object> weak = weak_from_this();
    // The frame keeps what it destroys alive until its hooks return, so the
    // plain pointer is safe while the weak one has not expired.
    hook_ = Engine::Instance().AddHook(FrameHook::Animator, [weak, self = this] {
        if (!weak.expired() && self->IsAlive()) self->StepFrame();
    });
}

void Animator::OnDisable() {
    // Resetting here and not on enabling is what lets parameters set while inactive last until the
    // next step.
    if (!keepAnimatorStateOnDisable) Rebind();
}

void Animator::OnDestroyed() {
    // 0 stands for no hook, so a second call, or one without OnCreate, removes nothing.
    if (hook_ != 0) Engine::Instance().RemoveHook(hook_);
    hook_ = 0;
}

}  // namespace engine
