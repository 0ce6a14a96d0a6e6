#pragma once
// The popup the map opens when a level station is tapped: the level's number,
// the grade and stars already earned in it, the goal, the objective of its
// game mode, the friends' scores and the reward for connecting; play and close.
// Play starts the match in that level and loads the level once the slide-out
// has finished; close (and the back key) only closes.
//
// Rules: the back button reaches it through the back-button service while it
// is open (one press, one close), and the buttons become pressable when the slide-in has finished; the
// popup's and the goal area's heights follow the objective row and the stored
// preference "isSocialNetworkAllowed"; a level without a row is reported and
// left unfilled.
#include <memory>
#include <string>

#include "contracts/levelflow/LevelPopupSignals.h"
#include "contracts/map/LevelFriendsLeaderboard.h"
#include "contracts/map/NotConnectedPart.h"
#include "platform/engine/Animator.h"
#include "platform/engine/Button.h"
#include "platform/engine/Image.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Sprite.h"
#include "platform/engine/Text.h"
#include "platform/engine/Vector3.h"
#include "presentation/modals/BaseModalView.h"

namespace Zintar {

class GeneralServices;
class IAnalyticsService;
class ItemServices;
class LevelConfigData;
class LevelConfigModel;
class LevelStateModel;
class MapConfigData;
class MapConfigModel;
class MatchStateModel;
class SoundManager;

class ModalPopupPreLevel final : public engine::CopyableComponent<ModalPopupPreLevel, BaseModalView> {
public:
    static constexpr const char* noLevelData = "Not exist level data for current id !";
    static constexpr const char* noObjective = "Objective string for given enum is not found!";

    // --- Injected ---
    std::shared_ptr<PreLevelPopupModalStarted> preLevelPopupModalStarted;
    std::shared_ptr<PreLevelPopupAnimationInFinished> preLevelPopupAnimationInFinished;
    std::shared_ptr<PreLevelPopupAnimationOutFinished> preLevelPopupAnimationOutFinished;
    std::shared_ptr<MapConfigModel> mapConfigModel;
    std::shared_ptr<LevelConfigModel> levelConfigModel;
    std::shared_ptr<MatchStateModel> matchStateModel;
    std::shared_ptr<LevelStateModel> levelStateModel;
    std::shared_ptr<GeneralServices> generalServices;
    std::shared_ptr<ItemServices> itemServices;
    std::shared_ptr<SoundManager> soundManager;
    std::shared_ptr<IAnalyticsService> analitics;

    // --- Scene references ---
    engine::Ref<engine::Text> title, gradeText;
    engine::Ref<engine::SceneObject> redCircleGrade;
    engine::Ref<engine::Image> star1, star2, star3, lights;
    std::shared_ptr<engine::Sprite> starOn, starOff;
    engine::Ref<engine::Text> goalScore, goalScorePrefix;
    engine::Ref<engine::Text> objective1Text;
    engine::Ref<engine::Image> objective1Image;
    std::shared_ptr<engine::Sprite> modeBasicSprite, modeAngerManagmentSprite, modeFirstToFinishSprite,
        modeNoWhereToRunSprite, modeBellyRumbleSpriteMale, modeBellyRumbleSpriteFemale, modeRiotSprite;
    engine::Ref<engine::Animator> animator;
    engine::Ref<engine::Button> startButton, closeButton;
    engine::Ref<engine::SceneObject> bottomPart;
    engine::Ref<LevelFriendsLeaderboardBase> levelFriendsLeaderboardView;
    engine::Ref<NotConnectedPart> notConnectedPart;

    // --- Own values ---
    engine::Vector3 scaleUpVectorStars{1.7f, 1.7f, 1.7f};
    engine::Vector3 scaleUpVectorStarsGrey{1.8f, 1.8f, 1.8f};
    engine::Vector3 startButtonOffst_{0, 0, 0};
    float goalAreaHeight_ = 0;
    float startingHeight_ = 0;
    bool needStartMatch = false;
    std::shared_ptr<MapConfigData> mapConfigData;
    std::string levelName;
    std::shared_ptr<LevelConfigData> levelConfigData;

    ModalPopupPreLevel() = default;
    ModalPopupPreLevel(const ModalPopupPreLevel&) = default;

    void Inject(ioc::Injector& in) override;
    void RemapReferences(const engine::CloneMap& map) override;
    const engine::MessageTable* Messages() const override;

    void OnPreLevelPopupModalStarted(int levelIndex);
    void FillPopup(const LevelConfigData* levelData);
    void OnClickHandlerStart();
    void OnClickHandlerClosePreLevel();
    void OnPopupAnimationInFinished();
    void OnPopupAnimationOutFinished();
    // The back button while the popup is open: as close; handled.
    bool HandleBackButtonPress() override;

protected:
    void OnStart() override;
    void AddListeners() override;
    void RemoveListeners() override;

private:
    void Trigger(const char* name);
    void ReturnToMapHolder(engine::SceneObject* holder);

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
