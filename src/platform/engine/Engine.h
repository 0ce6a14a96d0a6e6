#pragma once
// The engine: owner of every scene object, the frame loop and the routine scheduler.
//
// One frame, `Engine::Instance().Tick(dt)`, always runs these phases in order:
//   1. Starts       time advances (engine::Time, by dt real seconds, game time
//                   by dt * timeScale); OnStart of every component waiting for
//                   it (also those created by an OnStart during this phase).
//   2. FixedUpdate  fixed steps of Time::fixedDeltaTime accumulated from scaled
//                   time (none while the time scale is 0): OnFixedUpdate, then
//                   the FixedStep hooks, per step.
//   3. Update       OnUpdate.
//   4. Routines     the BeforeRoutines hooks (polling network and the like),
//                   then the delayed calls that are due (Component::Invoke),
//                   then routines are resumed: next-frame yields from earlier
//                   frames, expired timed waits (game or real time), ended
//                   awaited routines, done async operations, custom
//                   instructions no longer waiting.
//   5. Animator     the Animator hooks.
//   6. LateUpdate   OnLateUpdate.
//   7. EndOfFrame   routines waiting for the end of the frame, including those
//                   that yielded earlier in this same frame.
//   8. Destroy      deferred Destroy requests take effect; then the engine
//                   log is flushed (Debug::Flush).
// Components created during a frame are started in the next frame's phase 1;
// only started components get fixed, normal and late updates.
//
// Routine timing:
//   - the first step runs inside StartCoroutine;
//   - a step's yield is first examined in the Routines phase of a later frame
//     (end-of-frame waits: in this frame's EndOfFrame phase when yielded before
//     it, else the next frame's), so null always means "the next frame";
//   - a routine waiting on another that ends during the Routines phase resumes
//     in that same phase; a routine resumes at most once per phase;
//   - WaitForSeconds counts game time, so it never expires at time scale 0;
//     WaitForSecondsRealtime counts real time;
//   - a routine stops when its component or object is destroyed or the object
//     deactivated; an exception from a step ends that routine only and is
//     logged on the engine's error channel.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Routine.h"
#include "platform/engine/SceneObject.h"

namespace engine {

enum class FramePhase { Idle, Starts, FixedUpdate, Update, Routines, Animator, LateUpdate, EndOfFrame, Destroy };

const char* ToString(FramePhase phase);

// Points in the frame where other parts of the system plug their work in.
enum class FrameHook {
    FixedStep,       // after OnFixedUpdate, once per fixed step (trigger callbacks)
    BeforeRoutines,  // at the start of the Routines phase
    Animator,        // the Animator phase
};

class Engine {
public:
    using HookId = std::int64_t;

    // Where the real-time runner reads the time and how it waits. The default
    // is the steady clock and the thread's sleep; tests pass a stepped one.
    class RunClock {
    public:
        virtual ~RunClock() = default;
        // Monotonic seconds from any fixed origin.
        virtual double Now() = 0;
        virtual void SleepUntil(double seconds) = 0;
    };

    struct RunOptions {
        // Stop after this many frames (negative: no bound).
        std::int64_t maxFrames = -1;
        // Stop once this many wall-clock seconds have passed (negative: no bound).
        double maxSeconds = -1;
        // Sleep after each frame to the target frame rate. Pacing belongs to a
        // window's display, which asks for it; headless runs leave it off and
        // run frames back to back, in the same frame order.
        bool paced = false;
        // The clock source; null: the steady clock.
        RunClock* clock = nullptr;
        // Runs after each frame, outside it (a window draws the frame and
        // reads its input for the next one here); a Quit it requests ends
        // the run as one made in the frame does.
        std::function<void()> afterFrame;
    };

    static Engine& Instance();
    // Destroys every object (persistent ones too, running their destruction
    // steps), drops every routine, hook and pending request, and starts the
    // frame count again.
    static void ResetForTests();

    // Runs one frame of dt real seconds (see the phase order above). Throws
    // std::invalid_argument for a negative or non-finite dt and
    // std::logic_error when called from inside a frame.
    void Tick(float dt);
    FramePhase phase() const;
    // Frames run by Tick since start-up (or the last reset).
    std::int64_t frame() const;

    HookId AddHook(FrameHook hook, std::function<void()> callback);
    void RemoveHook(HookId id);
    // Whether the hook is still installed (a reset drops every hook).
    bool HasHook(HookId id) const;

    // Application notices to every created component of an active object.
    void SendApplicationFocus(bool hasFocus);
    void SendApplicationPause(bool paused);
    void SendApplicationQuit();
    void SendLevelLoaded(int level);

    // The real-time runner: ticks with the clock's elapsed time until a bound
    // is reached or Quit is requested. Only a paced run (RunOptions::paced)
    // sleeps, to the target frame rate when it is positive; by default frames
    // run back to back. After a frame that requested Quit it delivers
    // OnApplicationQuit. Returns the number of frames run.
    std::int64_t RunRealtime(const RunOptions& options);
    void Quit();
    bool quitRequested() const;
    // Frames per second a paced run aims for; zero or negative: as fast as it can.
    int targetFrameRate() const;
    void SetTargetFrameRate(int fps);

    // Live scene objects in creation order, and the roots in sibling order.
    std::vector<SceneObject*> Objects() const;
    std::vector<SceneObject*> RootObjects() const;
    // The first live scene object, in creation order, that `match` accepts
    // (nullptr when none), without a copy of the list: `match` must not make
    // or destroy objects.
    SceneObject* FindObject(bool (*match)(SceneObject& object, void* context), void* context) const;
    // Routines that have not ended.
    std::size_t RunningRoutineCount() const;

    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

private:
    friend class Object;
    friend class SceneObject;
    friend class Component;
    friend class Transform;
    friend void Destroy(Object*);
    friend void DestroyImmediate(Object*);
    friend void DontDestroyOnLoad(Object*);
    friend SceneObject* Instantiate(const SceneObject&, Transform*, bool);
    friend SceneObject* Instantiate(const SceneObject&, Vector3, Quaternion, Transform*);
    friend std::vector<SceneObject*> AllSceneObjects();
    friend class RoutineHandle;

    // The roots in sibling order (the parent list of a root transform).
    static std::vector<Transform*>& Roots();
    // Runs the creation, enabling or disabling that a change of the object's
    // activity in the hierarchy calls for, over its subtree.
    static void ActivationChanged(SceneObject& object, bool wasActive);

    Engine();
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
