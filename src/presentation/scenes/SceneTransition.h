#pragma once
// A visual effect that covers a scene switch in two phases, as a scene exit.
//
// Stage machine of one copy placed by a loader task:
//   Inactive --OnActivate (the exit sequence starts)--> Out
//   Out --out-phase ends (minimal duration passed)--> Limbo
//   Out or Limbo --level loaded--> In
//   In --in-phase ends (transitionInMinimalDuration passed)--> Done; the
//        object destroys itself one frame later
//   Inactive, In or Done --level loaded--> unchanged
// The out-phase raises StartTransitionOut and EndTransitionOut, then detaches
// the object (a persistent root, so it survives the switch) and one frame
// later ends the exit sequence. A level load while the out-phase still runs
// stops it: EndTransitionOut is then never raised. Times are game time, so a
// transition stands still while the time scale is 0.
//
// Subclasses draw the effect from the stage and progress_ (0 to 1 over the
// out-phase, 1 to 0 over the in-phase) and hook the four stage changes.
#include <functional>
#include <string>

#include "core/tasks/EventList.h"
#include "core/tasks/IEnumerableAction.h"
#include "platform/engine/Routine.h"
#include "presentation/scenes/SceneExit.h"

namespace Zintar::SceneManager {

class SceneTransition : public engine::CopyableComponent<SceneTransition, SceneExit> {
public:
    enum class Stage { Inactive = 0, Out = 1, Limbo = 2, In = 3, Done = 4 };
    using TransitionHandler = std::function<void(SceneTransition&)>;

    // --- settings of the transition template ---
    float transitionOutMinimalDuration = 0;
    float transitionInMinimalDuration = 3;
    // Empty at creation: the class's own name.
    std::string transitionName;

    SceneTransition() = default;
    // A copy carries the settings; stage, events and progress start over.
    SceneTransition(const SceneTransition& other);

    HandlerId SubscribeStartTransitionIn(TransitionHandler handler) { return StartTransitionIn.Subscribe(std::move(handler)); }
    void UnsubscribeStartTransitionIn(HandlerId id) { StartTransitionIn.Unsubscribe(id); }
    HandlerId SubscribeEndTransitionIn(TransitionHandler handler) { return EndTransitionIn.Subscribe(std::move(handler)); }
    void UnsubscribeEndTransitionIn(HandlerId id) { EndTransitionIn.Unsubscribe(id); }
    HandlerId SubscribeStartTransitionOut(TransitionHandler handler) {
        return StartTransitionOut.Subscribe(std::move(handler));
    }
    void UnsubscribeStartTransitionOut(HandlerId id) { StartTransitionOut.Unsubscribe(id); }
    HandlerId SubscribeEndTransitionOut(TransitionHandler handler) { return EndTransitionOut.Subscribe(std::move(handler)); }
    void UnsubscribeEndTransitionOut(HandlerId id) { EndTransitionOut.Unsubscribe(id); }

    // Routines that end once the out-phase (in-phase) has ended, tested at once
    // and then once per frame; they also end when the transition's object is gone.
    EnumeratorFactory WaitForFadeout();
    EnumeratorFactory WaitForFadein();

    // progress_ = elapsed / transitionOutMinimalDuration, clamped to [0, 1].
    void HandleOut(float elapsedTime);
    // progress_ = 1 - (elapsed / transitionInMinimalDuration, clamped to [0, 1]).
    void HandleIn(float elapsedTime);

    // The reaction to a level load (the engine's notice, or an additive loader
    // telling the copy): starts the in-phase from Out or Limbo.
    void LevelLoaded(int level);

    Stage stage() const { return stage_; }
    float progress() const { return progress_; }
    bool outDone() const { return outDone_; }
    bool inDone() const { return inDone_; }

protected:
    void OnCreate() override;
    void OnLevelLoaded(int level) override { LevelLoaded(level); }
    void OnActivate() override;
    virtual void OnStartTransitionIn() {}
    virtual void OnEndTransitionIn() {}
    virtual void OnStartTransitionOut() {}
    virtual void OnEndTransitionOut() {}

    Stage stage_ = Stage::Inactive;
    float transitionStartTime_ = 0;
    float now_ = 0;
    bool outDone_ = false;
    bool inDone_ = false;
    float progress_ = 0;

private:
    static engine::Routine TransitionOut(std::shared_ptr<SceneTransition> self);
    static engine::Routine TransitionIn(std::shared_ptr<SceneTransition> self);
    static engine::Routine WaitFor(engine::Ref<SceneTransition> transition, bool in);
    std::shared_ptr<SceneTransition> Shared();
    // Survives single loads; only a root can be marked, as marking a child
    // would keep its whole scene alive.
    void KeepAcrossLoads();

    EventList<SceneTransition&> StartTransitionIn;
    EventList<SceneTransition&> EndTransitionIn;
    EventList<SceneTransition&> StartTransitionOut;
    EventList<SceneTransition&> EndTransitionOut;
    engine::RoutineHandle transitionOut_;
};

}  // namespace Zintar::SceneManager
