/*
 * Runs a scene of objects and components one frame at a time, delivering their life-cycle
 * callbacks, resuming their coroutines and carrying out destruction. State sits in one
 * Engine::Impl behind Engine::Instance; the SceneObject, Component and Object methods are mostly
 * checks that forward to it. Tick walks the phases in a fixed order, and the frame walks read a
 * byte array mirroring each component's flags, so a change to those flags has to be followed by
 * Mark. During a frame the lists are appended to while they are walked, and slots of destroyed
 * components leave at the end, in Compact. Callbacks run through Guarded, which turns an exception
 * into an error line so the rest of the frame goes on.
 */
#include "platform/engine/Engine.h"

#include <cxxabi.h>
#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <exception>
#include <stdexcept>
#include <thread>
#include <typeinfo>
#include <unordered_map>

#include "platform/engine/Debug.h"
#include "platform/engine/Time.h"

namespace engine {

namespace detail {

// One started routine. Shared by the scheduler and every RoutineHandle to it.
struct RoutineState {
    // Empty when the start was refused, and again once Release has run. The state itself can
    // outlive the coroutine, because handles still read its status.
    Routine routine;
    // Weak, so a running routine does not keep its component alive; HostRuns treats an expired
    // host as a reason to stop.
    std::weak_ptr<Component> host;
    RoutineStatus status = RoutineStatus::Running;
    YieldInstruction wait;
    // Frame and phase of the last yield. TryResume compares them with the current ones so that a
    // routine does not go on in the moment it yielded.
    std::int64_t yieldFrame = 0;
    FramePhase yieldPhase = FramePhase::Idle;
    // Set by Step for the two timed waits and read for no other kind. It is on the game clock for
    // WaitForSeconds and on the real-time clock for WaitForSecondsRealtime.
    double deadline = 0;
    // Frames count from 0, so -1 matches none and a new routine does not look as if it had already
    // been resumed.
    std::int64_t resumedFrame = -1;
    FramePhase resumedPhase = FramePhase::Idle;
    // True while MoveNext runs. A coroutine frame must not be destroyed while it is executing, so
    // Stop only sets the status then and Step releases the frame afterwards.
    bool inStep = false;
};

}  // namespace detail

// A handle with no state reads as Finished, so a default-constructed one needs no special case.
RoutineStatus RoutineHandle::status() const { return state_ ? state_->status : RoutineStatus::Finished; }

const char* ToString(FramePhase phase) {
    switch (phase) {
        case FramePhase::Idle: return "Idle";
        case FramePhase::Starts: return "Starts";
        case FramePhase::FixedUpdate: return "FixedUpdate";
        case FramePhase::Update: return "Update";
        case FramePhase::Routines: return "Routines";
        case FramePhase::Animator: return "Animator";
        case FramePhase::LateUpdate: return "LateUpdate";
        case FramePhase::EndOfFrame: return "EndOfFrame";
        case FramePhase::Destroy: return "Destroy";
    }
    // Reached just for a value outside the enumerators; leaving out a default case lets the
    // compiler warn when a new phase is not listed.
    return "?";
}

namespace {

std::string Demangle(const char* name) {
    int status = 0;
    // __cxa_demangle allocates its result with malloc, hence std::free as the deleter. When it
    // fails, the mangled name is returned, so a log line still has something to print.
    std::unique_ptr<char, void (*)(void*)> out(abi::__cxa_demangle(name, nullptr, nullptr, &status), std::free);
    return status == 0 && out ? std::string(out.get()) : std::string(name);
}

// For log lines. Component::name gives an empty string for a component that is gone, where
// sceneObject would throw, so reporting an error does not raise another.
std::string ObjectName(const Component& c) {
    std::string n = c.name();
    return n.empty() ? std::string("<destroyed>") : n;
}

// The per-frame steps a component's type replaces, so the frame walks visit
// only those that have one. Read once when the component is attached (its
// type is then complete). With g++ the final overrider's address is compared
// with the base's no-op; elsewhere every step counts as replaced, so it is
// called as before.
enum FrameStep : unsigned { kFixedStep = 1u, kUpdateStep = 2u, kLateStep = 4u };

}  // namespace

// --- The engine's state and the operations over it ----------------------------

struct Engine::Impl {
    struct Hook {
        HookId id;
        FrameHook point;
        std::function<void()> callback;
        bool removed = false;
    };

    // Clear leaves this counter alone, so ids are not handed out again after a reset.
    std::int64_t nextInstanceId = 1;
    // Creation order; owning.
    std::vector<std::shared_ptr<SceneObject>> objects;
    // The transforms without a parent, in order. Engine::Roots hands out this very vector, and a
    // new root is attached at position roots.size(), which is its end.
    std::vector<Transform*> roots;
    // A component in the frame walks: its pointer and its entry in `states`,
    // which mirrors the flags the walks test and is cleared when the
    // component is destroyed, so a walk reads one byte of a dense array per
    // component and touches the component only to call it. An entry is
    // reused only after Compact has dropped every slot that names it.
    enum : std::uint8_t { kAlive = 1, kLive = 2, kStarted = 4, kRunning = kAlive | kLive | kStarted };
    // The pointer may be followed only after the state byte has shown kAlive, since a slot can
    // stay in a list after its component is destroyed.
    struct Slot {
        Component* raw = nullptr;
        std::uint32_t state = 0;
    };
    std::vector<std::uint8_t> states;
    // Indices into states that Compact has freed, taken again by Attach before the array is made
    // longer.
    std::vector<std::uint32_t> freeStates;
    // Each attached, not yet destroyed component's entry (looked up only when its flags change).
    std::unordered_map<const Component*, std::uint32_t> stateOf;
    // A destroyed component lets go of its entry, so nothing it does later reaches one reused.
    void Mark(const Component& c) {
        // Called after each change of destroyed_, live_ or started_. A component that was not
        // attached, or has already let go of its entry, is not found and nothing is written.
        const auto at = stateOf.find(&c);
        if (at == stateOf.end()) return;
        if (c.destroyed_) {
            states[at->second] = 0;
            stateOf.erase(at);
            return;
        }
        // An enabled component awaiting OnStart gets 1 | 2 = 3; once started it is 7, which is
        // kRunning. Disabling it later gives 1 | 4 = 5, and the walks pass over it.
        states[at->second] = static_cast<std::uint8_t>(kAlive | (c.live_ ? kLive : 0) | (c.started_ ? kStarted : 0));
    }
    // While a frame callback runs (callDepth > 0) the components and objects
    // destroyed at once are kept here until the outermost callback returns,
    // so the frame walks call components by plain pointer without pinning each.
    int callDepth = 0;
    std::vector<std::shared_ptr<Object>> graveyard;

    void Bury(std::shared_ptr<Object> dead) {
        // Outside a callback nothing is kept, and the memory lasts as long as the references the
        // caller and others hold.
        if (callDepth > 0) graveyard.push_back(std::move(dead));
    }
    template <class F>
    void Pinned(F&& f) {
        // Calls nest, for instance when a callback triggers another one. Just the outermost exit
        // empties the graveyard, and because that happens in a destructor it also works when f
        // throws, which RunHooks relies on.
        ++callDepth;
        struct Leave {
            Impl& impl;
            ~Leave() {
                if (--impl.callDepth == 0 && !impl.graveyard.empty()) {
                    // Moved to a local first, so the destructors run on a separate vector and not
                    // on the member they might reach.
                    auto dead = std::move(impl.graveyard);
                    impl.graveyard.clear();
                }
            }
        } leave{*this};
        f();
    }
    // The update order, each with a weak hold: a destroyed component's memory
    // lasts until the Compact that drops it, as code reading one it was handed
    // earlier in the frame expects.
    struct Entry {
        Slot slot;
        std::weak_ptr<Component> memory;
    };
    std::vector<Entry> components;
    // The subsequences of `components` whose type has each per-frame step.
    std::vector<Slot> fixedUpdaters;
    std::vector<Slot> updaters;
    std::vector<Slot> lateUpdaters;
    // A component was destroyed since the last Compact: the lists hold dead slots.
    bool compactDue = false;
    // Attached and not started yet, in the order added (waiting ones stay).
    std::vector<Slot> pendingStart;
    // Weak, so an object destroyed in the meantime is skipped. One asked for twice is found
    // already destroyed the second time and ignored.
    std::vector<std::weak_ptr<Object>> pendingDestroy;
    std::vector<std::shared_ptr<detail::RoutineState>> routines;
    // Shared so that a running hook outlives a reallocation by AddHook; a hook
    // removed during a round is only marked, and erased when the round ends.
    std::vector<std::shared_ptr<Hook>> hooks;
    // Depth of nested RunHooks calls. While it is above zero nothing may be erased from hooks,
    // since a round walks the vector by index.
    int hookRounds = 0;
    bool hooksRemoved = false;
    HookId nextHook = 1;
    // Pending delayed calls (Component::Invoke), in the order asked for.
    struct DelayedCall {
        std::weak_ptr<Component> target;
        // Compared by address in CancelInvoke and IsInvoking and not dereferenced; the call itself
        // goes through target.
        const Component* owner;
        std::string method;
        double due;
        std::uint64_t order;
    };
    std::vector<DelayedCall> delayedCalls;
    // Working list of RunDelayedCalls, a member so that its capacity is reused from frame to
    // frame.
    std::vector<DelayedCall> dueCalls;
    std::uint64_t nextCallOrder = 1;
    FramePhase phase = FramePhase::Idle;
    std::int64_t frame = 0;
    // Game time not yet used up by fixed steps; the remainder carries over to the next frame.
    double fixedAccumulator = 0;
    bool inTick = false;
    bool quit = false;
    // Zero or less means RunRealtime does not wait between frames.
    int targetFrameRate = -1;

#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wpmf-conversions"
#pragma GCC diagnostic ignored "-Wpedantic"
    // The result is the OR of the FrameStep bits. A type overriding OnUpdate and OnLateUpdate
    // gives 2 | 4 = 6, so Attach puts it in updaters and lateUpdaters but not in fixedUpdaters. A
    // null address counts as replaced, which costs at most a call to an empty method.
    static unsigned ReplacedSteps(Component& c) {
        using Plain = void (*)(Component*);
        // Each base address from a member constant (g++ needs the constant
        // itself, not a variable holding it); each final one through the object.
        const auto replaced = [](Plain base, Plain final) { return !base || !final || base != final; };
        unsigned steps = 0;
        if (replaced((Plain)(&Component::OnFixedUpdate), (Plain)(c.*(&Component::OnFixedUpdate)))) steps |= kFixedStep;
        if (replaced((Plain)(&Component::OnUpdate), (Plain)(c.*(&Component::OnUpdate)))) steps |= kUpdateStep;
        if (replaced((Plain)(&Component::OnLateUpdate), (Plain)(c.*(&Component::OnLateUpdate)))) steps |= kLateStep;
        return steps;
    }
#pragma GCC diagnostic pop
#else
    // Gives 7 for every type, so each component goes into all three lists and the base's empty
    // methods get called.
    static unsigned ReplacedSteps(Component&) {
        return kFixedStep | kUpdateStep | kLateStep;
    }
#endif

    // Runs one step of a component, containing its exception.
    template <class F>
    static void Guarded(Component& c, const char* step, F&& f) {
        // The handlers read c after the step has failed, so the caller must keep the component's
        // memory alive across the call, either with a shared pointer or by running inside Pinned.
        try {
            f();
        } catch (const std::exception& e) {
            Debug::LogError(fmt::format("exception in {}.{} on '{}': {}", c.TypeName(), step, ObjectName(c), e.what()));
        } catch (...) {
            Debug::LogError(fmt::format("exception in {}.{} on '{}'", c.TypeName(), step, ObjectName(c)));
        }
    }

    // The weak pointer is tested without locking it, which avoids touching the reference count;
    // the plain pointer is used only when that test shows the object still exists.
    static SceneObject* Owner(const Component& c) { return c.owner_.expired() ? nullptr : c.ownerRaw_; }

    // Each condition must hold: created, enabled, on an active object, with neither side being
    // destroyed. Setting destroying_ therefore makes the next Refresh deliver OnDisable, with no
    // separate path for destruction.
    static bool ShouldBeLive(const Component& c) {
        const SceneObject* o = Owner(c);
        return c.IsAlive() && !c.destroying_ && c.created_ && c.enabled_ && o && o->IsAlive() && !o->destroying_ &&
               o->activeInHierarchy();
    }

    // Delivers OnEnable / OnDisable when the component's effective state changed.
    void Refresh(Component& c) {
        const bool desired = ShouldBeLive(c);
        // Nothing is delivered when the state is unchanged, so callers may ask as often as they
        // like and OnEnable and OnDisable still alternate.
        if (desired == c.live_) return;
        // The callback may destroy this component, and the reference c has to outlive that.
        auto keep = c.shared_from_this();
        // Changed and mirrored before the callback, so a Refresh made from inside it compares with
        // the new state and does not deliver the same change again.
        c.live_ = desired;
        Mark(c);
        if (desired)
            Guarded(c, "OnEnable", [&] { c.OnEnable(); });
        else
            Guarded(c, "OnDisable", [&] { c.OnDisable(); });
    }

    // The first creation, when the object is active in the hierarchy, then enabling.
    void Awaken(Component& c) {
        // Does not look at enabled_: a disabled component on an active object still gets OnCreate,
        // and Refresh then withholds OnEnable.
        const SceneObject* o = Owner(c);
        if (!c.IsAlive() || c.destroying_ || !o || o->destroying_) return;
        // On an inactive object creation waits until ActivationChanged calls this again. created_
        // is set before the callback so that a nested call cannot create the component twice.
        if (!c.created_ && o->activeInHierarchy()) {
            auto keep = c.shared_from_this();
            c.created_ = true;
            Guarded(c, "OnCreate", [&] { c.OnCreate(); });
        }
        // ShouldBeLive requires created_, so OnEnable cannot come before OnCreate.
        Refresh(c);
    }

    // Registers the component without running any of its code. Callers follow up with Awaken; Copy
    // does so only after every component of the copied tree is attached.
    void Attach(SceneObject& o, const std::shared_ptr<Component>& c) {
        c->owner_ = std::static_pointer_cast<SceneObject>(o.shared_from_this());
        c->ownerRaw_ = &o;
        o.components_.push_back(c);
        // Raised here and where destruction removes components, so a change of the list can be
        // told from the number.
        ++o.componentsVersion_;
        std::uint32_t state = 0;
        if (freeStates.empty()) {
            state = static_cast<std::uint32_t>(states.size());
            states.push_back(0);
        } else {
            // Compact has already removed the slots that named this index, so no older slot sees
            // the new component's flags.
            state = freeStates.back();
            freeStates.pop_back();
        }
        // Has to come before Mark, which finds the entry through this map.
        stateOf[c.get()] = state;
        Mark(*c);
        const Slot slot{c.get(), state};
        components.push_back({slot, c});
        const unsigned steps = ReplacedSteps(*c);
        if (steps & kFixedStep) fixedUpdaters.push_back(slot);
        if (steps & kUpdateStep) updaters.push_back(slot);
        if (steps & kLateStep) lateUpdaters.push_back(slot);
        // Queued whether or not the type has an OnStart, because the frame walks require the
        // started flag that RunStarts sets.
        pendingStart.push_back(slot);
    }

    // A copy of strong references, so callbacks may add or remove components while the caller goes
    // through it.
    static std::vector<std::shared_ptr<Component>> Snapshot(const SceneObject& o) { return o.components_; }

    // Lists a parent before its children and holds a reference to each object, so callbacks cannot
    // free one while the list is in use. DestroySceneObject walks it backwards to take children
    // first.
    static void CollectSubtree(SceneObject& root, std::vector<std::shared_ptr<SceneObject>>& out) {
        out.push_back(std::static_pointer_cast<SceneObject>(root.shared_from_this()));
        for (Transform* child : root.transform_.children_) CollectSubtree(child->sceneObject(), out);
    }

    void ActivationChanged(SceneObject& object, bool wasActive) {
        // Under an inactive parent, switching the object's own flag leaves activeInHierarchy false
        // both before and after, so nothing is delivered.
        if (object.activeInHierarchy() == wasActive) return;
        std::vector<std::shared_ptr<SceneObject>> subtree;
        CollectSubtree(object, subtree);
        for (const auto& o : subtree) {
            if (!o->IsAlive()) continue;
            for (const auto& c : Snapshot(*o)) {
                // Read again for each component, since an earlier callback may have switched the
                // object. Routines are stopped before Awaken delivers OnDisable. Disabling a
                // single component does not pass here and leaves its routines running.
                if (!o->activeInHierarchy()) StopAll(*c);
                Awaken(*c);
            }
        }
    }

    // --- Destruction ---

    void DestroyComponent(Component& c) {
        if (!c.IsAlive() || c.destroying_) return;
        // Holds the component to the end of this method; its entry in the owner's list is erased
        // below and may be the last other reference.
        auto keep = std::static_pointer_cast<Component>(c.shared_from_this());
        // Blocks a second destruction from inside the callbacks, makes Start refuse new routines,
        // and makes Refresh see the component as no longer live.
        c.destroying_ = true;
        StopAll(c);
        Refresh(c);
        // A component whose object was never active has had no OnCreate, so it gets no OnDestroyed
        // either.
        if (c.created_) Guarded(c, "OnDestroyed", [&] { c.OnDestroyed(); });
        StopAll(c);
        // Must be set before Mark, which clears the state byte and drops the map entry only for a
        // destroyed component.
        c.destroyed_ = true;
        Mark(c);
        compactDue = true;
        Bury(keep);
        if (auto owner = c.owner_.lock()) {
            auto& list = owner->components_;
            ++owner->componentsVersion_;
            list.erase(std::remove(list.begin(), list.end(), keep), list.end());
        }
    }

    // Works in passes over the whole subtree: mark the objects, disable the components, deliver
    // OnDestroyed, then take everything apart. During the callbacks the hierarchy and the sibling
    // components are therefore still in place.
    void DestroySceneObject(SceneObject& root) {
        if (!root.IsAlive() || root.destroying_) return;
        std::vector<std::shared_ptr<SceneObject>> subtree;
        CollectSubtree(root, subtree);
        // An object already being destroyed belongs to a call further up the stack, which will
        // finish it.
        std::erase_if(subtree, [](const auto& o) { return !o->IsAlive() || o->destroying_; });
        // Marking every object first makes ShouldBeLive false throughout the subtree, so the next
        // pass disables them and nothing in it can be enabled again.
        for (const auto& o : subtree) o->destroying_ = true;
        // Every component of the subtree is disabled before any is destroyed.
        for (const auto& o : subtree)
            for (const auto& c : Snapshot(*o)) {
                StopAll(*c);
                Refresh(*c);
            }
        for (const auto& o : subtree)
            for (const auto& c : Snapshot(*o)) {
                // Skips a component whose own destruction is already under way, so OnDestroyed is
                // not delivered to it twice.
                if (!c->IsAlive() || c->destroying_) continue;
                c->destroying_ = true;
                if (c->created_) Guarded(*c, "OnDestroyed", [&] { c->OnDestroyed(); });
            }
        // Children attached by the destruction steps go with their parent.
        for (const auto& o : subtree) {
            // Gathered before the recursion, because destroying a child detaches it and so changes
            // the children_ being read.
            std::vector<Transform*> late;
            for (Transform* child : o->transform_.children_)
                if (!child->sceneObject().destroying_) late.push_back(child);
            for (Transform* child : late) DestroySceneObject(child->sceneObject());
        }
        // Children go before their parents, so an object is detached while its parent still
        // exists.
        for (auto it = subtree.rbegin(); it != subtree.rend(); ++it) {
            SceneObject& o = **it;
            for (const auto& c : Snapshot(o)) {
                c->destroying_ = true;
                c->live_ = false;
                StopAll(*c);
                c->destroyed_ = true;
                Mark(*c);
                compactDue = true;
                // Kept before the owner's list is cleared below; a callback running further up the
                // stack may still be using this component.
                Bury(c);
            }
            Bury(*it);
            o.components_.clear();
            ++o.componentsVersion_;
            o.transform_.Detach();
            o.destroyed_ = true;
        }
        // The local subtree still holds these objects, so their destructors run after the list has
        // been tidied and not in the middle of the erase.
        std::erase_if(objects, [](const auto& o) { return !o->IsAlive(); });
    }

    // An Object that is neither a scene object nor a component is left untouched.
    void DestroyNow(Object& object) {
        if (auto* o = dynamic_cast<SceneObject*>(&object)) {
            DestroySceneObject(*o);
        } else if (auto* c = dynamic_cast<Component*>(&object)) {
            DestroyComponent(*c);
        }
    }

    // --- Routines ---

    static void Release(detail::RoutineState& s) {
        // Moved out first: the frame's destructors may reach the scheduler.
        Routine dead = std::move(s.routine);
        // Lets go of the handle, operation or custom wait it carried, so an ended routine held by
        // a handle does not keep them alive.
        s.wait = YieldInstruction();
    }

    // The state stays in routines, and later passes skip it by its status until the list is next
    // cleaned up. Being marked before the release, it already reads as stopped to destructors that
    // run.
    static void Stop(detail::RoutineState& s) {
        if (s.status != RoutineStatus::Running) return;
        s.status = RoutineStatus::Stopped;
        if (!s.inStep) Release(s);
    }

    void StopAll(const Component& c) {
        // Walks a copy, because stopping a routine destroys its locals and their destructors may
        // start or stop others.
        for (const auto& s : std::vector(routines))
            if (s->status == RoutineStatus::Running && s->host.lock().get() == &c) Stop(*s);
    }

    // Runs the routine to its next yield. The caller must hold a shared pointer to s, since the
    // routine's own code may drop other references; host is locked here for the same reason.
    void Step(detail::RoutineState& s) {
        auto host = s.host.lock();
        bool more = false;
        bool failed = false;
        s.inStep = true;
        try {
            more = s.routine.MoveNext();
        } catch (const std::exception& e) {
            failed = true;
            Debug::LogError(fmt::format("routine on '{}' ({}) ended by an exception: {}",
                                        host ? ObjectName(*host) : std::string("<destroyed>"),
                                        host ? host->TypeName() : std::string("?"), e.what()));
        } catch (...) {
            failed = true;
            Debug::LogError(fmt::format("routine on '{}' ended by an exception",
                                        host ? ObjectName(*host) : std::string("<destroyed>")));
        }
        s.inStep = false;
        // A stop made from inside wins over the outcome: the status stays Stopped even if the
        // routine then finished or threw.
        if (s.status != RoutineStatus::Running) {  // stopped during its own step
            Release(s);
            return;
        }
        if (failed || !more) {
            s.status = failed ? RoutineStatus::Failed : RoutineStatus::Finished;
            Release(s);
            return;
        }
        s.wait = s.routine.Current();
        // Written after the step has returned, together with the wait itself, so they describe the
        // newest yield.
        s.yieldFrame = frame;
        s.yieldPhase = phase;
        // Fixed at the moment of the yield: a wait of 0.5 seconds made at time 2.0 is over once
        // the time reaches 2.5.
        if (s.wait.Is<WaitForSeconds>()) s.deadline = Time::timeAsDouble() + s.wait.Get<WaitForSeconds>().seconds;
        if (s.wait.Is<WaitForSecondsRealtime>())
            s.deadline = Time::realtimeAsDouble() + s.wait.Get<WaitForSecondsRealtime>().seconds;
    }

    RoutineHandle Start(Component& c, Routine routine) {
        if (!routine) throw std::invalid_argument("StartCoroutine: the routine is empty");
        auto state = std::make_shared<detail::RoutineState>();
        state->host = std::static_pointer_cast<Component>(c.shared_from_this());
        const SceneObject* o = Owner(c);
        // enabled_ is not tested, so a disabled component on an active object can start routines.
        // A refusal is logged and returns a handle reading Stopped; only an empty routine throws.
        if (!c.IsAlive() || c.destroying_ || !o || o->destroying_ || !o->activeInHierarchy()) {
            Debug::LogError(fmt::format("routine not started: '{}' ({}) is {}", ObjectName(c), c.TypeName(),
                                        c.IsAlive() && o && !o->destroying_ && !c.destroying_ ? "inactive"
                                                                                               : "destroyed"));
            state->status = RoutineStatus::Stopped;
            return RoutineHandle(state);
        }
        state->routine = std::move(routine);
        // Listed before its first step, so a StopAll made from inside that step finds it.
        routines.push_back(state);
        // The code up to the first yield runs within StartCoroutine, before the caller gets the
        // handle.
        Step(*state);
        return RoutineHandle(state);
    }

    // The same conditions Start demands of the host, checked again before each resume; the
    // component's enabled flag plays no part.
    static bool HostRuns(const detail::RoutineState& s) {
        auto host = s.host.lock();
        if (!host || !host->IsAlive() || host->destroying_) return false;
        const SceneObject* o = Owner(*host);
        return o && o->IsAlive() && !o->destroying_ && o->activeInHierarchy();
    }

    // Whether the wait of a routine examined in the Routines phase is over.
    bool WaitOver(detail::RoutineState& s) {
        const auto& v = s.wait.value();
        // A yield with no wait has nothing more to pass: TryResume has already made sure that a
        // frame has gone by.
        if (std::holds_alternative<std::monostate>(v)) return true;
        if (std::holds_alternative<WaitForSeconds>(v)) return Time::timeAsDouble() >= s.deadline;
        if (std::holds_alternative<WaitForSecondsRealtime>(v)) return Time::realtimeAsDouble() >= s.deadline;
        // These are left to the EndOfFrame phase, where TryResume does not ask this method.
        if (std::holds_alternative<WaitForEndOfFrame>(v)) return false;
        if (auto* h = std::get_if<RoutineHandle>(&v)) return h->isDone();
        // A null operation, like a null custom wait below, counts as over, so the routine goes on.
        if (auto* op = std::get_if<std::shared_ptr<AsyncOperation>>(&v)) return !*op || (*op)->isDone();
        if (auto* ci = std::get_if<std::shared_ptr<CustomYieldInstruction>>(&v)) {
            if (!*ci) return true;
            try {
                return !(*ci)->keepWaiting();
            } catch (const std::exception& e) {
                Debug::LogError(std::string("routine ended by an exception of its wait: ") + e.what());
            } catch (...) {
                Debug::LogError("routine ended by an exception of its wait");
            }
            s.status = RoutineStatus::Failed;
            // Releasing empties s.wait, to which v and ci refer, so neither may be read after
            // this.
            Release(s);
            return false;
        }
        return true;
    }

    // Resumes it when it is due in the current phase; returns whether it ran.
    bool TryResume(detail::RoutineState& s) {
        if (s.status != RoutineStatus::Running) return false;
        // A host that was destroyed or made inactive ends the routine for good; activating the
        // object again does not bring it back.
        if (!HostRuns(s)) {
            Stop(s);
            return false;
        }
        // At most one resume per frame and phase. This also bounds the repeated passes in
        // ResumeRoutines.
        if (s.resumedFrame == frame && s.resumedPhase == phase) return false;
        if (phase == FramePhase::EndOfFrame) {
            if (!s.wait.Is<WaitForEndOfFrame>()) return false;
            // Relies on the phases being declared in the order they run. A wait yielded in Update
            // of frame 7 ends at the end of frame 7; one yielded during that EndOfFrame phase is
            // due in frame 8.
            const bool before = s.yieldFrame < frame || (s.yieldPhase != FramePhase::Idle && s.yieldPhase < phase);
            if (!before) return false;
        } else {
            // A routine that yields in frame 7 is due in frame 8 at the earliest, even if its wait
            // is already over. One started before the first Tick yields in frame 0 and is due in
            // frame 1.
            if (s.yieldFrame >= frame) return false;  // yielded in this frame
            if (!WaitOver(s)) return false;
        }
        s.resumedFrame = frame;
        s.resumedPhase = phase;
        Step(s);
        return true;
    }

    // Each pass goes over the routines present when it began; steps may only
    // add routines (the erasing waits for the end), so indices hold without a copy.
    void ResumeRoutines() {
        for (std::size_t i = 0, count = routines.size(); i < count; ++i) {
            // Copied as a shared pointer, since a step may start routines and reallocate the
            // vector.
            const auto s = routines[i];
            TryResume(*s);
        }
        if (phase == FramePhase::Routines) {
            // Waiters whose turn came before the routine they wait on ended in this phase.
            bool progressed = true;
            // With A waiting on B and B on C, listed in that order, C ends in the pass above. The
            // first repeat finds A still blocked but finishes B, and the second resumes A. It
            // stops when a pass resumes nothing.
            while (progressed) {
                progressed = false;
                for (std::size_t i = 0, count = routines.size(); i < count; ++i) {
                    const auto s = routines[i];
                    if (s->status != RoutineStatus::Running || !s->wait.Is<RoutineHandle>()) continue;
                    if (!s->wait.Get<RoutineHandle>().isDone()) continue;
                    if (TryResume(*s)) progressed = true;
                }
            }
        }
        std::erase_if(routines, [](const auto& s) { return s->status != RoutineStatus::Running; });
    }

    // --- Copies ---

    SceneObject* Copy(const SceneObject& original, Transform* parent, bool worldPositionStays, const Vector3* position,
                      const Quaternion* rotation) {
        // Works in stages: clone the components, build the objects, place the root, remap
        // references, then awaken. Callbacks of the new components thus start when the whole copy
        // is in place.
        if (!original.IsAlive()) throw MissingReferenceError("Instantiate: the original has been destroyed");
        if (parent && !parent->sceneObject().IsAlive())
            throw MissingReferenceError("Instantiate: the parent has been destroyed");
        struct Node {
            const SceneObject* original;
            int parent;
            std::vector<std::pair<const Component*, std::shared_ptr<Component>>> components;
        };
        // Every component is copied before any object exists, so a refusal leaves nothing behind.
        std::vector<Node> nodes;
        // A node is stored before its children are visited, so its parent has a smaller index.
        // Indices are used because the vector may move its nodes as it grows.
        std::function<void(const SceneObject&, int)> collect = [&](const SceneObject& o, int parentIndex) {
            Node node{&o, parentIndex, {}};
            for (const auto& c : o.components_) {
                if (!c->IsAlive()) continue;
                auto copy = c->Clone();
                if (!copy)
                    throw std::logic_error("Instantiate: the " + c->TypeName() + " on '" + o.name_ +
                                           "' cannot be copied (derive it from CopyableComponent)");
                // Catches a type that inherits Clone from a copyable base: the copy would be of
                // the base type and lack the derived part.
                if (typeid(*copy) != typeid(*c))
                    throw std::logic_error("Instantiate: the copy of a " + c->TypeName() + " is a " +
                                           copy->TypeName() + " (derive it from CopyableComponent<" +
                                           c->TypeName() + ", Base>)");
                // The copy has to be fresh: Attach would otherwise put one component on two
                // objects, or Awaken would skip its OnCreate.
                if (!copy->owner_.expired() || copy->created_)
                    throw std::logic_error("Instantiate: Clone of " + c->TypeName() + " returned an attached component");
                node.components.emplace_back(c.get(), std::move(copy));
            }
            nodes.push_back(std::move(node));
            const int self = static_cast<int>(nodes.size()) - 1;
            for (const Transform* child : o.transform_.children_)
                if (child->sceneObject().IsAlive()) collect(child->sceneObject(), self);
        };
        collect(original, -1);

        CloneMap map;
        std::vector<SceneObject*> created;
        for (const Node& node : nodes) {
            const SceneObject& from = *node.original;
            auto object = std::make_shared<SceneObject>(SceneObject::Key{}, from.name_);
            object->tag_ = from.tag_;
            object->layer_ = from.layer_;
            // Written directly and not through SetActive, so no activation callbacks run while the
            // copy is incomplete.
            object->activeSelf_ = from.activeSelf_;
            object->transform_.localPosition_ = from.transform_.localPosition_;
            object->transform_.localRotation_ = from.transform_.localRotation_;
            object->transform_.localScale_ = from.transform_.localScale_;
            objects.push_back(object);
            // Parents precede children in nodes, so created already holds the parent. The top node
            // has index -1 and goes under the parent asked for, or among the roots.
            Transform* under = node.parent < 0 ? parent : &created[static_cast<std::size_t>(node.parent)]->transform_;
            object->transform_.Attach(under, under ? under->childCount() : static_cast<int>(roots.size()));
            // Records both objects and components, so RemapReferences can turn a reference inside
            // the original tree into its counterpart in the copy.
            map.copies_[&from] = object.get();
            for (const auto& [originalComponent, copy] : node.components) {
                Attach(*object, copy);
                map.copies_[originalComponent] = copy.get();
            }
            created.push_back(object.get());
        }
        SceneObject& root = *created.front();
        // Only the top object is renamed: Tree becomes Tree(Clone), and its children keep their
        // names.
        root.name_ = original.name_ + "(Clone)";
        const Transform& source = original.transform_;
        // Both Instantiate forms pass position and rotation together or not at all, so one test
        // covers the two pointers. With a parent and worldPositionStays false, neither branch runs
        // and the copied local values place the object relative to its new parent.
        if (position) {
            root.transform_.SetPositionAndRotation(*position, *rotation);
        } else if (!parent || worldPositionStays) {
            root.transform_.SetPositionAndRotation(source.position(), source.rotation());
            if (parent) {
                const Vector3 ps = parent->lossyScale();
                const Vector3 ws = source.lossyScale();
                // Divides out the parent's scale: a world scale of 2 under a parent scaled by 4
                // gives 0.5. An axis on which the parent's scale is 0 gets 0 in place of a
                // division by zero.
                root.transform_.localScale_ = {ps.x == 0 ? 0 : ws.x / ps.x, ps.y == 0 ? 0 : ws.y / ps.y,
                                               ps.z == 0 ? 0 : ws.z / ps.z};
            }
        }
        // Finished for every component before the first Awaken, so an OnCreate does not meet a
        // reference that still points into the original tree.
        for (SceneObject* o : created)
            for (const auto& c : Snapshot(*o)) Guarded(*c, "RemapReferences", [&] { c->RemapReferences(map); });
        for (SceneObject* o : created)
            for (const auto& c : Snapshot(*o)) Awaken(*c);
        return &root;
    }

    // --- Frame phases ---

    // In list order; components an OnStart adds are appended and reached in
    // the same walk. Those still waiting move up in place, keeping their
    // order ahead of any added later, so an idle frame neither allocates nor
    // touches a reference count.
    void RunStarts() {
        std::size_t kept = 0;
        // The size is read anew on each turn, which is how slots appended by an OnStart are
        // reached.
        for (std::size_t i = 0; i < pendingStart.size(); ++i) {
            const Slot slot = pendingStart[i];
            const std::uint8_t state = states[slot.state];
            if (!(state & kAlive) || (state & kStarted)) continue;
            if (!(state & kLive)) {
                // Kept for a later frame: it is attached, but disabled or on an inactive object.
                // kept is never ahead of i, so no unread slot is overwritten.
                pendingStart[kept++] = slot;
                continue;
            }
            Component* c = slot.raw;
            // The state byte does not mirror destroying_, so this is read from the component.
            if (c->destroying_) continue;
            // Set and mirrored before the call, so OnStart runs once even if it throws, and the
            // component takes part in this frame's later walks.
            c->started_ = true;
            Mark(*c);
            Pinned([&] { Guarded(*c, "OnStart", [&] { c->OnStart(); }); });
        }
        pendingStart.resize(kept);
    }

    // Over the components of `list` attached when the phase began, in order.
    // The list only grows during a frame (Compact shrinks it at the end), so
    // indices stay valid without a copy; those added meanwhile are not started anyway.
    template <class F>
    void ForEachRunning(const std::vector<Slot>& list, const char* step, F&& f) {
        const std::size_t count = list.size();
        for (std::size_t i = 0; i < count; ++i) {
            // Copied, because a callback that attaches components can reallocate the list.
            const Slot slot = list[i];
            // Wants the three flags together: 7 runs, while 3 (not started), 5 (not live) and 0
            // (destroyed) are passed over. The byte is read just before the call, so a change made
            // by an earlier component in this walk counts.
            if (states[slot.state] != kRunning) continue;
            Component* raw = slot.raw;
            Pinned([&] { Guarded(*raw, step, [&] { f(*raw); }); });
        }
    }

    // The hooks present when the round began, skipping those removed meanwhile.
    void RunHooks(FrameHook point) {
        ++hookRounds;
        // Fixed at the start, so a hook added by a callback first runs in a later round.
        const std::size_t count = hooks.size();
        for (std::size_t i = 0; i < count; ++i) {
            if (hooks[i]->point != point || hooks[i]->removed) continue;
            // Hooks stay in the list until the last round ends (RemoveHook).
            Hook* hook = hooks[i].get();
            try {
                Pinned([&] { hook->callback(); });
            } catch (const std::exception& e) {
                Debug::LogError(std::string("exception in a frame hook: ") + e.what());
            } catch (...) {
                Debug::LogError("exception in a frame hook");
            }
        }
        // A nested round leaves the erasing to the outermost one, whose indices would otherwise
        // shift.
        if (--hookRounds == 0 && hooksRemoved) {
            hooksRemoved = false;
            std::erase_if(hooks, [](const auto& h) { return h->removed; });
        }
    }

    void RemoveHook(HookId id) {
        // An unknown or already removed id changes nothing. The mark takes effect at once for a
        // round in progress, which skips the hook.
        for (const auto& h : hooks)
            if (h->id == id && !h->removed) {
                h->removed = true;
                hooksRemoved = true;
            }
        if (hookRounds == 0 && hooksRemoved) {
            hooksRemoved = false;
            std::erase_if(hooks, [](const auto& h) { return h->removed; });
        }
    }

    void RunDelayedCalls() {
        if (delayedCalls.empty()) return;
        const double now = Time::timeAsDouble();
        dueCalls.clear();
        // Due calls are moved out before the first one runs, so methods are free to call Invoke.
        // What they add waits for a later frame, even with a delay of zero.
        std::erase_if(delayedCalls, [&](DelayedCall& call) {
            if (call.target.expired()) return true;
            if (now < call.due) return false;
            dueCalls.push_back(std::move(call));
            return true;
        });
        // Earliest first, with ties in the order asked for: due times 1.5, 1.2 and 1.5 run as 1.2,
        // then the first 1.5, then the second.
        std::stable_sort(dueCalls.begin(), dueCalls.end(),
                         [](const DelayedCall& a, const DelayedCall& b) { return a.due < b.due; });
        for (const DelayedCall& call : dueCalls) {
            auto c = call.target.lock();
            // Checked again for each call, since one before it may have destroyed or deactivated
            // the target. A call whose object is inactive when due is dropped, not postponed.
            if (!c || !c->IsAlive() || c->destroying_) continue;
            const SceneObject* o = Owner(*c);
            if (!o || !o->IsAlive() || !o->activeInHierarchy()) continue;
            const MessageTable* table = c->Messages();
            const MessageTable::Invoker* invoke = table ? table->Find(call.method) : nullptr;
            if (!invoke) {
                Debug::LogError(fmt::format("Invoke: {} on '{}' has no method '{}' to call", c->TypeName(),
                                            ObjectName(*c), call.method));
                continue;
            }
            Guarded(*c, call.method.c_str(), [&] { (*invoke)(*c, std::any{}); });
        }
        dueCalls.clear();
    }

    void RunFixedSteps() {
        // With a step of 0.02, a frame of 0.05 runs two steps and leaves 0.01; the next 0.05 makes
        // 0.06 and runs three.
        fixedAccumulator += Time::deltaTime();
        const double step = Time::fixedDeltaTime();
        // Written as a negation so that a NaN step is caught too; either way the loop below would
        // not end properly.
        if (!(step > 0)) {
            fixedAccumulator = 0;
            return;
        }
        const double delta = Time::deltaTime();
        const double unscaled = Time::unscaledDeltaTime();
        // The small tolerance lets a step run when rounding has left the sum a hair short of it.
        while (fixedAccumulator + 1e-9 >= step) {
            fixedAccumulator -= step;
            // Inside a fixed step the frame's delta is the step.
            Time::SetDeltaTimes(step, unscaled);
            ForEachRunning(fixedUpdaters, "OnFixedUpdate", [](Component& c) { c.OnFixedUpdate(); });
            RunHooks(FrameHook::FixedStep);
        }
        // The tolerance can leave a tiny negative remainder, which is dropped here.
        if (fixedAccumulator < 0) fixedAccumulator = 0;
        // Puts the frame's own delta back for the Update phase and those after it.
        Time::SetDeltaTimes(delta, unscaled);
    }

    void RunDestroys() {
        // Repeats until no requests are left, so a Destroy made from an OnDestroyed callback is
        // carried out in this same frame. Each batch is moved out because those requests go into
        // pendingDestroy.
        while (!pendingDestroy.empty()) {
            auto batch = std::move(pendingDestroy);
            pendingDestroy.clear();
            for (const auto& weak : batch)
                if (auto o = weak.lock()) DestroyNow(*o);
        }
    }

    // Only after a frame that destroyed components; the routines a frame
    // ended are dropped by the Routines phases already.
    void Compact() {
        // Called at the end of Tick, when no walk is in progress: it shrinks the lists and frees
        // state indices, both of which a walk relies on not happening.
        if (!compactDue) return;
        compactDue = false;
        const auto dead = [this](const Slot& s) { return !(states[s.state] & kAlive); };
        for (auto* list : {&fixedUpdaters, &updaters, &lateUpdaters, &pendingStart}) std::erase_if(*list, dead);
        // components has exactly one slot per attached component, so each dead index is given back
        // once. Dropping the entry also drops the weak hold on its memory.
        std::erase_if(components, [&](const Entry& e) {
            if (!dead(e.slot)) return false;
            freeStates.push_back(e.slot.state);
            return true;
        });
        std::erase_if(routines, [](const auto& s) { return s->status != RoutineStatus::Running; });
    }

    template <class F>
    void Notify(const char* step, F&& f) {
        // A copy, so callbacks may attach components meanwhile; those added are not notified.
        // Disabled components are told too, as long as they have been created and their object is
        // active.
        for (const Entry& entry : std::vector(components)) {
            auto c = entry.memory.lock();
            if (!c || !c->IsAlive() || !c->created_ || c->destroying_) continue;
            const SceneObject* o = Owner(*c);
            if (!o || !o->activeInHierarchy()) continue;
            Guarded(*c, step, [&] { f(*c); });
        }
    }

    // Drops everything without delivering OnDisable or OnDestroyed; ResetForTests destroys the
    // objects properly first. The counters for instance and hook ids keep running, so an old hook
    // id cannot match a new hook.
    void Clear() {
        for (const auto& s : routines) {
            s->status = RoutineStatus::Stopped;
            Release(*s);
        }
        routines.clear();
        for (const auto& o : objects) {
            // Code outside may still hold a reference, and the flag makes such a component read as
            // destroyed.
            for (const auto& c : o->components_) c->destroyed_ = true;
            o->components_.clear();
            o->transform_.children_.clear();
            o->transform_.parent_ = nullptr;
            o->destroyed_ = true;
        }
        objects.clear();
        roots.clear();
        components.clear();
        states.clear();
        freeStates.clear();
        stateOf.clear();
        fixedUpdaters.clear();
        updaters.clear();
        lateUpdaters.clear();
        compactDue = false;
        pendingStart.clear();
        pendingDestroy.clear();
        hooks.clear();
        delayedCalls.clear();
        dueCalls.clear();
        hookRounds = 0;
        hooksRemoved = false;
        phase = FramePhase::Idle;
        frame = 0;
        fixedAccumulator = 0;
        inTick = false;
        quit = false;
        targetFrameRate = -1;
    }
};

// --- Engine -----------------------------------------------------------------

Engine::Engine() : impl_(std::make_unique<Impl>()) {}

Engine::~Engine() { impl_->Clear(); }

// Built on first use, so an Object constructed during static initialisation, which takes its id
// from here, finds the engine ready.
Engine& Engine::Instance() {
    static Engine engine;
    return engine;
}

void Engine::ResetForTests() {
    auto& impl = *Instance().impl_;
    if (impl.inTick) throw std::logic_error("Engine::ResetForTests: called from inside a frame");
    // Destruction steps may create objects; give them a few rounds, then drop the rest.
    for (int round = 0; round < 8 && !impl.objects.empty(); ++round) {
        // A destruction step may destroy another root at once: only roots still listed are visited.
        for (Transform* root : std::vector(impl.roots))
            if (std::find(impl.roots.begin(), impl.roots.end(), root) != impl.roots.end())
                impl.DestroySceneObject(root->sceneObject());
        // Takes what is left in the list, including objects the steps above created. The copy
        // holds references, and an object destroyed meanwhile is passed over at once.
        for (const auto& o : std::vector(impl.objects)) impl.DestroySceneObject(*o);
    }
    impl.Clear();
}

void Engine::Tick(float dt) {
    // Checked before anything changes, so a refused call leaves the frame count and the clock as
    // they were. Zero is accepted.
    if (!std::isfinite(dt) || dt < 0)
        throw std::invalid_argument(fmt::format("Engine::Tick: the frame time must be finite and not negative, got {}", dt));
    auto& impl = *impl_;
    if (impl.inTick) throw std::logic_error("Engine::Tick: called from inside a frame");
    impl.inTick = true;
    // A destructor, so the phase and the flag are restored even if an exception leaves the frame;
    // otherwise each later Tick would be refused.
    struct EndOfTick {
        Impl& impl;
        ~EndOfTick() {
            impl.phase = FramePhase::Idle;
            impl.inTick = false;
        }
    } endOfTick{impl};

    ++impl.frame;
    Time::AdvanceFrame(dt);

    impl.phase = FramePhase::Starts;
    // Comes before the update walks, so a component ready at this point has had OnStart before its
    // first OnUpdate.
    impl.RunStarts();

    impl.phase = FramePhase::FixedUpdate;
    impl.RunFixedSteps();

    impl.phase = FramePhase::Update;
    impl.ForEachRunning(impl.updaters, "OnUpdate", [](Component& c) { c.OnUpdate(); });

    impl.phase = FramePhase::Routines;
    impl.RunHooks(FrameHook::BeforeRoutines);
    // Runs after OnUpdate, so an Invoke with no delay made there is carried out in the same frame.
    impl.RunDelayedCalls();
    impl.ResumeRoutines();

    impl.phase = FramePhase::Animator;
    impl.RunHooks(FrameHook::Animator);

    impl.phase = FramePhase::LateUpdate;
    impl.ForEachRunning(impl.lateUpdaters, "OnLateUpdate", [](Component& c) { c.OnLateUpdate(); });

    impl.phase = FramePhase::EndOfFrame;
    impl.ResumeRoutines();

    impl.phase = FramePhase::Destroy;
    // Objects passed to Destroy stay usable through the earlier phases, the end-of-frame routines
    // included. Compact follows so that it removes their slots in the same frame.
    impl.RunDestroys();
    impl.Compact();
    // The console holds ordinary lines until here (warnings go out at once).
    Debug::Flush();
}

FramePhase Engine::phase() const { return impl_->phase; }
std::int64_t Engine::frame() const { return impl_->frame; }

bool Engine::HasHook(HookId id) const {
    for (const auto& h : impl_->hooks)
        if (h->id == id && !h->removed) return true;
    return false;
}

// Ids start at 1, so 0 does not name a hook. Calling this from inside a hook is allowed: the round
// keeps a pointer to the hook itself, which growth of the vector does not move.
Engine::HookId Engine::AddHook(FrameHook hook, std::function<void()> callback) {
    if (!callback) throw std::invalid_argument("Engine::AddHook: no callback");
    const HookId id = impl_->nextHook++;
    impl_->hooks.push_back(std::make_shared<Impl::Hook>(Impl::Hook{id, hook, std::move(callback)}));
    return id;
}

void Engine::RemoveHook(HookId id) { impl_->RemoveHook(id); }

// The four Send methods deliver within the call and wait for no phase of the frame.
void Engine::SendApplicationFocus(bool hasFocus) {
    impl_->Notify("OnApplicationFocus", [&](Component& c) { c.OnApplicationFocus(hasFocus); });
}
void Engine::SendApplicationPause(bool paused) {
    impl_->Notify("OnApplicationPause", [&](Component& c) { c.OnApplicationPause(paused); });
}
void Engine::SendApplicationQuit() {
    impl_->Notify("OnApplicationQuit", [](Component& c) { c.OnApplicationQuit(); });
}
void Engine::SendLevelLoaded(int level) {
    impl_->Notify("OnLevelLoaded", [&](Component& c) { c.OnLevelLoaded(level); });
}

namespace {
class SteadyRunClock final : public Engine::RunClock {
public:
    // The steady clock does not go backwards when the system time is changed, so the frame time
    // stays non-negative, as Tick demands.
    double Now() override {
        return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
    }
    void SleepUntil(double seconds) override {
        // Rebuilt on the same epoch as Now, so a value worked out from Now can be passed in
        // directly.
        const auto until = std::chrono::steady_clock::time_point(
            std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<double>(seconds)));
        std::this_thread::sleep_until(until);
    }
};
}  // namespace

std::int64_t Engine::RunRealtime(const RunOptions& options) {
    SteadyRunClock steady;
    RunClock& clock = options.clock ? *options.clock : steady;
    const double start = clock.Now();
    // The first frame is measured from here, so its delta is close to zero.
    double last = start;
    std::int64_t frames = 0;
    // A quit requested beforehand gives zero frames and no quit notice. The flag is not cleared
    // here, so a later call returns at once until the engine is reset.
    while (!impl_->quit) {
        // A negative limit means none, for the time limit below as well; maxFrames of 0 runs no
        // frame.
        if (options.maxFrames >= 0 && frames >= options.maxFrames) break;
        const double now = clock.Now();
        if (options.maxSeconds >= 0 && now - start >= options.maxSeconds) break;
        const auto dt = static_cast<float>(now - last);
        last = now;
        Tick(dt);
        ++frames;
        if (options.afterFrame) options.afterFrame();
        // Tested after afterFrame, which may itself call Quit. The frame in progress is thus
        // completed before components are told; ending by a limit sends no notice.
        if (impl_->quit) {
            SendApplicationQuit();
            break;
        }
        // Counted from the start of the frame, so its own work is included: at a rate of 50, a
        // frame that took 0.015 seconds is followed by about 0.005 of sleep.
        if (options.paced && impl_->targetFrameRate > 0) clock.SleepUntil(now + 1.0 / impl_->targetFrameRate);
    }
    return frames;
}

void Engine::Quit() { impl_->quit = true; }
bool Engine::quitRequested() const { return impl_->quit; }
int Engine::targetFrameRate() const { return impl_->targetFrameRate; }
void Engine::SetTargetFrameRate(int fps) { impl_->targetFrameRate = fps; }

std::vector<SceneObject*> Engine::Objects() const {
    std::vector<SceneObject*> out;
    for (const auto& o : impl_->objects)
        if (o->IsAlive()) out.push_back(o.get());
    return out;
}

// Returns the first match in creation order, inactive objects included. context is handed to match
// unchanged.
SceneObject* Engine::FindObject(bool (*match)(SceneObject&, void*), void* context) const {
    for (const auto& o : impl_->objects)
        if (o->IsAlive() && match(*o, context)) return o.get();
    return nullptr;
}

std::vector<SceneObject*> Engine::RootObjects() const {
    std::vector<SceneObject*> out;
    for (Transform* t : impl_->roots)
        if (t->sceneObject().IsAlive()) out.push_back(&t->sceneObject());
    return out;
}

std::size_t Engine::RunningRoutineCount() const {
    // Counts by status, because ended routines can remain in the list until the next clean-up.
    return static_cast<std::size_t>(std::count_if(impl_->routines.begin(), impl_->routines.end(), [](const auto& s) {
        return s->status == RoutineStatus::Running;
    }));
}

std::vector<Transform*>& Engine::Roots() { return Instance().impl_->roots; }

void Engine::ActivationChanged(SceneObject& object, bool wasActive) {
    Instance().impl_->ActivationChanged(object, wasActive);
}

// --- Object -----------------------------------------------------------------

Object::Object() : instanceId_(Engine::Instance().impl_->nextInstanceId++) {}
// A copy is an object of its own: it gets a new id, and its shared ownership starts empty and is
// not taken from the source.
Object::Object(const Object&) : std::enable_shared_from_this<Object>(), instanceId_(Engine::Instance().impl_->nextInstanceId++) {}
Object::~Object() = default;

// --- SceneObject ------------------------------------------------------------

SceneObject::SceneObject(Key, std::string name) : name_(std::move(name)), transform_(*this) {}
SceneObject::~SceneObject() = default;

SceneObject* SceneObject::Create(std::string name, Transform* parent) {
    if (parent && !parent->sceneObject().IsAlive())
        throw MissingReferenceError("SceneObject::Create: the parent has been destroyed");
    auto& impl = *Engine::Instance().impl_;
    auto object = std::make_shared<SceneObject>(Key{}, std::move(name));
    // The engine's list owns the object; the caller gets a plain pointer that is good until the
    // object is destroyed.
    impl.objects.push_back(object);
    object->transform_.Attach(parent, parent ? parent->childCount() : static_cast<int>(impl.roots.size()));
    return object.get();
}

SceneObject* SceneObject::Find(std::string_view name) {
    // Inactive objects are not found, and among several with the same name the oldest wins.
    for (const auto& o : Engine::Instance().impl_->objects)
        if (o->IsAlive() && o->name_ == name && o->activeInHierarchy()) return o.get();
    return nullptr;
}

bool SceneObject::activeInHierarchy() const {
    if (!IsAlive()) return false;
    // One inactive ancestor is enough to make the object inactive, whatever its own flag says.
    for (const Transform* t = &transform_; t; t = t->parent())
        if (!t->sceneObject().activeSelf_) return false;
    return true;
}

void SceneObject::SetActive(bool active) {
    if (!IsAlive()) throw MissingReferenceError("SetActive: the scene object has been destroyed");
    if (activeSelf_ == active) return;
    // Has to be read before the flag changes, since ActivationChanged compares the two states to
    // decide whether anything is delivered.
    const bool wasActive = activeInHierarchy();
    activeSelf_ = active;
    Engine::ActivationChanged(*this, wasActive);
}

bool SceneObject::isPersistent() const {
    // The flag is looked up at the root, where DontDestroyOnLoad sets it, so an object moved under
    // another root takes on that root's answer.
    const Transform* t = &transform_;
    while (t->parent()) t = t->parent();
    return t->sceneObject().persistent_;
}

Component* SceneObject::AddComponent(std::shared_ptr<Component> component) {
    if (!IsAlive() || isDestroying()) throw MissingReferenceError("AddComponent: the scene object '" + name_ + "' has been destroyed");
    if (!component) throw std::invalid_argument("AddComponent: no component");
    if (!component->owner_.expired() || component->created_ || !component->IsAlive())
        throw std::invalid_argument("AddComponent: the " + component->TypeName() + " is already attached");
    auto& impl = *Engine::Instance().impl_;
    impl.Attach(*this, component);
    // On an active object OnCreate, and OnEnable if enabled, have run by the time this returns;
    // OnStart waits for a Starts phase.
    impl.Awaken(*component);
    return component.get();
}

std::vector<Component*> SceneObject::GetAllComponents() const {
    std::vector<Component*> out;
    for (const auto& c : components_)
        if (c->IsAlive()) out.push_back(c.get());
    return out;
}

// A visit that returns false ends the whole walk, while an inactive object is skipped along with
// everything below it. Children are read in place, so visit must not attach or detach any.
void SceneObject::VisitSubtree(bool includeInactive, const std::function<bool(const SceneObject&)>& visit) const {
    std::function<bool(const SceneObject&)> walk = [&](const SceneObject& o) {
        if (!o.IsAlive() || (!includeInactive && !o.activeInHierarchy())) return true;
        if (!visit(o)) return false;
        for (const Transform* child : o.transform_.children_)
            if (!walk(child->sceneObject())) return false;
        return true;
    };
    walk(*this);
}

void SceneObject::SendMessage(std::string_view method, const std::any& argument) const {
    if (!IsAlive()) return;
    for (const auto& c : Engine::Impl::Snapshot(*this)) {
        if (!c->IsAlive()) continue;
        const MessageTable* table = c->Messages();
        const MessageTable::Invoker* invoke = table ? table->Find(method) : nullptr;
        // A component without the method is passed over silently, unlike Invoke, which logs an
        // error. Neither the enabled flag nor the object's activity is checked here.
        if (!invoke) continue;
        Engine::Impl::Guarded(*c, std::string(method).c_str(), [&] { (*invoke)(*c, argument); });
    }
}

void SceneObject::BroadcastMessage(std::string_view method, const std::any& argument) const {
    // The targets are gathered before the first message goes out, because a receiver may rearrange
    // the hierarchy. Each is checked again below in case an earlier message destroyed or
    // deactivated it.
    std::vector<std::shared_ptr<const SceneObject>> targets;
    VisitSubtree(false, [&](const SceneObject& o) {
        targets.push_back(std::static_pointer_cast<const SceneObject>(o.shared_from_this()));
        return true;
    });
    for (const auto& o : targets)
        if (o->IsAlive() && o->activeInHierarchy()) o->SendMessage(method, argument);
}

// --- Component --------------------------------------------------------------

Component::~Component() = default;

SceneObject& Component::sceneObject() const {
    // The weak pointer is tested first, as ownerRaw_ may be followed only while the object exists.
    if (owner_.expired() || !IsAlive() || !ownerRaw_->IsAlive())
        throw MissingReferenceError("the " + TypeName() + " has been destroyed (or was never added to an object)");
    return *ownerRaw_;
}

Transform& Component::transform() const { return sceneObject().transform(); }

std::string Component::name() const {
    return !owner_.expired() && IsAlive() ? ownerRaw_->name() : std::string();
}

const std::string& Component::tag() const {
    // The method returns a reference, so it needs a lasting string to refer to when there is no
    // owner.
    static const std::string none;
    return !owner_.expired() && IsAlive() ? ownerRaw_->tag() : none;
}

bool Component::CompareTag(std::string_view tag) const { return this->tag() == tag; }

// typeid of a polymorphic object gives its most derived type, so log lines name the concrete
// component and not the base.
std::string Component::TypeName() const { return Demangle(typeid(*this).name()); }

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    // Before attachment this just stores the flag, as Refresh finds no owner. A component disabled
    // beforehand therefore gets OnCreate on being added to an active object, but no OnEnable.
    if (IsAlive()) Engine::Instance().impl_->Refresh(*this);
}

// Reads the state last delivered, so it is already true inside OnEnable and already false inside
// OnDisable.
bool Component::isActiveAndEnabled() const { return live_; }

RoutineHandle Component::StartCoroutine(Routine routine) {
    return Engine::Instance().impl_->Start(*this, std::move(routine));
}

void Component::StopCoroutine(const RoutineHandle& handle) {
    if (!handle.state_) return;
    // A handle to another component's routine is ignored. A routine may stop itself this way; it
    // then runs on to its next yield before it is released.
    if (handle.state_->host.lock().get() != this) return;
    Engine::Impl::Stop(*handle.state_);
}

void Component::StopAllCoroutines() { Engine::Instance().impl_->StopAll(*this); }

void Component::Invoke(std::string_view method, float delay) {
    if (!IsAlive()) return;
    auto& impl = *Engine::Instance().impl_;
    // Negative, infinite and NaN delays become zero. The due time is on the game clock, and the
    // method name is not looked up until the call is due.
    const double wait = std::isfinite(delay) && delay > 0 ? delay : 0.0;
    impl.delayedCalls.push_back(
        {std::static_pointer_cast<Component>(shared_from_this()), this, std::string(method), Time::timeAsDouble() + wait, impl.nextCallOrder++});
}

void Component::CancelInvoke() {
    std::erase_if(Engine::Instance().impl_->delayedCalls, [this](const auto& call) { return call.owner == this; });
}

void Component::CancelInvoke(std::string_view method) {
    std::erase_if(Engine::Instance().impl_->delayedCalls,
                  [&](const auto& call) { return call.owner == this && call.method == method; });
}

bool Component::IsInvoking() const {
    for (const auto& call : Engine::Instance().impl_->delayedCalls)
        if (call.owner == this && !call.target.expired()) return true;
    return false;
}

bool Component::IsInvoking(std::string_view method) const {
    for (const auto& call : Engine::Instance().impl_->delayedCalls)
        if (call.owner == this && call.method == method && !call.target.expired()) return true;
    return false;
}

void Component::SendMessage(std::string_view method, const std::any& argument) const {
    // Goes through the owner, so the sibling components receive it as well as this one. The lock
    // keeps the object in memory while they do.
    if (auto o = owner_.lock(); o && IsAlive()) o->SendMessage(method, argument);
}

void Component::BroadcastMessage(std::string_view method, const std::any& argument) const {
    if (auto o = owner_.lock(); o && IsAlive()) o->BroadcastMessage(method, argument);
}

// --- Object operations ------------------------------------------------------

void Destroy(Object* object) {
    if (!object || !object->IsAlive()) return;
    // Only queued: the object is alive until the Destroy phase, and a request made between frames
    // waits for the next Tick.
    Engine::Instance().impl_->pendingDestroy.push_back(object->weak_from_this());
}

void DestroyImmediate(Object* object) {
    if (!object || !object->IsAlive()) return;
    // The callbacks run inside this call. Made from a frame callback, the memory lasts until the
    // outermost one returns; elsewhere the pointer should not be used afterwards.
    Engine::Instance().impl_->DestroyNow(*object);
}

void DontDestroyOnLoad(Object* object) {
    if (!object || !object->IsAlive()) return;
    SceneObject* o = dynamic_cast<SceneObject*>(object);
    if (!o) {
        // For a component that was never added to an object, sceneObject throws and the error
        // reaches the caller.
        if (auto* c = dynamic_cast<Component*>(object)) o = &c->sceneObject();
    }
    if (!o) return;
    // Marks the root, so the whole tree the object belongs to is covered, not just the object
    // itself.
    o->transform().root().sceneObject().persistent_ = true;
}

std::vector<SceneObject*> AllSceneObjects() { return Engine::Instance().Objects(); }
SceneObject* FindSceneObject(bool (*match)(SceneObject&, void*), void* context) {
    return Engine::Instance().FindObject(match, context);
}

SceneObject* Instantiate(const SceneObject& original, Transform* parent, bool worldPositionStays) {
    // Without a position, worldPositionStays decides under a parent whether the original's world
    // placement or its local values are kept.
    return Engine::Instance().impl_->Copy(original, parent, worldPositionStays, nullptr, nullptr);
}

SceneObject* Instantiate(const SceneObject& original, Vector3 position, Quaternion rotation, Transform* parent) {
    // Position and rotation are in world space even under a parent, so worldPositionStays has no
    // say here.
    return Engine::Instance().impl_->Copy(original, parent, false, &position, &rotation);
}

}  // namespace engine
