/*
 * Moves two actors a small step towards a target each frame until they land on it. Pibbo is a
 * state machine: a signal or a finished step calls SetState, which swaps the per-frame step held
 * in its updater, and that step measures distance or time to choose the next state.
 * DistractingFriend needs no such list, since the sign of its direction tells one OnUpdate whether
 * it is arriving, leaving or still. Both react to signals subscribed in AddListeners, so Inject
 * has to run first. An absent signal, animator or sound manager is skipped and costs only its own
 * effect.
 */
#include "gameplay/distractions/Distractions.h"

#include "contracts/gameplay/GameDefinitions.h"
#include "gameplay/powerups/Powerup.h"
#include "platform/engine/Random.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "presentation/sound/CustomSoundMapping.h"
#include "presentation/sound/SoundManager.h"

namespace Zintar {

namespace {

// At most `maxStep` closer; exactly the target once within reach.
engine::Vector3 MoveTowards(engine::Vector3 from, engine::Vector3 to, float maxStep) {
    const engine::Vector3 delta = to - from;
    const float distance = delta.magnitude();
    // Returning the target itself, not a computed sum, lets callers test for arrival with an exact
    // ==. With 0.3 left and a step of 0.5 the result is the target; with 6 left the actor moves
    // 0.5 along the line. The zero test keeps the division below from running on a distance of 0
    // even for a negative step.
    if (distance <= maxStep || distance == 0) return to;
    return from + delta * (maxStep / distance);
}

bool IsPibbo(const std::shared_ptr<Powerup>& powerup) {
    // A null power-up counts as another kind, so both handlers ignore it.
    return powerup && powerup->powerType == PowerupConfigData::Type::PIBBO;
}

}  // namespace

// --- the dog ----------------------------------------------------------------------

Pibbo::Pibbo() { updater.Add(Updater::Of(this, &Pibbo::DoNothing)); }

// The updater is built anew instead of copied, because its entries are bound to the object they
// were made for; copied ones would go on stepping the source dog. The current state is left out as
// well, so a clone starts in NONE.
Pibbo::Pibbo(const Pibbo& other)
    : CopyableComponent(other),
      animator(other.animator),
      runSpeed(other.runSpeed),
      startPosition(other.startPosition),
      watcherPosition(other.watcherPosition),
      endPosition(other.endPosition) {
    updater.Add(Updater::Of(this, &Pibbo::DoNothing));
}

void Pibbo::Inject(ioc::Injector& in) {
    GameView::Inject(in);
    in.Into(powerUpStarted);
    in.Into(powerUpFinished);
    in.Into(pibboArrived);
    in.Into(soundManager);
}

// A copied reference still names the source's animator until the clone map redirects it.
void Pibbo::RemapReferences(const engine::CloneMap& map) { map.Remap(animator); }

void Pibbo::OnCreate() {
    if (!animator) animator = engine::Ref<engine::Animator>(GetComponentInChildren<engine::Animator>(true));
    GameView::OnCreate();
}

void Pibbo::AddListeners() {
    if (powerUpStarted) powerUpStarted->AddListener(this, &Pibbo::OnPowerStart);
    if (powerUpFinished) powerUpFinished->AddListener(this, &Pibbo::OnPowerEnd);
}

void Pibbo::RemoveListeners() {
    if (powerUpStarted) powerUpStarted->RemoveListener(this, &Pibbo::OnPowerStart);
    if (powerUpFinished) powerUpFinished->RemoveListener(this, &Pibbo::OnPowerEnd);
}

void Pibbo::OnPowerStart(std::shared_ptr<Powerup> powerup) {
    // INTRO can be entered from whatever state the dog is in, so a second start in mid-run sends
    // it back to startPosition.
    if (IsPibbo(powerup)) SetState(State::INTRO);
}

void Pibbo::OnPowerEnd(std::shared_ptr<Powerup> powerup) {
    if (IsPibbo(powerup)) SetState(State::PACK);
}

void Pibbo::Trigger(const char* name) {
    if (animator) animator->SetTrigger(name);
}

void Pibbo::PlayDistractMusic() {
    if (soundManager) soundManager->PlaySound(CustomSoundMapping::Map()->PowerupPibboDistract, SoundLayer::Music, true);
}

void Pibbo::SetState(State state) {
    // Old steps go before the entry actions run, so only one state step is in the list at a time.
    // Remove is repeated until it fails, which also clears a step that was added twice.
    for (auto step : {&Pibbo::IntroStep, &Pibbo::UnpackStep, &Pibbo::IdleStep, &Pibbo::PackStep, &Pibbo::OutroStep})
        while (updater.Remove(Updater::Of(this, step))) {
        }
    if (!updater.Contains(Updater::Of(this, &Pibbo::DoNothing))) updater.Add(Updater::Of(this, &Pibbo::DoNothing));
    state_ = state;
    switch (state) {
        case State::INTRO:
            // With the default positions the dog runs from x 10 to x 4, so the 6 units take about
            // 6 seconds at a runSpeed of 1.
            transform().SetPosition(startPosition);
            desiredPosition = watcherPosition;
            Trigger("run");
            updater.Add(Updater::Of(this, &Pibbo::IntroStep));
            break;
        case State::UNPACK:
            Trigger("distract");
            PlayDistractMusic();
            updater.Add(Updater::Of(this, &Pibbo::UnpackStep));
            break;
        case State::IDLE:
            PlayDistractMusic();
            updater.Add(Updater::Of(this, &Pibbo::IdleStep));
            break;
        case State::PACK:
            Trigger("nodistract");
            updater.Add(Updater::Of(this, &Pibbo::PackStep));
            break;
        case State::OUTRO:
            desiredPosition = endPosition;
            // The way out begins at the watcher's spot wherever the dog stood, and by default
            // covers 14 units, from x 4 to x -10.
            transform().SetPosition(watcherPosition);
            updater.Add(Updater::Of(this, &Pibbo::OutroStep));
            break;
        case State::NONE:
            // Only DoNothing is left in the list, so the dog stays put until the next SetState.
            break;
    }
}

void Pibbo::IntroStep() {
    transform().SetPosition(MoveTowards(transform().position(), desiredPosition, runSpeed * engine::Time::deltaTime()));
    if (transform().position() == desiredPosition) {
        // The state is changed and the timer cleared before the signal goes out, so a listener
        // finds the dog already in UNPACK, and a state set in reply is not overwritten here.
        SetState(State::UNPACK);
        counter = 0;
        if (pibboArrived) pibboArrived->Dispatch();
    }
}

void Pibbo::UnpackStep() {
    counter += engine::Time::deltaTime();
    // At 0.1 seconds a frame, the fifth frame gives 0.5 and waits, the sixth gives 0.6 and moves
    // on to IDLE.
    if (counter >= 0.53f) {
        SetState(State::IDLE);
        counter = 0;
    }
}

void Pibbo::IdleStep() {
    counter += engine::Time::deltaTime();
    if (counter >= 0.93f) {
        // IDLE does not end by itself: the timer restarts about every 0.93 seconds to draw another
        // distraction, until a power-up signal changes the state.
        counter = 0;
        if (animator) animator->SetFloat("distractSelector", static_cast<float>(engine::Random::Range(0, 3)));
    }
}

void Pibbo::PackStep() {
    counter += engine::Time::deltaTime();
    if (counter >= 0.53f) {
        SetState(State::OUTRO);
        counter = 0;
    }
}

void Pibbo::OutroStep() {
    transform().SetPosition(MoveTowards(transform().position(), endPosition, runSpeed * engine::Time::deltaTime()));
    if (transform().position() == endPosition) {
        Trigger("sit");
        SetState(State::NONE);
    }
}

// --- the summoned friend --------------------------------------------------------------

DistractingFriend::DistractingFriend(const DistractingFriend& other)
    : CopyableComponent(other),
      duskoVisuals(other.duskoVisuals),
      vossaVisuals(other.vossaVisuals),
      duskoAnimator(other.duskoAnimator),
      vossaAnimator(other.vossaAnimator),
      animator(other.animator),
      runSpeed(other.runSpeed),
      startPosition(other.startPosition),
      watcherPosition(other.watcherPosition),
      endPosition(other.endPosition) {}

void DistractingFriend::Inject(ioc::Injector& in) {
    GameView::Inject(in);
    in.Into(duskoRunStarted);
    in.Into(duskoDanceStarted);
    in.Into(duskoDanceEnded);
    in.Into(soundManager);
}

void DistractingFriend::RemapReferences(const engine::CloneMap& map) {
    map.Remap(duskoVisuals);
    map.Remap(vossaVisuals);
    map.Remap(duskoAnimator);
    map.Remap(vossaAnimator);
    map.Remap(animator);
}

void DistractingFriend::OnStart() {
    GameView::OnStart();
    auto bind = [this](const char* child, engine::Ref<engine::SceneObject>& visuals, engine::Ref<engine::Animator>& anim) {
        engine::Transform* found = transform().Find(child);
        // A missing child leaves both references as they were, and one that is already set is
        // kept, so only gaps are filled.
        if (!found) return;
        if (!visuals) visuals = engine::Ref<engine::SceneObject>(&found->sceneObject());
        if (!anim) anim = engine::Ref<engine::Animator>(found->sceneObject().GetComponentInChildren<engine::Animator>(true));
    };
    bind("Dusko", duskoVisuals, duskoAnimator);
    bind("Vossa", vossaVisuals, vossaAnimator);
    // OnRunStart and OnDanceEnd read these three values, so OnStart has to run before either
    // signal is handled.
    offsetOnStart = {4.5f, 0, 0};
    leftFlip = {-1, 1, 1};
    rightFlip = {1, 1, 1};
    const auto hero = GameDefinitions::selectedCheater();
    auto show = [](engine::Ref<engine::SceneObject>& object, bool on) {
        if (object) object->SetActive(on);
    };
    // The friend is the one the player did not pick: with DUSKO as hero, Vossa is shown and
    // animated. For another hero neither branch runs and nothing changes. The binding above must
    // come first, since the animator is taken from its results.
    if (hero == GameDefinitions::Cheaters::DUSKO) {
        show(vossaVisuals, true);
        show(duskoVisuals, false);
        animator = vossaAnimator;
    } else if (hero == GameDefinitions::Cheaters::VOSSA) {
        show(duskoVisuals, true);
        show(vossaVisuals, false);
        animator = duskoAnimator;
    }
}

void DistractingFriend::AddListeners() {
    if (duskoRunStarted) duskoRunStarted->AddListener(this, &DistractingFriend::OnRunStart);
    if (duskoDanceEnded) duskoDanceEnded->AddListener(this, &DistractingFriend::OnDanceEnd);
}

void DistractingFriend::RemoveListeners() {
    if (duskoRunStarted) duskoRunStarted->RemoveListener(this, &DistractingFriend::OnRunStart);
    if (duskoDanceEnded) duskoDanceEnded->RemoveListener(this, &DistractingFriend::OnDanceEnd);
}

void DistractingFriend::Trigger(const char* name) {
    if (animator) animator->SetTrigger(name);
}

void DistractingFriend::OnRunStart() {
    transform().SetPosition(startPosition);
    transform().SetLocalScale(leftFlip);
    // By default the stop is at x -2.4 + 4.5 = 2.1, which is 7.9 units from the start at x 10.
    desiredPosition = watcherPosition + offsetOnStart;
    Trigger("slide_start");
    direction = 1;
    // The slide is fully set up by now, so without a sound manager only the audio is lost.
    if (!soundManager) return;
    const auto& sounds = *CustomSoundMapping::Map();
    soundManager->PlaySound(sounds.DuskoAppear, SoundLayer::Main, false);
    soundManager->StopSoundLayer(SoundLayer::Music);
    soundManager->PlaySound(sounds.MusicPowerupDusko, SoundLayer::Music, true);
}

void DistractingFriend::OnUpdate() {
    if (direction == 0) return;
    transform().SetPosition(MoveTowards(transform().position(), desiredPosition, runSpeed * engine::Time::deltaTime()));
    if (transform().position() != desiredPosition) return;
    if (direction > 0) {
        if (duskoDanceStarted) duskoDanceStarted->Dispatch();
        Trigger("slide_stop");
    } else {
        Trigger("sit");
    }
    // Cleared last because the branch above needs it; from the next frame OnUpdate returns at once
    // until a signal sets a new direction.
    direction = 0;
}

void DistractingFriend::OnDanceEnd() {
    desiredPosition = endPosition;
    // The exit starts from the dance spot even if the slide in had not finished.
    transform().SetPosition(watcherPosition + offsetOnStart);
    transform().SetLocalScale(rightFlip);
    Trigger("run");
    direction = -1;
    if (!soundManager) return;
    const auto& sounds = *CustomSoundMapping::Map();
    soundManager->PlaySound(sounds.DuskoLeave, SoundLayer::Main, false);
    soundManager->StopSoundLayer(SoundLayer::Music);
    soundManager->PlaySound(sounds.GameMusic, SoundLayer::Music, true);
}

void DuskoStateMachine::OnStateEnter(engine::Animator& animator, const engine::AnimatorStateInfo&, int) {
    if (!theDanceTrigger.empty()) animator.SetTrigger(theDanceTrigger);
}

void DuskoTutorialZPositioner::OnLateUpdate() {
    const auto p = transform().position();
    // x and y pass through unchanged, so other code can still move the object; only the depth is
    // pinned, again on each late update.
    transform().SetPosition({p.x, p.y, -50});
}

}  // namespace Zintar
