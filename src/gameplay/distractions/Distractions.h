#pragma once
// The two allies that take the watcher's attention off the hero. Both only
// move and animate; what the watcher does meanwhile is the search beam's
// (it hears the same signals and the `PibboArrived` and `DuskoDanceStarted`
// raised here), and the power-up manager owns both durations.
//
// - `Pibbo`, the dog of the dog power-up: runs in beside the teacher on
//   `PowerUpStarted` of kind PIBBO, raises `PibboArrived`, distracts until
//   `PowerUpFinished` of that kind, then packs up and runs out.
// - `DistractingFriend`, the summoned friend: slides in on `DuskoRunStarted`
//   with its music, raises `DuskoDanceStarted` at its spot, and runs off on
//   `DuskoDanceEnded` with the game music back.
// - `DuskoTutorialZPositioner` keeps its object in front of every sprite.
// - `DuskoStateMachine`, a state behaviour of the friend's animator graph:
//   entering its state sets its `theDanceTrigger` (when not empty) on the same
//   animator, so a dance state chains into the dance it names.
//
// A template names no references: an unset visual or animator of the friend
// is its child "Dusko" or "Vossa" (and that child's animator) at its start.
//
// Rules: moves are step-limited towards the target, so an actor ends exactly
// on it and its arrival fires once; every timer runs on game time.
#include <memory>
#include <string>

#include "contracts/gameplay/PowerUpSignals.h"
#include "contracts/gameplay/WatcherSignals.h"
#include "foundation/scene/Updater.h"
#include "kernel/ioc/GameView.h"
#include "platform/engine/Animator.h"
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/StateMachineBehaviour.h"
#include "platform/engine/Vector3.h"

namespace Zintar {

class SoundManager;

class Pibbo final : public engine::CopyableComponent<Pibbo, GameView> {
public:
    enum class State { NONE = 0, INTRO = 1, UNPACK = 2, IDLE = 3, PACK = 4, OUTRO = 5 };

    Pibbo();
    Pibbo(const Pibbo& other);

    engine::Ref<engine::Animator> animator;
    float runSpeed = 1;
    engine::Vector3 startPosition{10, 12.05f, 95.08f};
    engine::Vector3 watcherPosition{4, 12.05f, 95.08f};
    engine::Vector3 endPosition{-10, 12.05f, 95.08f};
    engine::Vector3 desiredPosition;
    float counter = 0;
    Updater updater;

    std::shared_ptr<PowerUpStarted> powerUpStarted;
    std::shared_ptr<PowerUpFinished> powerUpFinished;
    std::shared_ptr<PibboArrived> pibboArrived;
    std::shared_ptr<SoundManager> soundManager;

    State state() const { return state_; }
    // Empties the per-frame list down to DoNothing, then the state's entry and step.
    void SetState(State state);

    void Inject(ioc::Injector& in) override;
    void RemapReferences(const engine::CloneMap& map) override;
    // Public so that a view joined by hand can subscribe.
    void OnRegister() override { GameView::OnRegister(); }

protected:
    void OnCreate() override;
    void OnUpdate() override { updater.Invoke(); }
    void AddListeners() override;
    void RemoveListeners() override;

private:
    void OnPowerStart(std::shared_ptr<Powerup> powerup);
    void OnPowerEnd(std::shared_ptr<Powerup> powerup);
    void DoNothing() {}
    void IntroStep();
    void UnpackStep();
    void IdleStep();
    void PackStep();
    void OutroStep();
    void PlayDistractMusic();
    void Trigger(const char* name);

    State state_ = State::NONE;
};

class DistractingFriend final : public engine::CopyableComponent<DistractingFriend, GameView> {
public:
    DistractingFriend() = default;
    DistractingFriend(const DistractingFriend& other);

    engine::Ref<engine::SceneObject> duskoVisuals;
    engine::Ref<engine::SceneObject> vossaVisuals;
    engine::Ref<engine::Animator> duskoAnimator;
    engine::Ref<engine::Animator> vossaAnimator;
    // The one in use.
    engine::Ref<engine::Animator> animator;
    float runSpeed = 1;
    engine::Vector3 startPosition{10, 11.7f, 90};
    engine::Vector3 watcherPosition{-2.4f, 11.7f, 90};
    engine::Vector3 offsetOnStart;
    engine::Vector3 endPosition{10, 11.7f, 95.08f};
    engine::Vector3 leftFlip;
    engine::Vector3 rightFlip;
    engine::Vector3 desiredPosition;
    // 0 still, +1 sliding in, -1 leaving.
    float direction = 0;

    std::shared_ptr<DuskoRunStarted> duskoRunStarted;
    std::shared_ptr<DuskoDanceStarted> duskoDanceStarted;
    std::shared_ptr<DuskoDanceEnded> duskoDanceEnded;
    std::shared_ptr<SoundManager> soundManager;

    void Inject(ioc::Injector& in) override;
    void RemapReferences(const engine::CloneMap& map) override;
    void OnRegister() override { GameView::OnRegister(); }

protected:
    void OnStart() override;
    void OnUpdate() override;
    void AddListeners() override;
    void RemoveListeners() override;

private:
    void OnRunStart();
    void OnDanceEnd();
    void Trigger(const char* name);
};

class DuskoStateMachine final : public engine::StateMachineBehaviour {
public:
    std::string theDanceTrigger;
    // Kept from the graph; nothing reads it.
    int numberOfVariations = 0;

    void OnStateEnter(engine::Animator& animator, const engine::AnimatorStateInfo& stateInfo, int layerIndex) override;
};

class DuskoTutorialZPositioner final : public engine::CopyableComponent<DuskoTutorialZPositioner> {
protected:
    void OnLateUpdate() override;
};

}  // namespace Zintar
