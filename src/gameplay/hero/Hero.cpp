/*
 * Runs the hero as a state machine held in data.state: hibernated when the level is set up,
 * sitting when play begins, then walking, standing or feeding until the level is won or failed.
 * Level signals switch a per-tick updater on and off; it turns the pointer into a seat and sends
 * the navigation agent there. The agent's callback, ArrivedAtSeat, then collects what lies on the
 * seat and decides between sitting, standing and feeding. data.seat holds the target from the
 * start of a walk, while data.patron is filled only on arrival.
 */
#include "gameplay/hero/Hero.h"

#include <cmath>

#include "platform/engine/Camera.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Input.h"
#include "platform/engine/Routine.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Transform.h"
#include "platform/ioc/InjectionBinder.h"
#include "presentation/sound/CustomSoundMapping.h"

namespace Zintar {
namespace {

using enum LevelEndCause;
// PowerupConfigData::Type::INVISIBILITY.
constexpr int INVISIBILITY = 1;

// Waits one frame, then stops the walking loop.
engine::Routine KillWalkSoundAfterAFrame(std::shared_ptr<SoundManager> sounds) {
    // The pointer is taken by value, so the coroutine keeps the sound manager alive across the
    // wait.
    co_yield nullptr;
    if (sounds) sounds->StopSound(GameSounds().MogwinWalkingLoop, SoundLayer::Main);
}

}  // namespace

// Only the look, the settings and the part references carry over; members not listed start from
// their defaults. The agent is one of them, so a copy looks up its own on the first call of
// agent().
Hero::Hero(const Hero& other)
    : engine::CopyableComponent<Hero, GameView>(other),
      HeroLook(other),
      IFeedingHero(other),
      parts(other.parts),
      visual(other.visual),
      eatingAnimationClip(other.eatingAnimationClip),
      foodTemplates(other.foodTemplates),
      mouthLocator(other.mouthLocator),
      zOffsetTowardsCameraWhenWalking(other.zOffsetTowardsCameraWhenWalking),
      zOffsetTowardsCameraWhenSitting(other.zOffsetTowardsCameraWhenSitting),
      pizzaSpeedupFactor(other.pizzaSpeedupFactor) {}

Hero* Hero::Bind(engine::SceneObject& object, engine::SceneObject& startMarker) {
    auto* hero = object.GetComponent<Hero>();
    if (!hero) {
        engine::Debug::LogError("Hero template " + object.name() + " has no Hero");
        return nullptr;
    }
    // The marker is read only in OnLevelInitialized, so Bind has to come before that signal or the
    // hero has no start seat.
    hero->startMarker = engine::Ref<engine::SceneObject>(&startMarker);
    return hero;
}

// The copied references still point into the template's objects. Without the remap a cloned hero
// would move the template's visual instead of its own.
void Hero::RemapReferences(const engine::CloneMap& map) {
    RemapLook(map);
    map.Remap(visual);
    map.Remap(mouthLocator);
}

void Hero::Inject(ioc::Injector& in) {
    GameView::Inject(in);
    in.Into(powerUpStarted);
    in.Into(powerUpFinished);
    in.Into(levelInitialized);
    in.Into(sceneObjectReferencesValid);
    in.Into(gameplayStarted);
    in.Into(levelWon);
    in.Into(levelFailed);
    in.Into(feedingStarted);
    in.Into(feedingEnded);
    in.Into(heroLeftPatron);
    in.Into(caught);
    in.Into(reviveStart);
    in.Into(reviveSuccess);
    in.Into(levelTogglePause);
    in.Into(singleUseItemQuantuityChanged);
    in.Into(inventoryStateModel);
    in.Into(soundManager);
}

void Hero::AddListeners() {
    sceneObjectReferencesValid->AddListener(this, &Hero::OnSceneObjectReferencesValid);
    levelInitialized->AddListener(this, &Hero::OnLevelInitialized);
    gameplayStarted->AddListener(this, &Hero::OnGameplayStarted);
    levelWon->AddListener(this, &Hero::OnLevelWon);
    levelFailed->AddListener(this, &Hero::OnLevelFailed);
    reviveStart->AddListener(this, &Hero::OnReviveStart);
    reviveSuccess->AddListener(this, &Hero::OnReviveSuccess);
    powerUpFinished->AddListener(this, &Hero::OnPowerFinished);
    levelTogglePause->AddListener(this, &Hero::OnGamePaused);
}

// Has to mirror AddListeners: a listener added there but left out here would go on being called.
void Hero::RemoveListeners() {
    sceneObjectReferencesValid->RemoveListener(this, &Hero::OnSceneObjectReferencesValid);
    levelInitialized->RemoveListener(this, &Hero::OnLevelInitialized);
    gameplayStarted->RemoveListener(this, &Hero::OnGameplayStarted);
    levelWon->RemoveListener(this, &Hero::OnLevelWon);
    levelFailed->RemoveListener(this, &Hero::OnLevelFailed);
    reviveStart->RemoveListener(this, &Hero::OnReviveStart);
    reviveSuccess->RemoveListener(this, &Hero::OnReviveSuccess);
    powerUpFinished->RemoveListener(this, &Hero::OnPowerFinished);
    levelTogglePause->RemoveListener(this, &Hero::OnGamePaused);
}

void Hero::OnCreate() {
    FindParts();
    GameView::OnCreate();
}

// The parts not set in code, by their descendant names.
void Hero::FindParts() {
    engine::Transform& root = transform();
    if (!visual) {
        if (engine::Transform* t = root.Find(parts.visual)) visual = engine::Ref<engine::SceneObject>(&t->sceneObject());
    }
    if (!defaultHero) {
        if (engine::Transform* t = root.Find(parts.defaultHero))
            defaultHero = engine::Ref<engine::SceneObject>(&t->sceneObject());
    }
    // The order of the lookups matters: the animator comes from defaultHero found above, and the
    // eating clip further down takes its length from this animator.
    if (!heroAnimator && defaultHero)
        heroAnimator = engine::Ref<engine::Animator>(defaultHero->GetComponent<engine::Animator>());
    if (costumes.empty()) {
        if (engine::Transform* holder = root.Find(parts.costumes)) {
            for (int i = 0; i < holder->childCount(); ++i) {
                auto costume = std::make_shared<Costume>();
                // A child without an animator still gets an entry, with an empty reference;
                // Trigger checks for that.
                costume->animator =
                    engine::Ref<engine::Animator>(holder->GetChild(i)->sceneObject().GetComponent<engine::Animator>());
                costumes.push_back(costume);
            }
        }
    }
    if (!eatingAnimationClip && heroAnimator) {
        if (const auto& controller = heroAnimator->runtimeAnimatorController()) {
            for (const auto& state : controller->states())
                if (state.name == "Eating") eatingAnimationClip = std::make_shared<engine::AnimationClip>("Eating", state.length());
        }
    }
    if (!visual) engine::Debug::LogError("Hero " + name() + " has no visual (" + parts.visual + ")");
}

void Hero::OnStart() {
    GameView::OnStart();
    // The hero does nothing per tick until OnGameplayStarted swaps in the gameplay updater.
    updater.Add(Callback::EmptyUpdater, [] {});
    if (LevelActorHost* host = LevelActorHost::current()) host->SetHero(this);
}

void Hero::OnDestroyed() {
    // The host is cleared only if it still names this hero, so one that has registered since is
    // not thrown out.
    if (LevelActorHost* host = LevelActorHost::current(); host && host->hero() == this) host->SetHero(nullptr);
    GameView::OnDestroyed();
}

void Hero::OnUpdate() { updater.Invoke(); }

// Looks the agent up on first use and keeps it. The result may be null, with an error logged on
// each such call, so callers have to check it.
engine::NavAgent2D* Hero::agent() {
    if (!agent_) {
        agent_ = engine::Ref<engine::NavAgent2D>(GetComponent<engine::NavAgent2D>());
        if (!agent_) engine::Debug::LogError("Hero " + name() + " has no navigation agent");
    }
    return agent_.Get();
}

void Hero::EnableGameplayUpdater() {
    updater.Remove(Callback::EmptyUpdater);
    updater.Add(Callback::GameplayUpdater, [this] { GameplayUpdater(); });
}

void Hero::DisableGameplayUpdater() {
    updater.Remove(Callback::GameplayUpdater);
    updater.Add(Callback::EmptyUpdater, [] {});
}

// Input comes first because it can send the hero away and clear the recorded patron. What follows
// is tried again each tick: a patron who stops blocking is fed as soon as CanStartFeeding() allows
// it, without a new touch.
void Hero::GameplayUpdater() {
    if (!isPlaying()) return;
    if (const LevelActorHost* host = LevelActorHost::current(); host && host->shouldSkipUpdater()) return;
    // A one-time flag, set when a walk starts or ends, that swallows a single reading of the
    // input. A pointer that is still held down is therefore not acted on again in the very next
    // tick.
    if (skipInputInThisTick)
        skipInputInThisTick = false;
    else
        ProcessInput();
    const auto patron = RecordedPatron();
    if (!patron) return;
    if (patron->isBlocking()) {
        patron->RaiseHand();
        patron->PreventFromLeaving();
    } else if (!isFeeding()) {
        patron->LowerHand();
        if (CanStartFeeding())
            StartFeeding(patron);
        else
            Stand();
    }
}

void Hero::ProcessInput() {
    bool hasPointer = false;
    engine::Vector2 screen;
    // Touches go before the mouse, and with several fingers down the last one in the list counts.
    if (engine::Input::touchCount() > 0) {
        screen = engine::Input::touches().back().position;
        hasPointer = true;
    } else if (engine::Input::GetMouseButton(0)) {
        const engine::Vector3 mouse = engine::Input::mousePosition();
        screen = {mouse.x, mouse.y};
        hasPointer = true;
    }
    Seat* seat = nullptr;
    if (hasPointer) {
        if (engine::Camera* camera = engine::Camera::main()) {
            const engine::Vector3 world = camera->ScreenToWorldPoint({screen.x, screen.y, 0});
            seat = getSeatAt({world.x, world.y});
        } else {
            engine::Debug::LogError("Hero: no main camera to read the touch");
        }
    }
    Seat* startSeat = data.startSeat.Get();
    // No pointer, or a pointer away from any seat, means the same as pointing at the start seat:
    // letting go sends the hero home. If data.seat already is the start seat, the hero is there or
    // on the way, and nothing is restarted.
    if (!seat || seat == startSeat) {
        if (data.seat.Get() != startSeat && startSeat) {
            if (nearEnoughStartSeat())
                Sit(startSeat);
            else
                StartWalkingToSeat(startSeat);
        }
        return;
    }
    // data.seat is set when a walk begins, so holding the pointer on the same seat does not plan
    // the path again each tick.
    if (seat != data.seat.Get()) StartWalkingToSeat(seat);
}

// Measures in the plane only, to the stand-up spot or, without one, to the seat itself. The reach
// is a little wider than the agent's: a stopping distance of 0.5 accepts up to 0.6. Without a seat
// or an agent the answer is false, and the caller tries to walk.
bool Hero::nearEnoughStartSeat() {
    Seat* startSeat = data.startSeat.Get();
    engine::NavAgent2D* a = agent();
    if (!startSeat || !a) return false;
    const engine::SceneObject* spot = startSeat->standupSpot.Get();
    const engine::Vector3 target = (spot ? spot->transform() : startSeat->transform()).position();
    const engine::Vector3 at = transform().position();
    return std::hypot(target.x - at.x, target.y - at.y) <= 1.2f * a->stoppingDistance;
}

void Hero::StartWalkingToSeat(Seat* seat) {
    // Stopping first keeps a second walking loop from being laid over one that is still running.
    soundManager->StopSound(GameSounds().MogwinWalkingLoop, SoundLayer::Main);
    soundManager->PlaySound(GameSounds().MogwinWalkingLoop, SoundLayer::Main, true);
    bool wasSitting = false;
    // The old place has to be left before the path is planned. StandUp moves the hero to the
    // seat's stand-up spot, and wasSitting remembers that this must be undone if no path is found.
    if (data.state == HeroData::State::SITTING) {
        StandUp();
        wasSitting = true;
    } else if (data.state == HeroData::State::FEEDING) {
        StopFeeding(false);
    }
    if (data.patron) LeavePatron();

    engine::NavAgent2D* a = agent();
    if (!a) return;
    const engine::Vector2 from = a->position();
    const engine::SceneObject* goal = nullptr;
    // Picks the nearest usable hot spot by straight distance, not by path length: of spots at 3
    // and 2 the second wins, unless it lies in an obstacle or outside the play area. The start
    // value only has to exceed any distance in the level.
    float best = 1e13f;
    for (const auto& spotRef : seat->hotSpots) {
        const engine::SceneObject* spot = spotRef.Get();
        if (!spot) continue;
        const engine::Vector2 p(spot->transform().position());
        if (colidingWithObstacles(p) || !insidePlayArea(p)) continue;
        const float d = std::hypot(p.x - from.x, p.y - from.y);
        if (d < best) {
            best = d;
            goal = spot;
        }
    }
    if (!goal) return;

    Seat* previous = data.seat.Get();
    // Set before SetDestination, because ArrivedAtSeat reads the target from here and may be
    // called before that call returns.
    data.seat = engine::Ref<Seat>(seat);
    a->Stop();
    settingDestination = true;
    nearDestinationWhileSettingIt = false;
    if (a->SetDestination(engine::Vector2(goal->transform().position()), [this](bool arrived) { ArrivedAtSeat(arrived); })) {
        // If the hero was already close enough, the callback has run inside SetDestination and has
        // chosen the next state. Switching to WALKING now would overwrite it.
        if (!nearDestinationWhileSettingIt) SwitchState(HeroData::State::WALKING);
    } else {
        engine::Debug::LogError("DIDNT FIND PATH");
        // Sit puts both the position and data.seat back to where they were before StandUp.
        if (wasSitting && previous) Sit(previous);
    }
    settingDestination = false;
    skipInputInThisTick = true;
}

// Called by the agent when a walk ends; without an arrival nothing changes. Every way out after an
// arrival sets skipInputInThisTick, so the pointer that led here is not read again at once.
void Hero::ArrivedAtSeat(bool hasArrived) {
    if (!hasArrived) return;
    if (settingDestination) nearDestinationWhileSettingIt = true;
    soundManager->StopSound(GameSounds().MogwinWalkingLoop, SoundLayer::Main);
    Seat* seat = data.seat.Get();
    if (!seat) {
        skipInputInThisTick = true;
        return;
    }
    const auto seated = engine::Ref<Patron>(seat->GetPatron<Patron>()).Lock();
    // The patron's own behaviour can take over the arrival. The check comes before the patron is
    // recorded, so GameplayUpdater does not start feeding on its own.
    if (seated && seated->specific && seated->specific->OverrideArrival()) {
        skipInputInThisTick = true;
        return;
    }
    // Recorded before CollectAt, which uses it to tell whether the seat is empty. An empty seat
    // clears the record.
    data.patron = engine::Ref<Patron>(seated);
    // At the start seat the hero just sits down; nothing is collected and no feeding starts.
    if (seat == data.startSeat.Get()) {
        Sit(seat);
        skipInputInThisTick = true;
        return;
    }
    bool tookPowerup = false;
    CollectAt(*seat, tookPowerup);
    if (seated) {
        soundManager->PlaySound(GameSounds().MogwinBeggingLoop, SoundLayer::Main, false);
        if (seated->isBlocking()) {
            seated->RaiseHand();
            soundManager->PlaySound(GameSounds().PatronBlockDeny, SoundLayer::Main, false);
            seated->PreventFromLeaving();
            Stand();
        } else if (CanStartFeeding()) {
            StartFeeding(seated);
        } else {
            Stand();
        }
    }
    // With a power-up taken on an empty seat, CollectAt has already made the hero stand, and with
    // a patron the branches above have chosen the state.
    if (!tookPowerup && !seated) Stand();
    skipInputInThisTick = true;
}

// Takes a power-up and a pickup independently, so one arrival can yield both. tookPowerup is only
// ever set to true here; the caller has to start it at false.
void Hero::CollectAt(Seat& seat, bool& tookPowerup) {
    LevelActorHost* host = LevelActorHost::current();
    if (host) {
        if (auto powerup = host->powerupOnSeat(&seat)) {
            tookPowerup = true;
            powerUpStarted->Dispatch(powerup);
            if (!data.patron) Stand();
        }
    }
    if (auto* pickup = seat.GetPickup<ISeatPickup>()) {
        const std::string type = pickup->pickupTypeName();
        if (type == "mystery" || type == "mysteryPremium") {
            const bool premium = type == "mysteryPremium";
            const std::string item = premium ? "MysteryBoxPremium" : "MysteryBox";
            if (host) host->AddCollectedMysteryBox(premium);
            // The quantity is raised before the signal goes out, so listeners that read the
            // inventory find the new count.
            if (inventoryStateModel) inventoryStateModel->IncreaseQuantity(item, 1);
            singleUseItemQuantuityChanged->Dispatch(item, item);
        } else if (type == "currency") {
            if (host) host->AddCollectedHardCurrency();
        }
        // A pickup of any type is removed, including one that matches no branch above.
        pickup->Kill();
    }
}

void Hero::LeavePatron() {
    const auto patron = RecordedPatron();
    if (!patron) {
        // The patron is gone but the reference may remain; clearing it leaves no stale record
        // behind.
        data.patron.Reset();
        return;
    }
    if (patron->isBlocking()) patron->LowerHand();
    // A hero already under way is not at the patron any more, so no second leaving is announced.
    if (data.state == HeroData::State::WALKING) return;
    patron->PlayerLeaving();
    // Cleared before the signal, so listeners find no patron recorded on the hero; the local
    // pointer still carries the patron to them.
    data.patron.Reset();
    heroLeftPatron->Dispatch(patron);
}

// Moves the figure only; data.state stays SITTING until the caller switches it. Without a seat or
// a stand-up spot the hero stays in place.
void Hero::StandUp() {
    Seat* seat = data.seat.Get();
    if (!seat) return;
    const engine::SceneObject* spot = seat->standupSpot.Get();
    if (!spot) return;
    auto p = transform().position();
    const auto s = spot->transform().position();
    transform().SetPosition({s.x, s.y, p.z});
}

void Hero::Sit(Seat* seat) {
    // The agent has to stop first, or it would go on moving the hero off the seat.
    if (engine::NavAgent2D* a = agent()) a->Stop();
    data.seat = engine::Ref<Seat>(seat);
    SwitchState(HeroData::State::SITTING);
    const engine::SceneObject* spot = seat ? seat->sittingSpot.Get() : nullptr;
    if (!spot) return;
    const auto s = spot->transform().position();
    transform().SetPosition({s.x, s.y, transform().position().z});
    // Comes after the move because it works from the new position. OnLateUpdate leaves the depth
    // alone while sitting, so this value lasts.
    AdjustZ(zOffsetTowardsCameraWhenSitting);
}

void Hero::AdjustZ(float offset) {
    auto* v = visual.Get();
    if (!v) return;
    const auto at = transform().position();
    // Depth follows height, so figures further up the screen get a greater z: with an offset of 1,
    // y = 2 gives 9 and y = 1 gives 4. Only the visual moves; the root that the agent steers keeps
    // its own z.
    v->transform().SetPosition({at.x, at.y, 5 * at.y - offset});
}

// Sets the place and the animation but not data.state, which each caller has to set itself.
void Hero::PutAtStartSeat() {
    Seat* startSeat = data.startSeat.Get();
    if (!startSeat) {
        engine::Debug::LogError("Start seat not initialized");
        return;
    }
    data.seat = engine::Ref<Seat>(startSeat);
    if (const engine::SceneObject* spot = startSeat->sittingSpot.Get()) {
        const auto s = spot->transform().position();
        transform().SetPosition({s.x, s.y, transform().position().z});
        AdjustZ(zOffsetTowardsCameraWhenSitting);
    }
    Trigger("restart");
}

// Looks at layer 0 of the hero animator only. Without an animator the answer is false, so
// SwitchState still sends its trigger to the costumes.
bool Hero::InCurrentState(const char* stateName) const {
    const auto* a = heroAnimator.Get();
    if (!a) return false;
    a->GetCurrentAnimatorStateInfo(0, stateInfo_);
    return stateInfo_.IsName(stateName);
}

// The state is recorded in any case, but the trigger is sent only if the animation is not already
// showing, so that asking for the same state again does not restart it. The win and fail states
// have no case here; their handlers send their own triggers.
void Hero::SwitchState(HeroData::State state) {
    data.state = state;
    switch (state) {
        case HeroData::State::SITTING:
            if (!InCurrentState("Idle")) Trigger("sit");
            break;
        case HeroData::State::WALKING:
            if (!InCurrentState("Walking")) Trigger("walk");
            break;
        case HeroData::State::FEEDING:
            if (!InCurrentState("Begging")) Trigger("beg");
            break;
        case HeroData::State::STANDING:
            if (!InCurrentState("Standing")) Trigger("stand");
            break;
        default: break;
    }
}

void Hero::Trigger(const std::string& name) {
    if (auto* a = heroAnimator.Get()) a->SetTrigger(name);
    for (const auto& costume : costumes) {
        if (!costume) continue;
        if (auto* a = costume->animator.Get()) a->SetTrigger(name);
    }
    // The outfit may share the hero's animator, which has had its trigger already.
    if (auto* a = outfitAnimator.Get(); a && a != heroAnimator.Get()) a->SetTrigger(name);
}

bool Hero::isPlaying() const {
    return data.state != HeroData::State::HYBERNATED && data.state != HeroData::State::FAILED &&
           data.state != HeroData::State::WON;
}

// The last test is needed because an empty seat and an empty start seat would compare equal.
bool Hero::isSafe() const { return data.state == HeroData::State::SITTING && data.seat == data.startSeat && data.startSeat; }

void Hero::ReactToBeamHit(bool isPrincipalBeam) {
    if (isSafe() || inSafeZone() || !isPlaying()) return;
    LevelActorHost* host = LevelActorHost::current();
    if (host && host->activePowerType() == INVISIBILITY) return;
    soundManager->StopSound(GameSounds().MogwinWalkingLoop, SoundLayer::Main);
    // Recorded before the signal, so that its listeners can ask the host who did the catching. The
    // hero's own state changes only later, in OnLevelFailed.
    if (host) host->SetCoughtBy(isPrincipalBeam ? LevelActorHost::CaughtBy::PRINCIPAL : LevelActorHost::CaughtBy::WATCHER);
    caught->Dispatch();
}

void Hero::OnLateUpdate() {
    auto* v = visual.Get();
    if (!v) return;
    // Keeps the depth in step with y after the frame's movement. Sitting and hibernated heroes
    // keep the depth given by Sit or PutAtStartSeat.
    if (data.state != HeroData::State::SITTING && data.state != HeroData::State::HYBERNATED)
        AdjustZ(zOffsetTowardsCameraWhenWalking);
    if (data.state == HeroData::State::FEEDING || data.state == HeroData::State::STANDING) {
        auto scale = v->transform().localScale();
        if (scale.x != flipping.x) {
            scale.x = flipping.x;
            v->transform().SetLocalScale(scale);
        }
    }
}

void Hero::KillWalkSound() {
    // A coroutine needs an active object to run on. The delay means that a loop started later in
    // the same frame is silenced too.
    if (sceneObject().activeInHierarchy()) StartCoroutine(KillWalkSoundAfterAFrame(soundManager));
}

void Hero::OnSceneObjectReferencesValid() {
    const LevelActorHost* host = LevelActorHost::current();
    engine::SceneObject* nav = host ? host->polyNav() : nullptr;
    if (!nav) {
        engine::Debug::LogError("Hero: no navigation map to read the play area from");
        return;
    }
    // StartWalkingToSeat drops hot spots outside these bounds, so they have to be known before
    // play begins.
    playAreaBounds = PlayAreaOf(*nav);
}

void Hero::OnLevelInitialized(std::shared_ptr<LevelData>) {
    auto* marker = startMarker.Get();
    // Has to be resolved before PutAtStartSeat below. A missing marker leaves the seat empty,
    // which is logged there.
    data.startSeat = engine::Ref<Seat>(marker ? marker->GetComponent<Seat>() : nullptr);
    engine::Debug::Log("Hero.OnLevelInitialized = > HYBERNATED");
    data.state = HeroData::State::HYBERNATED;
    data.eatingAnimTriggered = false;
    data.patron.Reset();
    PutAtStartSeat();
}

void Hero::OnGameplayStarted() {
    // Set directly, without SwitchState, since PutAtStartSeat has already placed the figure and
    // restarted its animation.
    data.state = HeroData::State::SITTING;
    EnableGameplayUpdater();
}

// WON makes isPlaying() false, so later beam hits are ignored. The agent and the walking loop run
// on their own and have to be stopped separately.
void Hero::OnLevelWon(bool massive) {
    if (massive) {
        data.state = HeroData::State::WON;
        Trigger("win mega");
    } else {
        Trigger("win small");
        data.state = HeroData::State::WON;
    }
    if (engine::NavAgent2D* a = agent()) a->Stop();
    if (auto* v = visual.Get()) {
        auto scale = v->transform().localScale();
        scale.y = 1;
        v->transform().SetLocalScale(scale);
    }
    KillWalkSound();
    DisableGameplayUpdater();
}

void Hero::OnLevelFailed(LevelEndCause cause) {
    // Only these four causes put the hero into FAILED. Any other cause leaves the figure without a
    // losing animation, though the updater is still switched off.
    const bool failure = cause == FAIL_CAUGHT || cause == FAIL_TIME_OUT || cause == FAIL_OBJECTIVE_UNFULFILLED ||
                         cause == FAIL_ALL_PATRONS_LEFT;
    if (failure) {
        Trigger(cause == FAIL_CAUGHT ? "beam hit" : "lose");
        data.state = HeroData::State::FAILED;
        if (engine::NavAgent2D* a = agent()) a->Stop();
    }
    if (auto* v = visual.Get()) {
        auto scale = v->transform().localScale();
        scale.y = 1;
        v->transform().SetLocalScale(scale);
    }
    if (data.state == HeroData::State::FEEDING) StopFeeding(false);
    KillWalkSound();
    DisableGameplayUpdater();
}

void Hero::OnReviveStart(ReasonForRevive, float, bool) {
    if (data.state == HeroData::State::FEEDING) StopFeeding(false);
    KillWalkSound();
    DisableGameplayUpdater();
}

void Hero::OnReviveSuccess(int) {
    PutAtStartSeat();
    // Forgotten before the updater starts, or the first tick would deal with the patron from
    // before the revive while the hero sits at the start seat.
    data.patron.Reset();
    data.state = HeroData::State::SITTING;
    EnableGameplayUpdater();
}

// The flag is ignored, so the loop is stopped on pausing and on resuming alike.
void Hero::OnGamePaused(bool) { KillWalkSound(); }

}  // namespace Zintar
