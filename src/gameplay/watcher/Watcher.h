#pragma once
// The figure that guards the room (the teacher, or the principal at the
// door): plays the triggers its search beam asks for on its animator, tells
// which animation state it is in, and owns the watcher toy, objects that
// shrink away when watching starts and grow back when it stops. It decides
// nothing itself; the beam (WatcherBeam.h) does.
//
// Rules:
// - "The current state" is the short name of the state layer 0 of `animator`
//   is in; during a transition, still the state being left.
// - The toy shrinks at `hideSpeed` and grows at `showSpeed` scale units per
//   second of game time, through one per-frame callback that is present only
//   while the toy changes size and never twice. Distract, EndDistraction,
//   ResetWatcher and EnableWatcherToy change it at once.
// - LevelInitialized resets the animation and the toy. ReviveSuccess is
//   heard and does nothing.
// - Template references by descendant name: `watcherBeamPath` (default
//   "WatcherBeam"), `elementsForHidePaths`; the animator is this object's own.
#include <memory>
#include <string>
#include <vector>

#include "contracts/gameplay/LevelSignals.h"
#include "foundation/scene/Updater.h"
#include "kernel/ioc/GameView.h"
#include "platform/engine/Animator.h"
#include "platform/engine/Object.h"
#include "platform/engine/Vector3.h"

namespace Zintar {

class WatcherBeam;

class Watcher final : public engine::CopyableComponent<Watcher, GameView> {
public:
    Watcher();
    Watcher(const Watcher& other);

    // The beam that belongs to this watcher (a WatcherBeam; see beam()).
    engine::Ref<GameView> watcherBeam;
    engine::Ref<engine::Animator> animator;
    std::vector<engine::Ref<engine::SceneObject>> elementsForHide;

    std::string watcherBeamPath = "WatcherBeam";
    std::vector<std::string> elementsForHidePaths;

    std::shared_ptr<LevelInitialized> levelInitialized;
    std::shared_ptr<ReviveSuccess> reviveSuccess;

    const int idleState;
    const int watchingState;
    const int idleToWatchingState;
    bool hidden = false;
    engine::Vector3 newLocalScale;
    const float hideSpeed = 10;
    const float showSpeed = 2;

    void Inject(ioc::Injector& in) override;
    WatcherBeam* beam() const;

    void StartWarning();
    void EndWarning();
    void StartWatching();
    bool isWatching() const;
    void StopWatching();
    void ResetWatcher();
    void Distract();
    void EndDistraction();
    void StartDancing();
    void EndDancing();
    void StartWinAnimation();
    void StartFailAnimation();
    void EnableWatcherToy(bool status);
    void ToggleVisibilityOfWatcherToy();
    void ResetVisibilityOfWatcherToy();

    // The hash of the current state's short name (0 without an animator).
    int currentStateHash() const;
    bool currentStateHasTag(std::string_view tag) const;
    // Invoked once every frame; holds `Empty`, and the toy's step while it changes size.
    Updater updater;
    // How many times the toy's step is in the list now (0 or 1).
    std::size_t toyChanging() const;

    void OnRegister() override;
    void RemapReferences(const engine::CloneMap& map) override;

protected:
    void OnCreate() override;
    void OnUpdate() override;
    void OnDestroyed() override;
    void AddListeners() override;
    void RemoveListeners() override;

private:
    void Trigger(const char* name);
    void OnLevelInitialized(std::shared_ptr<LevelData> data);
    void OnReviveSuccess(int seconds);
    void Empty() {}
    void ToggleVisibilityElementsForHide();

    // The animator's state, asked every frame; kept so that asking allocates nothing.
    mutable engine::AnimatorStateInfo stateInfo_;
};

}  // namespace Zintar
