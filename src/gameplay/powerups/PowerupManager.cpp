/*
 * Turns a level's power-up templates into a running game of countdowns and signals. SetupPowers
 * clones the templates into inactive copies and sums their weights; once gameplay starts, OnUpdate
 * drives SpawnUpdater, which draws a copy, has it placed and times it. When an active power or a
 * dance runs out, SpawnUpdater only dispatches a signal, and this class's own listeners clear the
 * state and change the music or lights. Injection therefore has to precede AddListeners, which
 * skips a missing signal, and the invisibility tutorial signal has to precede SetupPowers to shape
 * the offered list.
 */
#include "gameplay/powerups/PowerupManager.h"

#include <algorithm>
#include <stdexcept>

#include <fmt/format.h>

#include "data/models/GeneralParameterConfigModel.h"
#include "economy/groups/ItemGroupConfigModel.h"
#include "economy/items/ItemServices.h"
#include "economy/levels/MapStateModel.h"
#include "economy/outfits/OutfitService.h"
#include "gameplay/config/LevelConfigData.h"
#include "gameplay/powerups/PowerupConfigModel.h"
#include "gameplay/room/Seat.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Random.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"
#include "presentation/sound/CustomSoundMapping.h"
#include "presentation/sound/SoundManager.h"

namespace Zintar {

namespace {

// Seconds between two toggles of a lying pickup, so a full off-and-on cycle takes 0.2 s.
constexpr float blinkPeriod = 0.1f;
// Remaining seconds of an active power below which SpawnUpdater dispatches powerUpBlink on each
// unpaused frame.
constexpr float activeBlinkTime = 2.0f;
// In event mode this replaces the per-level entry of the duration table; upgrade and outfit
// bonuses are still added for floor power-ups.
constexpr float eventModeDuration = 5.0f;
// Giving all offered kinds the same weight makes the event mode draw even between them.
constexpr float eventModeWeight = 5.0f;

// "Invisibility", "Pibbo", ...: the kind name with only its first letter upper case.
std::string GroupId(const std::string& kindName) {
    // Turns "INVISIBILITY" into "Invisibility", the casing in which SetupPowers asks the economy
    // about a group. The casts to unsigned char are needed because toupper and tolower are
    // undefined for negative char values.
    std::string id = kindName;
    for (std::size_t i = 0; i < id.size(); ++i)
        id[i] = static_cast<char>(i == 0 ? std::toupper(static_cast<unsigned char>(id[i]))
                                         : std::tolower(static_cast<unsigned char>(id[i])));
    return id;
}

// Kinds that announce their last two seconds through powerUpBlink; others, such as PIBBO, run out
// without that signal.
bool Blinks(PowerupConfigData::Type kind) {
    using T = PowerupConfigData::Type;
    return kind == T::INVISIBILITY || kind == T::PIZZA || kind == T::PLUSHK || kind == T::TIMEFREEZE;
}

// Level numbers count from 1 and the list from 0, so level 3 reads list[2]. A level past the end,
// or the 0 that LevelNumber returns on failure, is logged and gives 0, which as a weight takes the
// kind out of the draw in practice.
float Entry(const std::vector<float>& list, int levelNumber) {
    const int index = levelNumber - 1;
    if (index < 0 || index >= static_cast<int>(list.size())) {
        engine::Debug::LogError(fmt::format("PowerupManager: no entry for level {} in a list of {}", levelNumber,
                                            list.size()));
        return 0;
    }
    return list[static_cast<std::size_t>(index)];
}

void SetRenderer(const engine::Ref<engine::Renderer>& renderer, bool on) {
    if (renderer) renderer->SetEnabled(on);
}

}  // namespace

PowerupManager::PowerupManager() = default;

// Copies just the references set in the scene. Offered copies, timers, signals and subscription
// flags start at their defaults, so a clone needs its own injection and SetupPowers run.
PowerupManager::PowerupManager(const PowerupManager& other)
    : CopyableComponent(other),
      IPowerupManager(other),
      powerDuskoPrefab(other.powerDuskoPrefab),
      powerPrefabs(other.powerPrefabs),
      discoLights(other.discoLights),
      discoFX(other.discoFX),
      pickupSplashFX(other.pickupSplashFX) {}

void PowerupManager::Inject(ioc::Injector& in) {
    GameView::Inject(in);
    in.Into(generalParameters);
    in.Into(powerupConfigModel);
    in.Into(mapStateModel);
    in.Into(itemServices);
    in.Into(itemGroupConfigModel);
    in.Into(outfitService);
    in.Into(soundManager);
    in.Into(setupTutorialInLevel);
    in.Into(levelInitialized);
    in.Into(gameplayStarted);
    in.Into(powerUpStarted);
    in.Into(powerUpFinished);
    in.Into(powerUpBlink);
    in.Into(powerUpTimerUpdated);
    in.Into(duskoPowerupPicked);
    in.Into(duskoRunStarted);
    in.Into(duskoDanceUpdate);
    in.Into(duskoDanceEnded);
    in.Into(levelWon);
    in.Into(levelFailed);
    in.Into(reviveStart);
    in.Into(reviveSuccess);
    in.Into(reviveFailed);
    in.Into(showEndScreen);
    in.Into(outroIn);
    in.Into(tutorialInvisibilityPowerupSpawned);
    in.Into(tutorialPibboPowerupSpawned);
    // Has to come after the four services above are filled in, because the economy is built from
    // their current values.
    economy = std::make_shared<PowerupEconomy>(mapStateModel, itemServices, itemGroupConfigModel, outfitService);
}

// Covers the same five members that the copy constructor carries over; a new scene-set reference
// has to be added in both places, or a clone would lose it or keep pointing at the original's
// object.
void PowerupManager::RemapReferences(const engine::CloneMap& map) {
    map.Remap(powerDuskoPrefab);
    for (auto& prefab : powerPrefabs) map.Remap(prefab);
    for (auto& light : discoLights) map.Remap(light);
    map.Remap(discoFX);
    map.Remap(pickupSplashFX);
}

// Subscribes to the signals that were injected. gameplayStarted is absent here because SetupPowers
// subscribes to it, so SpawnUpdater is registered after the offered list has been built.
void PowerupManager::AddListeners() {
    if (setupTutorialInLevel) setupTutorialInLevel->AddListener(this, &PowerupManager::OnSetupTutorialInLevel);
    if (levelInitialized) levelInitialized->AddListener(this, &PowerupManager::OnLevelInitialized);
    if (powerUpStarted) powerUpStarted->AddListener(this, &PowerupManager::OnPowerStarted);
    if (powerUpFinished) powerUpFinished->AddListener(this, &PowerupManager::OnPowerFinished);
    if (duskoPowerupPicked) duskoPowerupPicked->AddListener(this, &PowerupManager::OnDuskoPowerupPicked);
    if (duskoRunStarted) duskoRunStarted->AddListener(this, &PowerupManager::OnDuskoRunStart);
    if (duskoDanceEnded) duskoDanceEnded->AddListener(this, &PowerupManager::OnDuskoDanceEnd);
    if (levelWon) levelWon->AddListener(this, &PowerupManager::OnLevelWon);
    if (levelFailed) levelFailed->AddListener(this, &PowerupManager::OnLevelFailed);
    if (reviveStart) reviveStart->AddListener(this, &PowerupManager::OnReviveStart);
    if (showEndScreen) showEndScreen->AddListener(this, &PowerupManager::OnShowEndScreen);
    if (reviveSuccess) reviveSuccess->AddListener(this, &PowerupManager::OnReviveSuccess);
    if (outroIn) outroIn->AddListener(this, &PowerupManager::OnOutroIn);
}

void PowerupManager::RemoveListeners() {
    if (setupTutorialInLevel) setupTutorialInLevel->RemoveListener(this, &PowerupManager::OnSetupTutorialInLevel);
    if (levelInitialized) levelInitialized->RemoveListener(this, &PowerupManager::OnLevelInitialized);
    // The flag tells whether SetupPowers made this subscription; clearing it lets a later
    // SetupPowers subscribe again.
    if (gameplayStarted && gameplayListening_) gameplayStarted->RemoveListener(this, &PowerupManager::OnGameplayStarted);
    gameplayListening_ = false;
    if (powerUpStarted) powerUpStarted->RemoveListener(this, &PowerupManager::OnPowerStarted);
    if (powerUpFinished) powerUpFinished->RemoveListener(this, &PowerupManager::OnPowerFinished);
    if (duskoPowerupPicked) duskoPowerupPicked->RemoveListener(this, &PowerupManager::OnDuskoPowerupPicked);
    if (duskoRunStarted) duskoRunStarted->RemoveListener(this, &PowerupManager::OnDuskoRunStart);
    if (duskoDanceEnded) duskoDanceEnded->RemoveListener(this, &PowerupManager::OnDuskoDanceEnd);
    if (levelWon) levelWon->RemoveListener(this, &PowerupManager::OnLevelWon);
    if (levelFailed) levelFailed->RemoveListener(this, &PowerupManager::OnLevelFailed);
    if (reviveStart) reviveStart->RemoveListener(this, &PowerupManager::OnReviveStart);
    if (showEndScreen) showEndScreen->RemoveListener(this, &PowerupManager::OnShowEndScreen);
    if (reviveSuccess) reviveSuccess->RemoveListener(this, &PowerupManager::OnReviveSuccess);
    if (outroIn) outroIn->RemoveListener(this, &PowerupManager::OnOutroIn);
}

void PowerupManager::OnStart() {
    GameView::OnStart();
    SetupPowers();
}

void PowerupManager::OnDestroyed() {
    blinkTimerRunning_ = false;
    pizzaMusicIn_ = -1;
    GameView::OnDestroyed();
}

// --- start-up -----------------------------------------------------------------

int PowerupManager::LevelNumber() const {
    // Returns 0 when there is no host, no level or no usable id, and Entry treats 0 as out of
    // range.
    auto* host = PowerupHost::current();
    const LevelConfigData* level = host ? host->levelConfig() : nullptr;
    if (!level) return 0;
    try {
        // stoi throws both for text without a leading number and for a number too large for int;
        // the catch below covers the two cases.
        return std::stoi(level->id);
    } catch (const std::exception&) {
        engine::Debug::LogError("PowerupManager: the level id \"" + level->id + "\" is not a number");
        return 0;
    }
}

// On failure the caller's row is left as it was, because the assignment happens only after
// GetConfig has returned.
bool PowerupManager::Row(Type kind, powerups::PowerupConfigData& row) const {
    if (!powerupConfigModel) return false;
    try {
        row = powerupConfigModel->GetConfig(powerups::KindName(kind));
        return true;
    } catch (const std::exception&) {
        return false;  // the lookup has logged the missing row
    }
}

// Callers receive the component of the new object, so setting its duration or weight leaves the
// template untouched. The object stays inactive until PlacePowerup shows it.
Powerup* PowerupManager::CopyOf(const Powerup& prefab) const {
    auto* object = engine::Instantiate(prefab.sceneObject());
    object->transform().SetPosition({0, 0, 0});
    object->SetActive(false);
    return object->GetComponent<Powerup>();
}

void PowerupManager::SetupPowers() {
    // Removing before adding keeps a repeated SetupPowers from registering the callback twice.
    updater.Remove(Updater::Of(this, &PowerupManager::Empty));
    updater.Add(Updater::Of(this, &PowerupManager::Empty));
    freeSeats.clear();
    if (pickupSplashFX) splashParticles_ = engine::Ref<engine::ParticleSystem>(pickupSplashFX->GetComponent<engine::ParticleSystem>());
    // The flag guards against a second subscription when SetupPowers runs again before
    // RemoveListeners.
    if (gameplayStarted && !gameplayListening_) {
        gameplayStarted->AddListener(this, &PowerupManager::OnGameplayStarted);
        gameplayListening_ = true;
    }

    auto* host = PowerupHost::current();
    const LevelConfigData* level = host ? host->levelConfig() : nullptr;
    const bool eventMode = level && level->gameMode == GameDefinitions::GameModes::EVENT_MODE;
    const int levelNumber = LevelNumber();
    const bool outfit = host && host->wearsOutfit();
    // The outfit bonus counts only while the hero wears the outfit and an economy exists;
    // otherwise it is 0.
    auto outfitBonus = [&](Type kind) { return outfit && economy ? static_cast<float>(economy->OutfitBonus(kind)) : 0.0f; };

    if (powerDuskoPrefab) {
        // The summoned friend is kept apart from `powers`, so the weighted draw cannot lay it on a
        // seat. Its outfit bonus is added later, in OnDuskoRunStart.
        powerDusko = engine::Ref<Powerup>(CopyOf(*powerDuskoPrefab));
        powers.clear();
        if (eventMode) {
            powerDusko->duration = eventModeDuration;
        } else {
            powerups::PowerupConfigData row;
            // Without a table row the copy keeps the duration it already has.
            if (Row(Type::DUSKO, row)) powerDusko->duration = Entry(row.durations, levelNumber);
        }
    }
    powers.clear();
    if (level) powerupSpawnInterval = GetPowerupSpawnInterval();

    // The invisibility tutorial ignores shop unlocks and the duration table: INVISIBILITY is the
    // only kind offered, first due after 3 s and lasting 12 s plus any outfit bonus. With a stay
    // of 10000 s and a blink time of 100 s, the pickup would start blinking after about 9900 s, so
    // in practice it waits for the player.
    if (isIntroduceInvisibilityPowerupLevel) {
        pickupStayTime = 10000;
        pickupBlinkTime = 100;
        powerupSpawnInterval = 3;
        stayCount = 10000;
        for (const auto& prefab : powerPrefabs) {
            if (!prefab || prefab->powerType != Type::INVISIBILITY) continue;
            Powerup* copy = CopyOf(*prefab);
            copy->duration = 12 + outfitBonus(Type::INVISIBILITY);
            copy->weight = prefab->weight;
            powers.emplace_back(copy);
        }
    } else {
        // Without the general parameters both times are 0, and a pickup would be removed in the
        // same SpawnUpdater call that placed it.
        pickupStayTime = generalParameters ? generalParameters->GetFloat("pickupStayTime", 0) : 0;
        pickupBlinkTime = generalParameters ? generalParameters->GetFloat("pickupBlinkTime", 0) : 0;
        stayCount = pickupStayTime;
        for (const auto& prefab : powerPrefabs) {
            if (!prefab || !host) continue;
            const std::string kindName = powerups::KindName(prefab->powerType);
            const std::string groupId = GroupId(kindName);
            // A locked group, or no economy at all, leaves the kind out of the offer.
            if (!economy || !economy->GroupUnlocked(groupId)) continue;
            const float upgradeBonus = economy->UpgradeBonus(groupId);
            powerups::PowerupConfigData row;
            // The row is required in event mode too, although its durations and weights are then
            // not read: a kind without a row is not offered.
            if (!Row(prefab->powerType, row)) continue;
            Powerup* copy = CopyOf(*prefab);
            const float base = eventMode ? eventModeDuration : Entry(row.durations, levelNumber);
            // For example, an upgrade bonus of 2, a table entry of 8 and an outfit bonus of 1 give
            // 11 seconds.
            copy->duration = upgradeBonus + base + outfitBonus(prefab->powerType);
            copy->weight = eventMode ? eventModeWeight : Entry(row.weights, levelNumber);
            powers.emplace_back(copy);
        }
    }
    // Stores running totals, not single weights: 2, 3 and 5 become 2, 5 and 10. Entry i belongs to
    // powers[i], so the two lists have to be rebuilt together.
    weights.clear();
    float sum = 0;
    for (const auto& power : powers) weights.push_back(sum += power->weight);
}

float PowerupManager::GetPowerupSpawnInterval() {
    auto* host = PowerupHost::current();
    const LevelConfigData* level = host ? host->levelConfig() : nullptr;
    // With no level the draw is skipped and the interval is 0.
    float value = level ? engine::Random::Range(level->powerupIntervalMin, level->powerupIntervalMax) : 0.0f;
    value = std::max(value, 0.0f);
    lastPowerupSpawnInterval_ = value;
    engine::Debug::Log(fmt::format("<color=yellow>SPON CHANCE {}</color>", value));
    return value;
}

// Finds the slice of the running totals that holds the drawn number. With totals 2, 5 and 10, a
// draw of 4 lies above 2 and not above 5, giving index 1. A draw of exactly 0 matches no slice and
// falls through to index 0. An empty list also gives 0, so the caller has to check that `powers`
// has entries before indexing.
int PowerupManager::ChooseIndex() const {
    if (weights.empty()) return 0;
    const float r = engine::Random::Range(0.0f, weights.back());
    for (std::size_t i = 0; i < weights.size(); ++i) {
        const float below = i == 0 ? 0.0f : weights[i - 1];
        if (below < r && r <= weights[i]) return static_cast<int>(i);
    }
    return 0;
}

// --- per frame ----------------------------------------------------------------

void PowerupManager::OnUpdate() {
    // The blink timer and the delayed music are advanced here, outside SpawnUpdater, and so keep
    // going while pausedForScreen holds the rest.
    const float dt = engine::Time::deltaTime();
    if (blinkTimerRunning_) {
        blinkTimer_ += dt;
        // The loop catches up after a long frame: 0.25 s gives two toggles and carries 0.05 s
        // over. The small tolerance keeps float rounding from delaying a toggle by a frame.
        while (blinkTimerRunning_ && blinkTimer_ >= blinkPeriod - 1e-6f) {
            blinkTimer_ -= blinkPeriod;
            Blinking();
        }
    }
    if (pizzaMusicIn_ >= 0) {
        pizzaMusicIn_ -= dt;
        if (pizzaMusicIn_ <= 0) {
            // Back to the "none pending" value before playing, so the track is started once.
            pizzaMusicIn_ = -1;
            Play(CustomSoundMapping::Map()->MusicPowerupPizza, SoundLayer::Music, true);
        }
    }
    updater.Invoke();
}

void PowerupManager::SpawnUpdater() {
    // Returning before any countdown freezes the active power, the spawn interval, the dance and
    // the pickup's stay together, and they resume with the time they had left.
    if (pausedForScreen) return;
    const float dt = engine::Time::deltaTime();

    if (activePower) {
        currentPowerUpTime -= dt;
        if (Blinks(activePower->powerType) && currentPowerUpTime < activeBlinkTime && powerUpBlink)
            powerUpBlink->Dispatch(activePower->handle());
        if (currentPowerUpTime <= 0) {
            // Use is counted when the countdown runs out, so a power ended through
            // ForcePowerupQuitOnReviveStart is not counted here.
            if (auto* host = PowerupHost::current()) host->CountNumberOfPowerUpsUsed(powerups::KindName(activePower->powerType));
            // OnPowerFinished listens to this signal and empties activePower, so activePower
            // should not be assumed set after this point.
            if (powerUpFinished) powerUpFinished->Dispatch(activePower->handle());
        } else if (powerUpTimerUpdated) {
            powerUpTimerUpdated->Dispatch(activePower->duration, currentPowerUpTime);
        }
    }

    auto* host = PowerupHost::current();
    const LevelConfigData* level = host ? host->levelConfig() : nullptr;
    // A minimum interval of 0 in the level data turns spawning off.
    if (!powers.empty() && level && level->powerupIntervalMin != 0) {
        powerupSpawnInterval -= dt;
        if (powerupSpawnInterval <= 0) {
            // The next interval is drawn even when nothing can be placed. If it expires while a
            // power is active, that turn is skipped, not held back until the power ends.
            powerupSpawnInterval = GetPowerupSpawnInterval();
            if (!hasPowerPickup && !powerOnScreen && !activePower) PlacePowerup();
        }
    }

    // The end is only signalled here; OnDuskoDanceEnd clears duskoIsDancing, which stops this
    // countdown.
    if (duskoIsDancing) {
        danceDuration -= dt;
        if (danceDuration <= 0) {
            if (duskoDanceEnded) duskoDanceEnded->Dispatch();
        } else if (duskoDanceUpdate && powerDusko) {
            duskoDanceUpdate->Dispatch(1 - danceDuration / powerDusko->duration);
        }
    }

    if (hasPowerPickup) {
        stayCount -= dt;
        // isBlinking makes this happen once per placement. Without it the blink timer would be
        // reset to 0 on each frame, and frames shorter than 0.1 s would never reach a toggle.
        if (powerOnScreen && stayCount < pickupBlinkTime && !powerOnScreen->isBlinking) {
            powerOnScreen->isBlinking = true;
            StartBlinkTimer();
        }
        if (stayCount <= 0) killPickupPower();
    }
}

// --- placing and removing -------------------------------------------------------

void PowerupManager::PlacePowerup() {
    // Places one copy from `powers` on a seat. The early returns come before any state is changed,
    // so a failed attempt leaves the manager ready for the next interval.
    auto* host = PowerupHost::current();
    if (!host || powers.empty()) return;
    const auto seats = host->allSeats();
    const Seat* heroSeat = host->heroSeat();
    freeSeats.clear();
    for (Seat* seat : seats)
        if (seat && !seat->pickup && seat != heroSeat) freeSeats.push_back(seat);

    // Until the tutorial power-up has appeared, seat and kind are fixed instead of drawn: the
    // third seat, with the first offered copy for invisibility or the second for PIBBO. Afterwards
    // placement is random again.
    const bool tutorial = !tutPowerupSpawned && (isIntroduceInvisibilityPowerupLevel || isIntroducePibboPowerupLevel);
    Seat* seat = nullptr;
    int index = 0;
    if (tutorial) {
        if (seats.size() < 3 || !seats[2]) return;
        seat = seats[2];
        index = isIntroduceInvisibilityPowerupLevel ? 0 : 1;
        if (index >= static_cast<int>(powers.size())) {
            engine::Debug::LogError("PowerupManager: the dog tutorial needs a second offered power-up");
            return;
        }
    } else {
        if (freeSeats.empty()) return;
        // The integer draw has to leave out its upper bound, since size() is one past the last
        // seat.
        seat = freeSeats[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(freeSeats.size())))];
        index = ChooseIndex();
    }
    hasPowerPickup = true;
    powerOnScreen = powers[static_cast<std::size_t>(index)];
    Powerup& power = *powerOnScreen;
    const std::string kindName = powerups::KindName(power.powerType);
    powerups::PowerupConfigData row;
    Row(power.powerType, row);
    host->PowerLevelForAnalytic(kindName, row.itemGroupId);
    host->CountNumberOfPowerUpsSpawn(kindName);

    const engine::Vector3 at = seat->transform().position();
    power.transform().SetPosition(at);
    if (pickupSplashFX) pickupSplashFX->transform().SetPosition(at + engine::Vector3{0, 1, 0});
    if (power.glitter) power.glitter->sceneObject().SetActive(true);
    if (splashParticles_) splashParticles_->Emit(1);
    const engine::Vector3 p = power.transform().position();
    // Depth follows height: a seat at y 1.5 and z 0 puts the power-up at z 5.5. The splash effect
    // was placed from the seat's own position and does not get this shift.
    power.transform().SetPosition(p + engine::Vector3{0, 0, 5 * p.y - 2});

    // The link goes both ways: powerupOnSeat reads the power's side, and the free-seat search
    // reads the seat's. killPickupPower undoes both.
    power.seat = engine::Ref<Seat>(seat);
    seat->hasPickup = true;
    seat->pickup = engine::Ref<engine::Component>(&power);
    power.isBlinking = false;
    // An earlier stay may have ended in the dark half of a blink, leaving the renderers off, so
    // they are switched on again before the copy is shown.
    SetRenderer(power.bodyR, true);
    SetRenderer(power.shadowR, true);
    power.sceneObject().SetActive(true);

    if (isIntroduceInvisibilityPowerupLevel && power.powerType == Type::INVISIBILITY) {
        if (tutorialInvisibilityPowerupSpawned) tutorialInvisibilityPowerupSpawned->Dispatch(power.handle());
        tutPowerupSpawned = true;
    } else if (isIntroducePibboPowerupLevel && power.powerType == Type::PIBBO) {
        if (tutorialPibboPowerupSpawned) tutorialPibboPowerupSpawned->Dispatch(power.handle());
        tutPowerupSpawned = true;
    }
    // The stay starts anew with each placement, since the previous pickup used up the counter.
    stayCount = pickupStayTime;
    Play(CustomSoundMapping::Map()->PowerupSpawn, SoundLayer::Main, false);
}

// Takes the lying pickup off its seat, whether its stay ran out, a power was started or a level
// was initialized. It can be called with nothing lying there: the blink timer and the flag are
// then just cleared.
void PowerupManager::killPickupPower() {
    blinkTimerRunning_ = false;
    if (!hasPowerPickup || !powerOnScreen) {
        hasPowerPickup = false;
        return;
    }
    Powerup& power = *powerOnScreen;
    hasPowerPickup = false;
    power.isBlinking = false;
    power.sceneObject().SetActive(false);
    // Freeing the seat lets the next PlacePowerup choose it again.
    if (Seat* seat = power.seat.Get()) {
        seat->hasPickup = false;
        seat->pickup = {};
    }
    power.seat = {};
    // Only the reference is emptied; the copy itself stays in `powers`, hidden, for a later
    // placement.
    powerOnScreen = {};
}

// Starting from 0 puts the first toggle a full 0.1 s after blinking begins.
void PowerupManager::StartBlinkTimer() {
    blinkTimerRunning_ = true;
    blinkTimer_ = 0;
}

// Flips each part from its present state. Body, shadow and glitter stay in step because
// PlacePowerup switches all three on.
void PowerupManager::Blinking() {
    if (!powerOnScreen) return;
    Powerup& power = *powerOnScreen;
    if (power.bodyR) power.bodyR->SetEnabled(!power.bodyR->enabled());
    if (power.shadowR) power.shadowR->SetEnabled(!power.shadowR->enabled());
    if (power.glitter) power.glitter->sceneObject().SetActive(!power.glitter->sceneObject().activeSelf());
}

// --- handlers -------------------------------------------------------------------

void PowerupManager::OnSetupTutorialInLevel(std::shared_ptr<LevelConfigData> level) {
    // These flags are only raised here. SetupPowers reads the invisibility one to choose its
    // offer, and PlacePowerup reads both.
    if (!level) return;
    if (level->tutorialType == TutorialLevelType::POWERUP_PIBBO) isIntroducePibboPowerupLevel = true;
    if (level->tutorialType == TutorialLevelType::POWERUP_INVISIBILITY) isIntroduceInvisibilityPowerupLevel = true;
}

void PowerupManager::OnLevelInitialized(std::shared_ptr<LevelData>) {
    killPickupPower();
    // Remembers the resting place before StartDisco moves the effect, so StopDisco can put it
    // back.
    if (discoFX) initialDiscoPosition = discoFX->transform().position();
    stayCount = pickupStayTime;
    pausedForScreen = false;
}

void PowerupManager::OnGameplayStarted() {
    // Removing first keeps a repeated signal from registering SpawnUpdater twice, which would run
    // the countdowns at double speed.
    updater.Remove(Updater::Of(this, &PowerupManager::SpawnUpdater));
    updater.Add(Updater::Of(this, &PowerupManager::SpawnUpdater));
}

void PowerupManager::OnPowerStarted(std::shared_ptr<Powerup> power) {
    if (!power) return;
    activePower = engine::Ref<Powerup>(power.get());
    // Starting a DUSKO leaves a lying pickup where it is; other kinds clear it from its seat.
    if (power->powerType != Type::DUSKO) killPickupPower();
    currentPowerUpTime = power->duration;
    const auto& sounds = *CustomSoundMapping::Map();
    Play(sounds.PowerupTaken, SoundLayer::Main, false);
    switch (power->powerType) {
        case Type::INVISIBILITY:
        case Type::PIBBO:
        case Type::PLUSHK:
            // The level music is stopped first, then the kind's own track loops until
            // OnPowerFinished brings the game music back.
            StopLayer(SoundLayer::Music);
            Play(power->powerType == Type::INVISIBILITY ? sounds.MusicPowerupGhost
                 : power->powerType == Type::PIBBO       ? sounds.MusicPowerupPibbo
                                                         : sounds.MusicPowerupPlushk,
                 SoundLayer::Music, true);
            break;
        case Type::PIZZA:
            Play(sounds.PowerupSuperhero, SoundLayer::Main, false);
            StopLayer(SoundLayer::Music);
            // The looping music follows the one-shot sound after half a second, counted down in
            // OnUpdate.
            pizzaMusicIn_ = 0.5f;
            break;
        default:
            break;
    }
}

void PowerupManager::OnPowerFinished(std::shared_ptr<Powerup> power) {
    // Emptied before the null check, so even a signal without a power ends the active one.
    activePower = {};
    if (!power) return;
    const auto kind = power->powerType;
    // Cancels music still waiting to start; otherwise it could begin over the game music if the
    // power ended within its first half second.
    if (kind == Type::PIZZA) pizzaMusicIn_ = -1;
    // These are the four kinds for which OnPowerStarted stopped the level music; others leave it
    // running.
    if (kind == Type::INVISIBILITY || kind == Type::PIBBO || kind == Type::PLUSHK || kind == Type::PIZZA) {
        StopLayer(SoundLayer::Music);
        Play(CustomSoundMapping::Map()->GameMusic, SoundLayer::Music, true);
    }
}

void PowerupManager::OnDuskoPowerupPicked() {
    // A second pick during a dance is ignored, so it neither counts as a used booster nor restarts
    // the time.
    if (duskoIsDancing) return;
    if (auto* host = PowerupHost::current()) host->AddUsedBooster();
    if (duskoRunStarted) duskoRunStarted->Dispatch();
}

void PowerupManager::OnDuskoRunStart() {
    duskoIsDancing = true;
    auto* host = PowerupHost::current();
    const float bonus = host && host->wearsOutfit() && economy ? static_cast<float>(economy->OutfitBonus(Type::DUSKO)) : 0.0f;
    // With a copy lasting 5 s and an outfit bonus of 1, the dance runs for 6 s.
    danceDuration = (powerDusko ? powerDusko->duration : 0.0f) + bonus;
    StartDisco();
}

void PowerupManager::OnDuskoDanceEnd() {
    duskoIsDancing = false;
    StopDisco();
}

void PowerupManager::OnOutroIn() {
    StartDisco();
    // The layer is cleared before the win sound is played on it; the other way round would cut
    // that sound off.
    StopLayer(SoundLayer::Main);
    Play(CustomSoundMapping::Map()->LevelWinSmall, SoundLayer::Main, false);
}

// Ends a running dance and an active PIBBO at once, through the same signals as a normal end, so
// the listeners do their usual clean-up. Other active kinds are left with their remaining time.
void PowerupManager::ForcePowerupQuitOnReviveStart() {
    if (duskoIsDancing) {
        danceDuration = 0;
        if (duskoDanceEnded) duskoDanceEnded->Dispatch();
    }
    if (activePower && activePower->powerType == Type::PIBBO) {
        currentPowerUpTime = 0;
        if (powerUpFinished) powerUpFinished->Dispatch(activePower->handle());
    }
}

// --- disco and sounds -------------------------------------------------------------

void PowerupManager::StartDisco() {
    // The effect is shown by moving it to the origin and not by activating it; StopDisco returns
    // it to the position saved at level initialization.
    if (discoFX) discoFX->transform().SetPosition({0, 0, 0});
    for (auto& light : discoLights)
        if (light) light->Play();
}

void PowerupManager::StopDisco() {
    for (auto& light : discoLights)
        if (light) light->Stop();
    if (discoFX) discoFX->transform().SetPosition(initialDiscoPosition);
}

// Without a sound manager the call is silently dropped, so handlers need no check of their own.
void PowerupManager::Play(const SoundList& list, SoundLayer layer, bool loop) const {
    if (soundManager) soundManager->PlaySound(list, layer, loop);
}

void PowerupManager::StopLayer(SoundLayer layer) const {
    if (soundManager) soundManager->StopSoundLayer(layer);
}

// --- queries -----------------------------------------------------------------------

bool PowerupManager::isPlushkActive() const { return activePower && activePower->powerType == Type::PLUSHK; }
// "Super" here stands for the PIZZA kind.
bool PowerupManager::isSuperActive() const { return activePower && activePower->powerType == Type::PIZZA; }

PowerupConfigData::Type PowerupManager::activePowerType() const {
    return activePower ? activePower->powerType : Type::NONE;
}

// Returns the kind name as KindName gives it, without GroupId's change of case, and an empty
// string when nothing is active.
std::string PowerupManager::activePowerGroupId() const {
    return activePower ? powerups::KindName(activePower->powerType) : std::string();
}

// Searches by the seat link that PlacePowerup sets and killPickupPower clears, so hidden copies do
// not match. A null seat gives null instead of matching the copies that have no seat.
std::shared_ptr<Powerup> PowerupManager::powerupOnSeat(const Seat* seat) const {
    for (const auto& power : powers)
        if (power && seat && power->seat.Get() == seat) return power->handle();
    return nullptr;
}

// A null power-up gives 0; otherwise the result is the number behind the enum value.
int PowerupManager::powerTypeOf(const Powerup* powerup) const {
    return powerup ? static_cast<int>(powerup->powerType) : 0;
}

}  // namespace Zintar
