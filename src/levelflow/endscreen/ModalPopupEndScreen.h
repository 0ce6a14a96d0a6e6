#pragma once
// The popup that closes every level. The HUD opens it and hands it the end
// cause (EndScreenModalStarted). After a win it shows the grade, reveals the
// stars won one by one and counts the level's coins up; after a failure it
// shows the cause, a picture and two objective lines with check marks. Around
// that: the friends' scores of the level or the social-connect panel, and the
// cross-promotion link. Its buttons and the back button only choose an action
// and start the out animation; when the out animation has finished the popup
// closes and carries the action out: the map, a replay, or, after the last
// level of a door, the corridor.
//
// Rules:
// - The last action chosen before the out animation ends is carried out; a
//   completed model sync closes the popup with no action.
// - The reveal runs on game time from the per-frame list: a one-second pause,
//   the won stars 0.1 s and then 0.2 s apart (star 1 unlit when none was won),
//   then a one-second coin count-up; it is reset when the popup closes.
// - Restart and exit post the player's level total as it stood before this
//   play to the games-service leaderboard "Mogwin".
// - The cross-promotion picture is fetched through the remote image cache at
//   each opening that shows the panel; it replaces the sprite of the narrow
//   or the wide picture by the social preference read when it arrives.
// - The cross-promotion link opens only an absolute https or http URL.
// - The popup is pooled: one object serves the level scenes that follow one
//   another, so every opening sets its content afresh.
#include <memory>
#include <string>

#include "contracts/gameplay/LevelEndCause.h"
#include "contracts/gameplay/LevelSignals.h"
#include "contracts/levelflow/LevelPopupSignals.h"
#include "contracts/map/LevelFriendsLeaderboard.h"
#include "contracts/map/NotConnectedPart.h"
#include "contracts/presentation/IModalityManager.h"
#include "contracts/server/SyncSignals.h"
#include "gameplay/level/Game.h"
#include "platform/engine/Animator.h"
#include "platform/engine/Image.h"
#include "platform/engine/ParticleSystem.h"
#include "platform/engine/Routine.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Sprite.h"
#include "platform/engine/Text.h"
#include "platform/engine/Vector3.h"
#include "presentation/modals/BaseModalView.h"

namespace Zintar {

class GeneralServices;
class IAnalyticsService;
class ILeaderboardIds;
class IRemotePictures;
class RemotePictureLoad;
class ISocialService;
class ItemConfigData;
class ItemConfigModel;
class ItemServices;
class LevelStateModel;
class MapConfigModel;
class MatchStateModel;
class ProgressStateModel;
class SoundManager;

class ModalPopupEndScreen final : public engine::CopyableComponent<ModalPopupEndScreen, BaseModalView> {
public:
    enum class ActionAfterAnimOut { NONE = 0, NEXT_LEVEL = 1, RESTART = 2, RETRY = 3, EXIT = 4, CLOSE_BUTTON = 5 };

    static constexpr const char* templatePath = "Prefabs/Popup/Level/EndScreen";
    static constexpr const char* crossPromotionItem = "CrossPromotionDataAndroid";
    static constexpr const char* outOfLivesPath = "Prefabs/Popup/Level/OutOfLivesPopup";
    static constexpr const char* closeAtTimeScaleZero = "+++ Time.timeScale = 0f in OnClickHandlerCloseButton";
    static constexpr const char* noObjective = "Objective string for given enum is not found!";

    class FrameList : public Game::Updater {
    public:
        FrameList() = default;
        FrameList(const FrameList&) : Game::Updater() {}
        FrameList& operator=(const FrameList&) { return *this; }
    };

    // --- Injected ---
    std::shared_ptr<IAnalyticsService> analytics;
    std::shared_ptr<SoundManager> soundManager;
    std::shared_ptr<IModalityManager> modalityManager;
    std::shared_ptr<LevelStateModel> levelStateModel;
    std::shared_ptr<ProgressStateModel> progressState;
    std::shared_ptr<ItemConfigModel> itemConfigModel;
    std::shared_ptr<ItemServices> itemServices;
    std::shared_ptr<GeneralServices> generalServices;
    std::shared_ptr<MapConfigModel> mapConfigModel;
    std::shared_ptr<MatchStateModel> matchStateModel;
    std::shared_ptr<ISocialService> socialService;
    std::shared_ptr<ILeaderboardIds> leaderboardConfigModel;
    std::shared_ptr<IRemotePictures> remoteImageService;
    std::shared_ptr<EndScreenModalStarted> endScreenModalStarted;
    std::shared_ptr<EndScreenAnimationInFinished> endScreenAnimationInFinished;
    std::shared_ptr<EndScreenAnimationOutFinished> endScreenAnimationOutFinished;
    std::shared_ptr<ModelSyncCompletedSignal> completeModalSyncSignal;
    std::shared_ptr<GoToMap> goToMap;
    std::shared_ptr<LevelRestart> levelRestart;
    std::shared_ptr<LevelRetry> levelRetry;
    std::shared_ptr<LevelTogglePause> levelTogglePause;
    std::shared_ptr<OutOfLivesPopupModalStarted> outOfLivesPopupModalStarted;

    // --- Scene references ---
    engine::Ref<engine::SceneObject> winTopPart;
    engine::Ref<engine::Text> winGrade;
    engine::Ref<engine::Image> mainWinImage;
    engine::Ref<engine::SceneObject> duskoWinImage, vossaWinImage, winLights;
    engine::Ref<engine::Image> winStar1, winStar2, winStar3;
    engine::Ref<engine::ParticleSystem> fxStar1, fxStar2, fxStar3;
    std::shared_ptr<engine::Sprite> starOn, starOff;
    engine::Ref<engine::Text> earnedCoinsText;
    engine::Ref<engine::SceneObject> loseTopPart;
    engine::Ref<engine::Text> loseTitle;
    engine::Ref<engine::Image> mainLoseImage;
    engine::Ref<engine::SceneObject> duskoLoseImage, vossaLoseImage;
    engine::Ref<engine::Text> loseObjective1Text, loseObjective2Text;
    engine::Ref<engine::Image> loseObjective1CheckmarkImage, loseObjective2CheckmarkImage;
    std::shared_ptr<engine::Sprite> yesCheckmark, noCheckmark;
    engine::Ref<LevelFriendsLeaderboardBase> levelFriendsLeaderboardView;
    engine::Ref<NotConnectedPart> notConnectedPart, notConnectedPartWithCrossPromotion;
    engine::Ref<engine::SceneObject> connectedPart, inviteFriendsButton;
    engine::Ref<engine::Image> crossPromotionImage, crossPromotionImageWide;
    engine::Ref<engine::SceneObject> bottomPart;

    // --- Working state ---
    bool isWin = false;
    ActionAfterAnimOut action = ActionAfterAnimOut::NONE;
    int totalEarnedStars = 0;
    int bonusWinCoinsByStars = 0;
    float totalSoftCurrencyCollected = 0;
    float scoreCounterDuration = 1;
    float scoreCounterCurrentTime = 0;
    float currentCoinsCounter = 0;
    float dealyBetweenEnablinStar = 1;
    int counterEnabledStars = 0;
    engine::Vector3 scaleUpFiftyPct{1.5f, 1.5f, 1.5f};
    engine::Vector3 localDefaultScale{1.8f, 1.8f, 1.8f};
    float popupHeight = 0;
    bool isDuskoSelected = false;
    std::shared_ptr<ItemConfigData> crossPromotionConfig_;
    engine::Ref<NotConnectedPart> notConnectedPart_;
    std::string crossPromotionUrl_;
    std::string crossPromotionImageUrl_;
    engine::Ref<engine::Animator> animator;
    FrameList updater;

    ModalPopupEndScreen() = default;
    ModalPopupEndScreen(const ModalPopupEndScreen&) = default;

    void Inject(ioc::Injector& in) override;
    void RemapReferences(const engine::CloneMap& map) override;
    const engine::MessageTable* Messages() const override;

    void OnEndScreenModalStarted(LevelEndCause cause);
    void OnEndScreenSlideInFinished();
    void OnEndScreenAnimationOutFinished();
    void OnCompleteModalSyncSignal();

    void OnClickHandlerNextLevel();
    void OnClickHandlerRestart();
    void OnClickHandlerRetry();
    void OnClickHandlerExit();
    void OnClickHandlerCloseButton();
    void OnClickHandlerCrossPromotion();
    void OpenOutOfLivesPopup();
    // Next level after a win, exit after a failure; handled.
    bool HandleBackButtonPress() override;
    void SubscribeToBackButtonEvent() override {}
    void UnSubscribeFromBackButtonEvent() override {}

    void StartAnimationOut(ActionAfterAnimOut next);
    void PrepareEndScreenForSlide(LevelEndCause cause);
    void ResetVictoryScreen();
    void ReportProgressToSocialService();

    // The first objective's threshold for the stars stored before this play.
    static int FirstObjectiveThreshold(int storedStars, const LevelConfigData& level, int maxScore);
    // True for an absolute https or http URL with a host.
    static bool IsOpenableLink(const std::string& url);

protected:
    void OnStart() override;
    void OnUpdate() override;
    void OnDestroyed() override;
    void AddListeners() override;
    void RemoveListeners() override;

private:
    engine::Routine SetCrossPromotionImage(std::shared_ptr<RemotePictureLoad> load);
    void QuicklyCountUpScore();
    void WaitToEnableStar();
    void QuicklyCountUpCoins();
    void RevealStar(int number);
    void StopCoinLoop();
    void PlayTap();
    std::shared_ptr<engine::Sprite> PictureFrom(const std::vector<std::string>& names) const;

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
    OwnFlag heightSet_;
};

}  // namespace Zintar
