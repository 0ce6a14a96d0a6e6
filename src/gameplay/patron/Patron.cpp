/*
 * Drives one patron through a level by putting signal handlers and a per-frame callback list to
 * work on the same few counters. OnCreate and OnStart gather the figure, effects and badge, and
 * OnLevelInitialized then resets the run-time state and makes the variant behaviour. From the
 * gameplay start, GameplayUpdater runs each frame: it advances the meal, whose progress goes to
 * the hero, and counts down the calming, blocking and effect timers. CompleteFeedingCycle is the
 * other way in: it counts a finished meal, which may start a block or change the mood, and sends
 * the credits. The end of a level swaps GameplayUpdater for EndAnimationsUpdater, and a successful
 * revive swaps them back.
 */
#include "gameplay/patron/Patron.h"

#include <cmath>

#include "platform/engine/Debug.h"
#include "social/achievements/AchievementManager.h"
#include "platform/engine/Random.h"
#include "platform/engine/ResourceFiles.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/ioc/InjectionBinder.h"
#include "presentation/sound/CustomSoundMapping.h"

namespace Zintar {
namespace {

// One factory shared by all patrons, built on first use and empty until SetVariantFactory fills
// it. Callers must test it before calling, because calling an empty std::function throws.
Patron::VariantFactory& Variants() {
    static Patron::VariantFactory factory;
    return factory;
}

// An empty or expired reference is skipped here, which is what lets the callers switch marks and
// effects without checking that the template has them.
void SetActive(const engine::Ref<engine::SceneObject>& object, bool active) {
    if (auto* o = object.Get()) o->SetActive(active);
}

}  // namespace

// The fallback is used both when no table is loaded and when the loaded one is of another type,
// since dynamic_cast gives null in either case.
const CustomSoundMapping& GameSounds() {
    static const CustomSoundMapping fallback;
    const auto table = SoundMapping::Map();
    if (const auto* custom = dynamic_cast<const CustomSoundMapping*>(table.get())) return *custom;
    return fallback;
}

// The state names are hashed once here, so isHandRaised and isHandLowered compare integers instead
// of strings.
Patron::Patron()
    : sittingState(engine::Animator::StringToHash("Sitting")), blockingState(engine::Animator::StringToHash("Blocking")) {}

// A copy (Instantiate) has the template's settings and fresh run-time state.
Patron::Patron(const Patron& other)
    : engine::CopyableComponent<Patron, GameView>(other),
      config(other.config),
      parts(other.parts),
      visual(other.visual),
      angryFX(other.angryFX),
      cryingFX(other.cryingFX),
      teleportFX(other.teleportFX),
      dissapearFX(other.dissapearFX),
      sittingState(other.sittingState),
      blockingState(other.blockingState) {}

// The copy constructor takes these references as they are, still pointing at the template's parts,
// so each has to be redirected to the clone's own. A new part reference that is copied there needs
// a line here too. The marks and the badge are not copied and need none.
void Patron::RemapReferences(const engine::CloneMap& map) {
    map.Remap(visual);
    map.Remap(angryFX);
    map.Remap(cryingFX);
    map.Remap(teleportFX);
    map.Remap(dissapearFX);
}

// Links seat and patron both ways and changes neither when the component is missing. OnStart reads
// the config and the seat, and Initialize reads the config, so this has to run before both.
Patron* Patron::Bind(engine::SceneObject& object, Seat& seat, PatronConfigData config, engine::SceneObject* checkMark,
                     engine::SceneObject* xMark, engine::SceneObject* redGlowWhenLeaving) {
    auto* patron = object.GetComponent<Patron>();
    if (!patron) {
        engine::Debug::LogError("Patron template " + object.name() + " has no Patron; the seat stays empty");
        return nullptr;
    }
    patron->config = std::move(config);
    patron->seat = engine::Ref<Seat>(&seat);
    seat.patron = engine::Ref<engine::Component>(patron);
    patron->checkMark = engine::Ref<engine::SceneObject>(checkMark);
    patron->xMark = engine::Ref<engine::SceneObject>(xMark);
    patron->redGlowWhenLeaving = engine::Ref<engine::SceneObject>(redGlowWhenLeaving);
    return patron;
}

// The factory is consulted in Initialize, so a new one affects a patron only from its next level
// initialization.
void Patron::SetVariantFactory(VariantFactory factory) { Variants() = std::move(factory); }
void Patron::ResetForTests() { Variants() = nullptr; }

void Patron::Inject(ioc::Injector& in) {
    GameView::Inject(in);
    in.Into(gameplayStarted);
    in.Into(feedingStarted);
    in.Into(feedingEnded);
    in.Into(feedingUpdate);
    in.Into(levelInitialized);
    in.Into(levelWon);
    in.Into(levelFailed);
    in.Into(levelEndAnimationsStarted);
    in.Into(reviveSuccess);
    in.Into(reviveFailed);
    in.Into(endScreenAnimationInFinished);
    in.Into(powerUpStarted);
    in.Into(powerUpFinished);
    in.Into(tutorialStepStarted);
    in.Into(tutorialStepFinished);
    in.Into(increaseScore);
    in.Into(increaseBonusScore);
    in.Into(patronSwitchMood);
    in.Into(patronAngered);
    in.Into(alertWatcher);
    in.Into(patronBlockingStarted);
    in.Into(patronBlockingEnded);
    in.Into(patronStartedBlinking);
    in.Into(patronLeft);
    in.Into(generalParameterConfig);
    in.Into(soundManager);
    // The only optional dependency: every use of achievementManager has to test it for null, while
    // the other injected members are used unchecked.
    in.IntoOptional(achievementManager);
}

// Each listener added here needs its twin in RemoveListeners, with the same method, or the signal
// would keep a handler for a patron that has stopped listening.
void Patron::AddListeners() {
    gameplayStarted->AddListener(this, &Patron::OnGameplayStarted);
    feedingStarted->AddListener(this, &Patron::OnFeedingStarted);
    feedingEnded->AddListener(this, &Patron::OnFeedingEnded);
    levelInitialized->AddListener(this, &Patron::OnLevelInitialized);
    levelWon->AddListener(this, &Patron::OnLevelWon);
    levelFailed->AddListener(this, &Patron::OnLevelFailed);
    levelEndAnimationsStarted->AddListener(this, &Patron::OnLevelEndAnimationsStarted);
    reviveSuccess->AddListener(this, &Patron::OnReviveSuccess);
    reviveFailed->AddListener(this, &Patron::OnReviveFailed);
    endScreenAnimationInFinished->AddListener(this, &Patron::OnEndScreenAnimationInFinished);
    powerUpStarted->AddListener(this, &Patron::OnPowerupStarted);
    powerUpFinished->AddListener(this, &Patron::OnPowerupFinished);
    tutorialStepStarted->AddListener(this, &Patron::OnTutorialStepStarted);
    tutorialStepFinished->AddListener(this, &Patron::OnTutorialStepFinished);
}

void Patron::RemoveListeners() {
    gameplayStarted->RemoveListener(this, &Patron::OnGameplayStarted);
    feedingStarted->RemoveListener(this, &Patron::OnFeedingStarted);
    feedingEnded->RemoveListener(this, &Patron::OnFeedingEnded);
    levelInitialized->RemoveListener(this, &Patron::OnLevelInitialized);
    levelWon->RemoveListener(this, &Patron::OnLevelWon);
    levelFailed->RemoveListener(this, &Patron::OnLevelFailed);
    levelEndAnimationsStarted->RemoveListener(this, &Patron::OnLevelEndAnimationsStarted);
    reviveSuccess->RemoveListener(this, &Patron::OnReviveSuccess);
    reviveFailed->RemoveListener(this, &Patron::OnReviveFailed);
    endScreenAnimationInFinished->RemoveListener(this, &Patron::OnEndScreenAnimationInFinished);
    powerUpStarted->RemoveListener(this, &Patron::OnPowerupStarted);
    powerUpFinished->RemoveListener(this, &Patron::OnPowerupFinished);
    tutorialStepStarted->RemoveListener(this, &Patron::OnTutorialStepStarted);
    tutorialStepFinished->RemoveListener(this, &Patron::OnTutorialStepFinished);
}

void Patron::OnCreate() {
    // The parts not set in code, by their descendant names.
    auto find = [this](engine::Ref<engine::SceneObject>& ref, const std::string& path) {
        // A reference already set wins over the name lookup, and an empty name means the part is
        // not looked for.
        if (ref || path.empty()) return;
        if (engine::Transform* t = transform().Find(path)) ref = engine::Ref<engine::SceneObject>(&t->sceneObject());
    };
    find(visual, parts.visual);
    find(angryFX, parts.angryFX);
    find(cryingFX, parts.cryingFX);
    find(teleportFX, parts.teleportFX);
    find(dissapearFX, parts.dissapearFX);
    updater.Add(Callback::Empty, [] {});
    GameView::OnCreate();
}

void Patron::OnStart() {
    GameView::OnStart();
    auto* figure = visual.Get();
    // The animator is expected on the first child of the visual, not on the visual itself, so the
    // order of the children in the template matters.
    if (figure && figure->transform().childCount() > 0)
        animator = engine::Ref<engine::Animator>(figure->transform().GetChild(0)->sceneObject().GetComponent<engine::Animator>());
    if (!animator) engine::Debug::LogError("Patron " + name() + " has no figure animator under its visual");

    // The state badge above the seat.
    engine::SceneObject* badgeTemplate = engine::ResourceFiles::LoadTemplate("Prefabs/PatronEmoticonState");
    engine::SceneObject* holder = engine::SceneObject::Find("PatronEmoticonStateHolder");
    if (badgeTemplate && holder) {
        engine::SceneObject* badge = engine::Instantiate(*badgeTemplate, &holder->transform());
        badge->transform().SetLocalScale({1, 1, 1});
        // The holder is shared by the badges and not placed at any seat, so the badge takes the
        // seat's world position. Without a seat it stays where it was instantiated.
        if (Seat* at = seat.Get()) badge->transform().SetPosition(at->transform().position());
        patronStateHUD = engine::Ref<engine::SceneObject>(badge);
        for (int i = 0; i < badge->transform().childCount(); ++i) {
            engine::SceneObject& child = badge->transform().GetChild(i)->sceneObject();
            // The images are found by the child's exact name. A renamed child leaves the reference
            // empty, and the methods that use it then do nothing.
            if (child.name() == "Emoticon") emoticonIcon = engine::Ref<engine::Image>(child.GetComponent<engine::Image>());
            if (child.name() == "BlockIcon") blockerIcon = engine::Ref<engine::Image>(child.GetComponent<engine::Image>());
        }
    } else {
        engine::Debug::LogError("Patron " + name() + ": no state badge (Prefabs/PatronEmoticonState under PatronEmoticonStateHolder)");
    }

    // The random points change, once per level.
    if (config.scorePerMeal > 1 && config.chanceToChangeFullPoints > 0) {
        const int r = engine::Random::Range(1, 101);
        // The percentage becomes a fraction to add to the credits: 100 gives 1.0, which doubles
        // them, and -50 gives -0.5, which halves them. If the draw misses, the factor stays at its
        // default 0 and the credits are unchanged.
        if (r < config.chanceToChangeFullPoints) fullScoreChangeFactor = config.percentChangePoints / 100.0f;
    }
    delayedBlinking = false;
    startingRandomDelay = 0;
    startingRandomDelayTimer = 0;
}

// The badge is a child of the holder, not of the patron, so it would outlive the patron if it were
// not destroyed here.
void Patron::OnDestroyed() {
    if (auto* badge = patronStateHUD.Get()) engine::Destroy(badge);
    GameView::OnDestroyed();
}

void Patron::OnUpdate() { updater.Invoke(); }

// The signals carry a shared_ptr, so the patron obtains one to itself through the engine's
// reference.
std::shared_ptr<Patron> Patron::Self() { return engine::Ref<Patron>(this).Lock(); }

bool Patron::angerManagement() const {
    const LevelActorHost* host = LevelActorHost::current();
    return host && host->gameMode() == GameDefinitions::GameModes::ANGER_MANAGEMENT;
}

bool Patron::plushkActive() const {
    const LevelActorHost* host = LevelActorHost::current();
    return host && host->isPlushkActive();
}

bool Patron::isSleeperOrWizard() const {
    return config.type == PatronConfigData::Type::SLEEPER || config.type == PatronConfigData::Type::WIZARD;
}

// Also the point where config is turned into run-time state, so a config changed later does not
// reach the mood or the blocking count until the next reset.
void Patron::OnLevelInitialized(std::shared_ptr<LevelData> levelData) {
    data.feedTime = 0;
    levelData_ = std::move(levelData);
    Initialize();
}

void Patron::Initialize() {
    state = State::IDLE;
    data.mood = config.initialMood;
    SetEmoticonBasedOnMoodAndModifiers();
    data.blockingCooldown = config.blockingDuration;
    // The meal count is raised before it is compared, so it is at least 1 by then and a threshold
    // of 0 is never matched: such a patron would stay calm.
    if (config.numMealsCalmToAnnoyed == 0)
        engine::Debug::LogError("INVALID PARAMETER: " + name() + " mealsToAnnoy is 0");
    startedBlinking = false;
    blocking = false;
    SetBlockingEmoticon(false);
    // With 0 here DecreaseBlockingCounter returns at once, so the patron does not block from
    // eating meals.
    numFeedsToBlock = config.numMealsTilBlock;
    SetActive(xMark, false);
    SetActive(checkMark, false);
    if (config.canLeave) SetUpLeaving();
    // Comes last because the factory receives this patron and may read the state set above. A
    // NORMAL patron or an empty factory leaves specific null, which is why each use of it is
    // guarded.
    specific = config.type != PatronConfigData::Type::NORMAL && Variants() ? Variants()(*this) : nullptr;
}

// Adding by key replaces an earlier entry, so a repeated start signal does not make the timers run
// twice per frame.
void Patron::OnGameplayStarted() {
    updater.Add(Callback::GameplayUpdater, [this] { GameplayUpdater(); });
    if (specific) specific->OnGameplayStarted();
}

// The order matters: feeding comes first and may finish the meal, which can change the state, the
// mood and blocking. The later steps therefore read these members afresh instead of relying on
// values from the start of the frame.
void Patron::GameplayUpdater() {
    if (state == State::FEEDING && (!specific || specific->CanFeed())) {
        if (!blocking) ProcessFeeding();
        if (data.mood == Mood::ANGRY) CheckAngryAlertTimer();
    }
    // A separate test, not an else, so a patron whose meal ended in the step above can begin
    // calming in the same frame.
    if (state != State::FEEDING && !blocking) {
        // A patron calms only from a mood above its initial one. One that starts annoyed stays
        // annoyed when left alone, and one that starts angry stays angry.
        if (data.mood == Mood::ANNOYED && config.initialMood == Mood::CALM)
            CalmDownFromAnnoyed();
        else if (data.mood == Mood::ANGRY && (config.initialMood == Mood::CALM || config.initialMood == Mood::ANNOYED))
            CalmDownFromAnger();
    }
    if (angryFXTimer > 0) {
        angryFXTimer -= engine::Time::deltaTime();
    } else {
        angryFXTimer = 0;
        // Runs on every frame with the timer at 0, so code that shows angryFX must also set
        // angryFXTimer or the effect is hidden on the next update.
        SetActive(angryFX, false);
    }
    // Outside the feeding tests on purpose of timing: the block runs down whether or not the
    // patron is in the FEEDING state.
    if (blocking) CalmDownFromBlocking();
    if (specific) specific->Update();
    if (config.canLeave && !stopBlinkingDuringTutorial_) LeavingUpdate();
}

void Patron::ProcessFeeding() {
    LevelActorHost* host = LevelActorHost::current();
    IFeedingHero* hero = host ? host->hero() : nullptr;
    // Meal time is scaled, not the duration: a frame of 0.1 s with a factor of 2 adds 0.2 s to
    // feedTime.
    data.feedTime += engine::Time::deltaTime() * (hero ? hero->feedingSpeedupFactor() : 1.0f);
    if (specific) specific->FeedingUpdate();
    // Progress runs from 0 to 1: 0.5 s of a 2 s meal is 0.25, and a duration of 0 or less counts
    // as complete at once. It is kept in a local because CompleteFeedingCycle zeroes feedTime, and
    // the signal below must still report the value the hero was given.
    const float progress = config.mealDuration > 0 ? std::min(data.feedTime / config.mealDuration, 1.0f) : 1.0f;
    if (hero) hero->Feeding(progress);
    // The hero may have completed the meal and left; the patron still reports this frame.
    feedingUpdate->Dispatch(progress, Self());
}

void Patron::CheckAngryAlertTimer() {
    const float before = angryAlertTimer;
    angryAlertTimer -= engine::Time::deltaTime();
    // Fires on the crossing only. With 0.05 left and a frame of 0.1 s, before is 0.05 and the
    // timer becomes -0.05, so it passes; on the next frame before is already negative and it
    // returns until the timer is armed again.
    if (!(before > 0 && angryAlertTimer <= 0)) return;
    const LevelActorHost* host = LevelActorHost::current();
    if (host && host->lastTargetedPatron() == this) return;
    if (plushkActive()) return;
    patronAngered->Dispatch(Self());
    SetActive(angryFX, true);
    soundManager->PlaySound(GameSounds().PatronAngerStart, SoundLayer::Main, false);
    // GameplayUpdater counts this down and hides the effect when it runs out.
    angryFXTimer = angryFXDuration;
    // In anger management the patron still shows its anger and sends patronAngered, but the
    // watcher is left out.
    if (!angerManagement()) alertWatcher->Dispatch(Self());
}

// The signal reaches every listening patron, so each one ignores the feedings of others.
void Patron::OnFeedingStarted(std::shared_ptr<Patron> patron) {
    if (patron.get() != this) return;
    PreventFromLeaving();
    data.feedTime = 0;
    state = State::FEEDING;
    if (!specific || specific->allowedChangingFullPoints()) {
        // The exact comparison holds because 100 and -50 percent divide to 1.0 and -0.5, which a
        // float stores exactly. Other percentages set neither flag, though CompleteFeedingCycle
        // still applies them to the credits.
        if (fullScoreChangeFactor == 1.0f) doublePointsRandomlyFactor = true;
        if (fullScoreChangeFactor == -0.5f) halfPointsRandomlyFactor = true;
    }
}

void Patron::OnFeedingEnded(std::shared_ptr<Patron> patron, bool cycleFinished) {
    if (patron.get() != this) return;
    // A meal broken off makes an annoyed or angry patron start its calming time over. After a
    // finished cycle the cooldown is left as it is.
    if (!cycleFinished) ResetAngerAndBlockingTimers();
    // Set before the variant is told, so EndFeeding sees an idle patron and a state it chooses is
    // not overwritten.
    state = State::IDLE;
    if (specific) specific->EndFeeding(cycleFinished);
}

// Refills the calming time and re-arms the alert, for a patron that is not calm. Despite the name,
// the blocking countdown is not touched.
void Patron::ResetAngerAndBlockingTimers() {
    if (data.mood == Mood::ANGRY || data.mood == Mood::ANNOYED) {
        data.angerCooldown = config.angerCooldown;
        angryAlertTimer = angryAlertDelay;
    }
}

// The count goes up before the mood check, which compares it with the thresholds. Blocking is
// settled before the moods, so one meal can both start a block and change the mood.
void Patron::CompleteFeedingCycle() {
    data.feedTime = 0;
    data.succesiveFeedsCount += 1;
    DecreaseBlockingCounter();
    if (!plushkActive()) ManageMoodsAfterCompletingFeedCycle();
    int credits = config.scorePerMeal * (config.doublePoints ? 2 : 1);
    // The factor applies on top of doublePoints: 10 per meal doubled is 20, and a factor of 0.5
    // adds 10 for 30. The change is cut towards zero, so 5 credits at -0.5 lose 2, not 2.5, and
    // leave 3. A variant can refuse the change.
    if (!specific || specific->allowedChangingFullPoints())
        credits += static_cast<int>(std::trunc(credits * fullScoreChangeFactor));
    increaseScore->Dispatch(credits);
}

// Counts down to the block: from 3 the meals give 2, 1 and 0, and the third one blocks. At 0
// further calls do nothing until CalmDownFromBlocking refills the count.
void Patron::DecreaseBlockingCounter() {
    if (numFeedsToBlock <= 0) return;
    numFeedsToBlock -= 1;
    if (numFeedsToBlock != 0) return;
    blocking = true;
    data.blockingCooldown = config.blockingDuration;
    SetBlockingEmoticon(true);
    soundManager->PlaySound(GameSounds().PatronBlockDeny, SoundLayer::Main, false);
    patronBlockingStarted->Dispatch(Self());
    if (config.type == PatronConfigData::Type::WIZARD && achievementManager)
        achievementManager->IncreaseProgress("You_shall_not_pass", 1);
}

// Takes at most one step per meal and restarts the count at each step. With thresholds 2 and 3, a
// patron that starts calm and is not left to calm down is annoyed after meal 2 and angry after
// meal 5.
void Patron::ManageMoodsAfterCompletingFeedCycle() {
    if (data.mood == Mood::CALM && data.succesiveFeedsCount == config.numMealsCalmToAnnoyed) {
        data.succesiveFeedsCount = 0;
        data.angerCooldown = config.angerCooldown;
        SwitchMood(Mood::ANNOYED);
    } else if (data.mood == Mood::ANNOYED && data.succesiveFeedsCount == config.numMealsAnnoyedToAngry) {
        data.succesiveFeedsCount = 0;
        data.angerCooldown = config.angerCooldown;
        SwitchMood(Mood::ANGRY);
        angryAlertTimer = angryAlertDelay;
    }
}

// The mood is stored first because the emoticon is chosen from it and listeners may read it from
// the patron.
void Patron::SwitchMood(Mood mood) {
    data.mood = mood;
    SetEmoticonBasedOnMoodAndModifiers();
    patronSwitchMood->Dispatch(mood, Self());
}

// While the teddy bear is active the countdown only pauses; the time already waited is kept.
void Patron::CalmDownFromAnnoyed() {
    if (plushkActive()) return;
    data.angerCooldown -= engine::Time::deltaTime();
    if (data.angerCooldown > 0) return;
    data.angerCooldown = 0;
    data.succesiveFeedsCount = 0;
    SwitchMood(config.initialMood);
}

// Goes straight to the initial mood, so a patron that began calm skips annoyed on the way down.
// The effect is hidden at once instead of waiting for its timer.
void Patron::CalmDownFromAnger() {
    if (plushkActive()) return;
    data.angerCooldown -= engine::Time::deltaTime();
    if (data.angerCooldown > 0) return;
    data.angerCooldown = 0;
    data.succesiveFeedsCount = 0;
    SwitchMood(config.initialMood);
    SetActive(angryFX, false);
}

// Ends the block and clears everything that led to it: the meals counted, the anger and the mood.
// The blocking flag is cleared and the count refilled before any signal goes out, so listeners
// find a patron that can be fed again.
void Patron::CalmDownFromBlocking() {
    data.blockingCooldown -= engine::Time::deltaTime();
    if (data.blockingCooldown > 0) return;
    data.blockingCooldown = 0;
    data.angerCooldown = 0;
    data.succesiveFeedsCount = 0;
    blocking = false;
    numFeedsToBlock = config.numMealsTilBlock;
    SwitchMood(config.initialMood);
    // The mood is already back to the initial one here, so the anger management exception keeps
    // the badge only for a patron that starts angry.
    if (!isFeeding() && !(angerManagement() && data.mood == Mood::ANGRY)) ShowBadge(false);
    SetBlockingEmoticon(false);
    patronBlockingEnded->Dispatch(Self());
}

bool Patron::isHandRaised() const {
    const auto* a = animator.Get();
    return a && a->GetCurrentAnimatorStateInfo(0).shortNameHash == blockingState;
}

// Not the opposite of isHandRaised: both are false without an animator or while layer 0 is in some
// other state.
bool Patron::isHandLowered() const {
    const auto* a = animator.Get();
    return a && a->GetCurrentAnimatorStateInfo(0).shortNameHash == sittingState;
}

void Patron::RaiseHand() {
    auto* a = animator.Get();
    if (!a || isHandRaised()) return;
    const LevelActorHost* host = LevelActorHost::current();
    const IFeedingHero* hero = host ? host->hero() : nullptr;
    const float heroX = hero ? hero->heroPosition().x : transform().position().x;
    // The sign picks the side: a hero at x 2 and a patron at x 5 give -1. At equal x, or with no
    // hero, it is 1.
    a->SetFloat("Blend", heroX < transform().position().x ? -1.0f : 1.0f);
    a->SetTrigger("block");
}

void Patron::LowerHand() {
    auto* a = animator.Get();
    if (!a || isHandLowered()) return;
    a->SetTrigger("unblock");
}

void Patron::PlayerLeaving() { data.feedTime = 0; }

// Gives the block its full time again. The flag is raised when the figure is not in its Blocking
// state, which includes having no animator. Unlike DecreaseBlockingCounter it sends no signal,
// plays no sound and leaves the icon alone.
void Patron::RestartBlockingCooldown() {
    const auto* a = animator.Get();
    const bool inBlocking = a && a->GetCurrentAnimatorStateInfo(0).IsName("Blocking");
    if (!inBlocking) blocking = true;
    data.blockingCooldown = config.blockingDuration;
}

// The pictures belong to the feed bar, so without a host or a bar the icon keeps the sprite it
// has.
void Patron::SetEmoticonBasedOnMoodAndModifiers() {
    auto* icon = emoticonIcon.Get();
    if (!icon) return;
    const LevelActorHost* host = LevelActorHost::current();
    const IFeedBarLook* bar = host ? host->feedBar() : nullptr;
    if (!bar) return;
    icon->sprite = bar->EmoticonFor(data.mood, plushkActive());
}

void Patron::SetBlockingEmoticon(bool enable) {
    if (auto* icon = blockerIcon.Get()) icon->sceneObject().SetActive(enable);
}

void Patron::ShowBadge(bool shown) { SetActive(patronStateHUD, shown); }

void Patron::PlaySpecificPatronSound(const SoundList& list, bool loop) {
    soundManager->PlaySound(list, SoundLayer::Main, loop);
}

void Patron::StopSpecificPatronSound(const SoundList& list) { soundManager->StopSound(list, SoundLayer::Main); }

void Patron::ReportAchievementsData() {
    if (achievementManager) achievementManager->IncreaseProgress("Hacker", 1);
}

void Patron::RemoveEffects() {
    SetActive(redGlowWhenLeaving, false);
    SetActive(angryFX, false);
}

void Patron::RemoveMarks() {
    SetActive(checkMark, false);
    SetActive(xMark, false);
}

void Patron::SetFigureShown(bool shown) {
    // Hides by flattening the height to 0, so the figure's object stays active. Showing sets all
    // three scales to 1 and does not restore any other scale.
    if (auto* figure = visual.Get()) figure->transform().SetLocalScale({1, shown ? 1.0f : 0.0f, 1});
}

void Patron::OnLevelWon(bool) {
    // Starts the countdown to standing up. OnLevelFailed does not set it, so after a failure
    // EndAnimationsUpdater idles unless a countdown was already running.
    turnTimer = turnDelay;
    ShowBadge(false);
    SetFigureShown(true);
    updater.Remove(Callback::GameplayUpdater);
    updater.Add(Callback::EndAnimationsUpdater, [this] { EndAnimationsUpdater(); });
    if (specific) specific->OnLevelEnded();
    RemoveEffects();
}

void Patron::OnLevelFailed(LevelEndCause) {
    updater.Remove(Callback::GameplayUpdater);
    updater.Add(Callback::EndAnimationsUpdater, [this] { EndAnimationsUpdater(); });
    SetFigureShown(true);
    SetActive(redGlowWhenLeaving, false);
    if (specific) specific->OnLevelEnded();
}

void Patron::EndAnimationsUpdater() {
    // A negative timer means nothing is pending. It is set to -1 after the trigger, so the figure
    // stands up once; a turnDelay of 0 still passes this test and stands on the first update with
    // time elapsed.
    if (turnTimer < 0) return;
    turnTimer -= engine::Time::deltaTime();
    if (turnTimer > 0) return;
    if (auto* a = animator.Get()) a->SetTrigger("stand");
    turnTimer = -1;
    soundManager->PlaySound(GameSounds().WizardPoof, SoundLayer::Main, false);
}

void Patron::OnLevelEndAnimationsStarted() {
    // In anger management the angry patron keeps its badge through the end animations;
    // OnEndScreenAnimationInFinished hides it later.
    if (!(angerManagement() && data.mood == Mood::ANGRY)) ShowBadge(false);
}

void Patron::OnEndScreenAnimationInFinished() {
    if (angerManagement()) ShowBadge(false);
}

void Patron::OnReviveFailed(ReasonForRevive) {
    if (angerManagement()) ShowBadge(false);
    RemoveEffects();
    RemoveMarks();
}

// Returns the patron to play after a failed level. Outside anger management the mood and the meal
// count survive; in that mode they are reset.
void Patron::OnReviveSuccess(int) {
    if (angerManagement()) ShowBadge(false);
    if (state == State::FEEDING) {
        state = State::IDLE;
        data.feedTime = 0;
    }
    // Must come before the mood is reset below, because it tests the mood the patron had when the
    // level failed.
    if (data.mood == Mood::ANNOYED || data.mood == Mood::ANGRY) angryAlertTimer = angryAlertDelay;
    if (angerManagement()) {
        data.mood = config.initialMood;
        data.angerCooldown = 0;
        data.succesiveFeedsCount = 0;
        // A patron that is still blocking is not freed here, but with 0 left its block ends on the
        // next gameplay update, through CalmDownFromBlocking.
        data.blockingCooldown = 0;
        if (!blocking) ShowBadge(false);
        RemoveMarks();
        SetActive(angryFX, false);
    }
    if (blocking) {
        SetBlockingEmoticon(true);
        // Brings back the badge that the anger management steps above may have hidden, since a
        // blocking patron has to show its icon.
        ShowBadge(true);
    }
    // The leaving timer restarts; an announcing patron leaves the controller's count first.
    if (startedBlinking) {
        if (LevelActorHost* host = LevelActorHost::current()) host->decreaseBlinkingPatrons();
    }
    leaveTimer = GetNextRandomLeaveTime();
    startedBlinking = false;
    if (config.type != PatronConfigData::Type::SLEEPER && config.type != PatronConfigData::Type::BABY) {
        if (auto* a = animator.Get()) a->SetTrigger("reset");
    }
    updater.Remove(Callback::EndAnimationsUpdater);
    updater.Add(Callback::GameplayUpdater, [this] { GameplayUpdater(); });
    // Told last, so the variant finds the timers, state and callbacks already restored and can
    // adjust them.
    if (specific) specific->OnReviveSuccess();
}

void Patron::OnPowerupStarted(std::shared_ptr<Powerup> powerup) {
    const LevelActorHost* host = LevelActorHost::current();
    // Other power types, and a missing host, leave the effects alone. OnPowerupFinished applies
    // the same test, so the two handlers stay paired.
    if (!host || host->powerTypeOf(powerup.get()) != 3) return;
    SetActive(redGlowWhenLeaving, false);
    SetActive(angryFX, false);
}

void Patron::OnPowerupFinished(std::shared_ptr<Powerup> powerup) {
    const LevelActorHost* host = LevelActorHost::current();
    if (!host || host->powerTypeOf(powerup.get()) != 3) return;
    // The emoticon depends on whether the teddy bear is active as well as on the mood, so it is
    // chosen again although the mood has not changed.
    SetEmoticonBasedOnMoodAndModifiers();
    if (IFeedBarLook* bar = host->feedBar()) bar->SetColorBasedOnMoodAndModifiers(data.mood);
}

}  // namespace Zintar
