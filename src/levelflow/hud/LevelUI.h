#pragma once
// The level's heads-up display, one component of the level's UI canvas that
// lives as long as the level scene. It shows what the level controller and the
// level's signals tell it: meals and the score bar with its star markers, the
// level timer or the hunger meter, the mode counters, the objective banner of
// the briefing, the power-up bar, the summon-friend button, the coins dropped
// at a patron and the cause of a failure. It opens the in-level popups (pause,
// revive, end screen, quit-app) through the popup manager, each followed at
// once by its started signal, and turns its buttons into signals.
//
// Rules:
// - It keeps no game state: the one value it writes back is the controller's
//   `remainingTimeUntilEndLevel` (never in the hunger modes).
// - Per-frame work runs from `updater`, where each callback is present at most
//   once and only while its effect lasts; the banner wait, the blinkers and the
//   frozen-clock blink count game time, the coin rise counts frames.
// - A focus or system-pause notice opens the pause popup only outside the
//   editor, while the level is not paused and is initialising, briefing or
//   playing; the pause button and PausePanelModalOpen open it in any state.
// - The development win and lose buttons act (and are shown) only in
//   development builds.
// - Every scene reference of the level's layout is expected; a missing one is
//   skipped rather than read.
#include <memory>
#include <string>
#include <vector>

#include "contracts/analytics/IAnalyticsService.h"
#include "contracts/gameplay/ActorSignals.h"
#include "contracts/gameplay/LevelSignals.h"
#include "contracts/gameplay/PowerUpSignals.h"
#include "contracts/gameplay/ScoreSignals.h"
#include "contracts/gameplay/TutorialSignals.h"
#include "contracts/gameplay/WatcherSignals.h"
#include "contracts/levelflow/LevelPopupSignals.h"
#include "contracts/popups/MenuPopupSignals.h"
#include "contracts/popups/RewardPopupSignals.h"
#include "contracts/presentation/IModalityManager.h"
#include "contracts/server/SyncSignals.h"
#include "gameplay/level/Game.h"
#include "kernel/ioc/GameView.h"
#include "platform/engine/Animator.h"
#include "platform/engine/Button.h"
#include "platform/engine/Color.h"
#include "platform/engine/Image.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Sprite.h"
#include "platform/engine/Text.h"
#include "presentation/sound/CustomSoundMapping.h"

namespace Zintar {

class ItemServices;
class LevelConfigModel;
class MapConfigModel;
class ObjectPool;
class Patron;
class Powerup;
class SoundManager;

class LevelUI final : public engine::CopyableComponent<LevelUI, GameView> {
public:
    static constexpr const char* pausePanelPath = "Prefabs/Popup/Level/PausePanel";
    static constexpr const char* revivePath = "Prefabs/Popup/Level/ReviveScreen";
    static constexpr const char* endScreenPath = "Prefabs/Popup/Level/EndScreen";
    static constexpr const char* quitAppPath = "Prefabs/Popup/Map/QuitAppPopup";
    static constexpr const char* mysteryBoxRewardPath = "Prefabs/MysteryBox/MysteryBoxRewardView";
    static constexpr const char* missingPowerupIcon =
        "Powerup icon for powerup drain bar (timer) not found, for powerup type: ";

    // The per-frame list; a copy starts empty (its callbacks name the original).
    class FrameList : public Game::Updater {
    public:
        FrameList() = default;
        FrameList(const FrameList&) : Game::Updater() {}
        FrameList& operator=(const FrameList&) { return *this; }
    };

    // --- Injected ---
    std::shared_ptr<SoundManager> soundManager;
    std::shared_ptr<IModalityManager> modalityManager;
    std::shared_ptr<ItemServices> itemServices;
    std::shared_ptr<ObjectPool> objectPool;
    std::shared_ptr<MapConfigModel> mapConfigModel;
    std::shared_ptr<LevelConfigModel> levelConfigModel;
    std::shared_ptr<IAnalyticsService> analytics;

    std::shared_ptr<SetupTutorialInLevel> setupTutorialInLevel;
    std::shared_ptr<LevelInitialized> levelInitialized;
    std::shared_ptr<BriefingStarted> briefingStarted;
    std::shared_ptr<ObjectiveSlideInFinished> objectiveSlideInFinished;
    std::shared_ptr<GameplayStarted> gameplayStarted;
    std::shared_ptr<ScoreChanged> scoreChanged;
    std::shared_ptr<StarEarned> starEarned;
    std::shared_ptr<LevelTimerUpdated> levelTimerUpdated;
    std::shared_ptr<HungerChanged> hungerChange;
    std::shared_ptr<AngryPatronsNewCount> angryPatronsNewCount;
    std::shared_ptr<PowerUpStarted> powerUpStarted;
    std::shared_ptr<PowerUpTimerUpdated> powerUpTimerUpdated;
    std::shared_ptr<PowerUpBlink> powerupBlink;
    std::shared_ptr<PowerUpFinished> powerUpFinished;
    std::shared_ptr<DuskoDanceUpdate> duskoDanceUpdate;
    std::shared_ptr<DuskoDanceEnded> duskoDanceEnded;
    std::shared_ptr<FeedingStarted> feedingStarted;
    std::shared_ptr<FeedingEnded> feedingEnded;
    std::shared_ptr<LevelDropSoftCurrency> levelDropSoftCurrency;
    std::shared_ptr<TutorialStepStarted> tutorialStepStarted;
    std::shared_ptr<TutorialStepFinished> tutorialStepFinished;
    std::shared_ptr<LevelEndAnimationsStarted> levelEndAnimationsStarted;
    std::shared_ptr<LevelWon> levelWon;
    std::shared_ptr<LevelFailed> levelFailed;
    std::shared_ptr<ReviveStart> reviveStart;
    std::shared_ptr<ReviveFailed> reviveFailed;
    std::shared_ptr<ReviveSuccess> reviveSuccess;
    std::shared_ptr<ShowEndScreen> showEndScreen;
    std::shared_ptr<PausePanelModalOpen> pausePanelModalOpen;
    std::shared_ptr<QuitAppModalOpen> quitAppModalOpen;
    std::shared_ptr<OutroIn> outroIn;
    std::shared_ptr<ModelSyncCompletedSignal> modelSyncCompletedSignal;

    std::shared_ptr<PausePanelModalStarted> pausePanelModalStarted;
    std::shared_ptr<LevelTogglePause> levelTogglePause;
    std::shared_ptr<ReviveModalStarted> reviveModalStarted;
    std::shared_ptr<EndScreenModalStarted> endScreenModalStarted;
    std::shared_ptr<QuitAppModalStarted> quitAppModalStarted;
    std::shared_ptr<DuskoPowerupPicked> duskoPowerupPicked;
    std::shared_ptr<ModalMysteryBoxRewardStarted> modalMysteryBoxRewardStarted;

    // --- Scene references ---
    // Objective banner (its animator's object carries the banner's rectangle).
    engine::Ref<engine::Animator> objectiveMsgAnimator;
    engine::Ref<engine::Text> objectiveMsgText1, objectiveMsgText2;
    engine::Ref<engine::Image> objectiveMsgIcon1, objectiveMsgIcon2;
    std::shared_ptr<engine::Sprite> objectiveIconBasic, objectiveIconBasicTut, objectiveIconAngerManagement,
        objectiveIconFirstToFinish, objectiveIconModeNowhereToRun, objectiveIconBellyRumbleDusko,
        objectiveIconBellyRumbleVossa, objectiveIconRiot;
    // Meal count.
    engine::Ref<engine::Text> scoreText;
    engine::Ref<engine::SceneObject> scoreCounter;
    engine::Ref<engine::Image> scoreCounterIco;
    // Score bar.
    engine::Ref<engine::Image> scoreBarFill, scoreBarBg;
    engine::Ref<engine::SceneObject> scoreBarStars;
    engine::Ref<engine::Animator> scoreBarAnimator;
    std::vector<engine::Ref<engine::SceneObject>> stars;
    // The picture of a marker whose star is earned: on StarEarned the marker of
    // that star (the controller's star index) shows it on its first child's image.
    std::shared_ptr<engine::Sprite> starMarkerLit;
    // Timer.
    engine::Ref<engine::Text> levelTimer;
    engine::Ref<engine::SceneObject> timerCounter;
    engine::Ref<engine::Image> clockFrozen;
    // Hunger meter.
    engine::Ref<engine::SceneObject> cheatBar, cheatBarSliderPointer;
    engine::Ref<engine::Image> cheatBarFace;
    std::vector<std::shared_ptr<engine::Sprite>> CheatBarFaces;
    engine::Ref<engine::Image> cheatBarFrozen;
    // Mode counters.
    engine::Ref<engine::SceneObject> angryCounter;
    engine::Ref<engine::Text> angryCounterText;
    engine::Ref<engine::SceneObject> angermanagmentBar;
    // Power-up bar.
    engine::Ref<engine::Image> powerUpBarFill, powerUpBarIcon;
    engine::Ref<engine::SceneObject> powerupBar;
    std::shared_ptr<engine::Sprite> powerupIcoInvisibiltySprite, powerupIcoPibboSprite, powerupIcoPlushkSprite,
        powerupIcoTimeFreezeSprite, powerupIcoPizzaSprite, powerupIcoDuskoSprite;
    // Summon button.
    engine::Ref<engine::SceneObject> distractButton;
    engine::Ref<engine::Image> duskoButton, vossaButton;
    engine::Ref<engine::SceneObject> duskoDark, vossaDark;
    engine::Ref<engine::Text> powerUpCounter;
    engine::Ref<engine::Button> powerUpButton;
    // Coin drop.
    engine::Ref<engine::SceneObject> dropSoftCurrency;
    engine::Ref<engine::Text> dropSoftCurrencyText;
    engine::Ref<engine::Image> dropSoftCurrencyIcon;
    // Other.
    engine::Ref<engine::Text> failCauseText;
    engine::Ref<engine::SceneObject> feedBar;
    engine::Ref<engine::Button> pauseButton;
    engine::Ref<engine::SceneObject> outroImage, winDebugButton, loseDebugButton;

    // --- Working state ---
    FrameList updater;
    float powerUpTime = 0;
    float currnetPowerUpTime = 0, previusPowerUpTime = 0;
    float powerUpFillFullWidth = 0;
    float scoreBarWidth = 0;
    bool starsOnProgressBarInitialized = false;
    float delayBeforeAnimOutObjectiveMsg = 0;
    bool summonDuskoAlreadyIntroduced = false;
    bool duskoIsSelected = false;
    engine::Ref<engine::Image> sammonImageForFill;
    int pcounter = 0;
    const Patron* oldPatron = nullptr;
    engine::Ref<engine::Image> frozenMeterVisual;
    engine::Ref<engine::Image> blinkingBackGround;
    engine::Color blue;
    float numberOfBlinks = 2;
    float fadeInSpeed = 1;
    float fadeTime = 0;
    float timePass = 0;
    int s = 0;
    int maxGear = 5;
    float timeBetweenGear = 0;
    bool lastSec = false, timeIsZERO = false;
    float cheatBarPercent = 0;
    float cheatBarSliderMinValue = 17.5f, cheatBarSliderRange = 164;
    int cheatBarImageIndex = 0, currentCheatBarImageIndex = 0;
    engine::Vector3 sliderPointerPos{0, 0, 0};
    float blinkTime = 0.1f;
    float blinkCurrentTime = 0;
    bool isFrozenClockBlinking = false;

    LevelUI() = default;
    LevelUI(const LevelUI&) = default;

    void Inject(ioc::Injector& in) override;
    void RemapReferences(const engine::CloneMap& map) override;
    const engine::MessageTable* Messages() const override;

    // Buttons of the level's layout.
    void OnClickHandlerPause();
    void OnClickHandlerPowerUp();
    void OnClickOutro();
    void ShowMysteryScreen();
    void OnClickHandlerWin();
    void OnClickHandlerLose();

    // The guarded pause request of the focus and system-pause notices.
    void PauseIfAllowed();

    // Signal handlers.
    void OnSetupTutorialInLevel(const std::shared_ptr<LevelConfigData>& config);
    void OnLevelInitialized(const std::shared_ptr<LevelData>& data);
    void OnBriefingStarted();
    void OnObjectiveSlideInFinished();
    void OnGameplayStarted();
    void OnScoreChanged(int score, int maximum);
    void OnStarEarned();
    void OnLevelTimerUpdated(int seconds);
    void OnHungerChanged(float hunger);
    void OnAngryPatronsNewCount(int count);
    void OnPowerUpStarted(const std::shared_ptr<Powerup>& powerup);
    void OnPowerUpTimerUpdated(float duration, float left);
    void OnPowerUpBlink(const std::shared_ptr<Powerup>& powerup);
    void OnPowerUpFinished(const std::shared_ptr<Powerup>& powerup);
    void OnDuskoDanceUpdate(float progress);
    void OnDuskoDanceEnded();
    void OnFeedingStarted(const std::shared_ptr<Patron>& patron);
    void OnFeedingEnded(const std::shared_ptr<Patron>& patron, bool completed);
    void OnLevelDropSoftCurrency(const std::shared_ptr<Patron>& patron, int coins);
    void OnTutorialStepStarted(TutorialStep step);
    void OnTutorialStepFinished(TutorialStep step);
    void OnLevelEndAnimationsStarted();
    void OnLevelWon(bool massive);
    void OnLevelFailed(LevelEndCause cause);
    void OnReviveStart(ReasonForRevive reason, float time, bool showCache);
    void OnReviveSuccess(int seconds);
    void OnShowEndScreen(LevelEndCause cause);
    void OpenPausePopup();
    void OnQuitAppModalOpen();
    void OnOutroIn();
    void OnModelSyncCompleted();

    // "mm:ss" of whole seconds (minutes at least two digits).
    static std::string TimerText(int seconds);

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnUpdate() override;
    // A revive offered with no revive popup in the content: declined on the next frame
    // (not inside the offer's own dispatch), so the level ends instead of waiting on nothing.
    bool declineRevive_ = false;
    ReasonForRevive declinedReason_{};
    void OnApplicationFocus(bool hasFocus) override;
    void OnApplicationPause(bool paused) override;
    void AddListeners() override;
    void RemoveListeners() override;

private:
    void ResetPowerUpBar();
    void RefreshSummonButton();
    void ShowSummonButton(bool show);
    void ObjectiveBannerWait();
    void TimerBlinker();
    void HungerBlinker();
    void Blink(engine::SceneObject* panel, bool hunger);
    void FrozenClockBlink();
    void CoinRise();
    void SetScoreFillWidth(float width);
    void SetFeedBarActive(bool active);
    void SetPowerUpButtonInteractable(bool interactable);
    void SetPauseButtonInteractable(bool interactable);
    void PlayOnMain(SoundList CustomSoundMapping::*entry);
    void AddPopup(const char* path);

    // A flag a copy does not take: an instantiated copy subscribes and sizes itself anew.
    struct OwnFlag {
        bool value = false;
        OwnFlag() = default;
        OwnFlag(const OwnFlag&) {}
        OwnFlag& operator=(const OwnFlag&) { return *this; }
        operator bool() const { return value; }
        OwnFlag& operator=(bool v) {
            value = v;
            return *this;
        }
    };
    OwnFlag sceneListeners_;
};

}  // namespace Zintar
