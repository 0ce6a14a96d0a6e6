#pragma once
// The power-ups of one level: a component on the level controller's object.
// At start-up it builds the list of floor power-ups this level offers (the
// kinds whose shop group is unlocked, with their durations and weights);
// during play it lays one on a random free seat at random intervals, lets it
// lie, blink and vanish; when the hero takes one it runs it (sound, music,
// countdown, blink in its last 2 s, end); it times the summoned friend's
// dance and plays the disco lights.
//
// Rules:
// - At most one power-up lies on a seat and at most one is active; a new one
//   is placed only while neither holds. A lying power-up and its seat point
//   at each other; nothing else in `powers` has a seat.
// - Every timer runs on game time. While `pausedForScreen` (level end, revive
//   offer, end screen) no per-frame work runs; a blink timer already started
//   keeps toggling the lying power-up.
// - The level is read through PowerupHost::current(), the shop and the
//   outfit through `economy`; with no host nothing is offered or placed.
#include <memory>
#include <string>
#include <vector>

#include "contracts/gameplay/IPowerupManager.h"
#include "contracts/gameplay/LevelSignals.h"
#include "contracts/gameplay/PowerUpSignals.h"
#include "contracts/gameplay/TutorialSignals.h"
#include "contracts/gameplay/WatcherSignals.h"
#include "foundation/scene/Updater.h"
#include "gameplay/powerups/Powerup.h"
#include "gameplay/powerups/PowerupHost.h"
#include "kernel/ioc/GameView.h"
#include "platform/engine/Component.h"
#include "platform/engine/ParticleSystem.h"
#include "platform/engine/Vector3.h"
#include "presentation/sound/SoundLayer.h"
#include "presentation/sound/SoundMapping.h"

namespace Zintar {

class GeneralParameterConfigModel;
class PowerupConfigModel;
class MapStateModel;
class ItemServices;
class ItemGroupConfigModel;
class OutfitService;
class SoundManager;
class Seat;

class PowerupManager final : public engine::CopyableComponent<PowerupManager, GameView>, public IPowerupManager {
public:
    using Type = Powerup::Type;

    PowerupManager();
    PowerupManager(const PowerupManager& other);

    // --- Scene-set ---
    engine::Ref<Powerup> powerDuskoPrefab;
    std::vector<engine::Ref<Powerup>> powerPrefabs;
    std::vector<engine::Ref<engine::ParticleSystem>> discoLights;
    engine::Ref<engine::SceneObject> discoFX;
    engine::Ref<engine::SceneObject> pickupSplashFX;

    // --- State ---
    engine::Ref<Powerup> powerDusko;
    std::vector<engine::Ref<Powerup>> powers;
    engine::Ref<Powerup> activePower;
    engine::Ref<Powerup> powerOnScreen;
    bool duskoIsDancing = false;
    float danceDuration = 0;
    float pickupStayTime = 0;
    float pickupBlinkTime = 0;
    float powerupSpawnInterval = 0;
    float currentPowerUpTime = 0;
    std::vector<float> weights;
    bool hasPowerPickup = false;
    float stayCount = 0;
    bool pausedForScreen = false;
    bool isIntroduceInvisibilityPowerupLevel = false;
    bool isIntroducePibboPowerupLevel = false;
    bool tutPowerupSpawned = false;
    std::vector<Seat*> freeSeats;
    engine::Vector3 initialDiscoPosition;
    Updater updater;

    // --- Injected ---
    std::shared_ptr<GeneralParameterConfigModel> generalParameters;
    std::shared_ptr<PowerupConfigModel> powerupConfigModel;
    std::shared_ptr<MapStateModel> mapStateModel;
    std::shared_ptr<ItemServices> itemServices;
    std::shared_ptr<ItemGroupConfigModel> itemGroupConfigModel;
    std::shared_ptr<OutfitService> outfitService;
    std::shared_ptr<SoundManager> soundManager;
    // Built from the four economy services at injection; a test may set its own.
    std::shared_ptr<IPowerupEconomy> economy;
    std::shared_ptr<SetupTutorialInLevel> setupTutorialInLevel;
    std::shared_ptr<LevelInitialized> levelInitialized;
    std::shared_ptr<GameplayStarted> gameplayStarted;
    std::shared_ptr<PowerUpStarted> powerUpStarted;
    std::shared_ptr<PowerUpFinished> powerUpFinished;
    std::shared_ptr<PowerUpBlink> powerUpBlink;
    std::shared_ptr<PowerUpTimerUpdated> powerUpTimerUpdated;
    std::shared_ptr<DuskoPowerupPicked> duskoPowerupPicked;
    std::shared_ptr<DuskoRunStarted> duskoRunStarted;
    std::shared_ptr<DuskoDanceUpdate> duskoDanceUpdate;
    std::shared_ptr<DuskoDanceEnded> duskoDanceEnded;
    std::shared_ptr<LevelWon> levelWon;
    std::shared_ptr<LevelFailed> levelFailed;
    std::shared_ptr<ReviveStart> reviveStart;
    std::shared_ptr<ReviveSuccess> reviveSuccess;
    std::shared_ptr<ReviveFailed> reviveFailed;
    std::shared_ptr<ShowEndScreen> showEndScreen;
    std::shared_ptr<OutroIn> outroIn;
    std::shared_ptr<TutorialInvisibilityPowerupSpawned> tutorialInvisibilityPowerupSpawned;
    std::shared_ptr<TutorialPibboPowerupSpawned> tutorialPibboPowerupSpawned;

    void Inject(ioc::Injector& in) override;
    // Public so that a view joined by hand can subscribe.
    void OnRegister() override { GameView::OnRegister(); }
    void RemapReferences(const engine::CloneMap& map) override;

    // --- Queries ---
    bool isPlushkActive() const;
    bool isSuperActive() const;
    float PowerupSpawnInterval() const { return powerupSpawnInterval; }
    void PowerupSpawnInterval(float value) { powerupSpawnInterval = value; }
    // -1 before the first draw.
    float LastPowerupSpawnInterval() const { return lastPowerupSpawnInterval_; }

    // --- IPowerupManager ---
    PowerupConfigData::Type activePowerType() const override;
    std::string activePowerGroupId() const override;
    void ForcePowerupQuitOnReviveStart() override;
    std::shared_ptr<Powerup> powerupOnSeat(const Seat* seat) const override;
    int powerTypeOf(const Powerup* powerup) const override;

    // Start-up: the offered copies, the first interval (run when the scene starts the manager).
    void SetupPowers();
    // A uniform draw between the level's bounds, raised to 0; remembered as the last interval.
    float GetPowerupSpawnInterval();
    // The index into `powers` of a weighted draw.
    int ChooseIndex() const;
    void Empty() {}
    void SpawnUpdater();

protected:
    void OnStart() override;
    void OnUpdate() override;
    void OnDestroyed() override;
    void AddListeners() override;
    void RemoveListeners() override;

private:
    void OnSetupTutorialInLevel(std::shared_ptr<LevelConfigData> level);
    void OnLevelInitialized(std::shared_ptr<LevelData> data);
    void OnGameplayStarted();
    void OnPowerStarted(std::shared_ptr<Powerup> power);
    void OnPowerFinished(std::shared_ptr<Powerup> power);
    void OnDuskoPowerupPicked();
    void OnDuskoRunStart();
    void OnDuskoDanceEnd();
    void OnLevelWon(bool) { pausedForScreen = true; }
    void OnLevelFailed(LevelEndCause) { pausedForScreen = true; }
    void OnReviveStart(ReasonForRevive, float, bool) { pausedForScreen = true; }
    void OnShowEndScreen(LevelEndCause) { pausedForScreen = true; }
    void OnReviveSuccess(int) { pausedForScreen = false; }
    void OnOutroIn();

    void PlacePowerup();
    void killPickupPower();
    void StartBlinkTimer();
    void Blinking();
    void StartDisco();
    void StopDisco();
    void Play(const SoundList& list, SoundLayer layer, bool loop) const;
    void StopLayer(SoundLayer layer) const;
    // An inactive copy of a template at the origin.
    Powerup* CopyOf(const Powerup& prefab) const;
    int LevelNumber() const;
    // The kind's row; none when the table lacks it (logged by the lookup).
    bool Row(Type kind, powerups::PowerupConfigData& row) const;

    float lastPowerupSpawnInterval_ = -1;
    bool gameplayListening_ = false;
    bool blinkTimerRunning_ = false;
    float blinkTimer_ = 0;
    // Game seconds until the dish's music starts; below 0 none is pending.
    float pizzaMusicIn_ = -1;
    engine::Ref<engine::ParticleSystem> splashParticles_;
};

}  // namespace Zintar
