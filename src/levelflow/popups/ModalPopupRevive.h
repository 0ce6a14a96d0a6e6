#pragma once
// The revive offer after a capture, a time-out or an unmet objective. It
// shows the reason and the seconds a revive adds, runs a countdown ring on
// real time, pauses the level from the end of its slide-in, and ends, when its
// slide-out ends, in ReviveSuccess(seconds) or ReviveFailed(reason) followed
// by LevelTogglePause(false). A revive is paid by a rewarded video, or free
// once per level id while the costume "CostumeKing" is worn.
//
// Rules: a rewarded-ad result is acted on only while the popup is open and
// waiting for its own request (the shared signal also carries other popups'
// results). Whichever of success and decline is set last before the
// slide-out ends decides the outcome.
#include <memory>
#include <string>

#include "contracts/gameplay/LevelSignals.h"
#include "contracts/gameplay/ReasonForRevive.h"
#include "contracts/levelflow/LevelPopupSignals.h"
#include "contracts/vexa/IRewardedAds.h"
#include "contracts/vexa/PublishingSignals.h"
#include "data/models/GeneralParameterConfigModel.h"
#include "economy/levels/MapStateModel.h"
#include "economy/state/InventoryStateModel.h"
#include "platform/engine/Animator.h"
#include "platform/engine/Image.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Text.h"
#include "presentation/modals/BaseModalView.h"
#include "presentation/sound/SoundManager.h"

namespace Zintar {

class ModalPopupRevive final : public engine::CopyableComponent<ModalPopupRevive, BaseModalView> {
public:
    static constexpr const char* successWithoutTime =
        "Warning: Attempt dispatch revive success with additional revive time <= 0 ! You really want this ?";

    std::shared_ptr<SoundManager> soundManager;
    std::shared_ptr<GeneralParameterConfigModel> generalParameterConfigModel;
    std::shared_ptr<IRewardedAds> iRewaredAds;
    std::shared_ptr<InventoryStateModel> inventory;
    std::shared_ptr<MapStateModel> mapStateModel;
    std::shared_ptr<ReviveModalStarted> reviveModalStarted;
    std::shared_ptr<ReviveStart> reviveStart;
    std::shared_ptr<ReviveAnimationInFinished> reviveAnimationInFinished;
    std::shared_ptr<ReviveAnimationOutFinished> reviveAnimationOutFinished;
    std::shared_ptr<ReviveSuccess> reviveSuccess;
    std::shared_ptr<ReviveFailed> reviveFailed;
    std::shared_ptr<LevelTogglePause> levelTogglePause;
    std::shared_ptr<RequestRewardedAdsSignal> requestRewardedAdsSignal;
    std::shared_ptr<RewardedAdResultSignal> rewardedAdResultSignal;

    engine::Ref<engine::Text> reviveTitle, reviveCounter;
    engine::Ref<engine::Image> reviveFillAlone, reviveFillTwoButtons;
    engine::Ref<engine::SceneObject> reviveContinueAlone, reviveContinue, reviveCache;
    engine::Ref<engine::Text> additionalTimeAloneNum, additionalTimeAloneSecondPart, additionalTimeTwoButtonsNum;
    engine::Ref<engine::SceneObject> freeReviveText;
    engine::Ref<engine::Animator> animator;

    float reviveTime = 0;
    float currentReviveTime = 0;
    int currentReviveIntTime = 0;
    int additionalTimeRevive = 0;
    bool hasFreeRevive = false;
    bool reviveSuccessful = false;
    int reviveRewardAdditionalTime = 0;
    ReasonForRevive reasonForStartRevive = ReasonForRevive::UNDEFINED;

    ModalPopupRevive() = default;
    ModalPopupRevive(const ModalPopupRevive& other);

    void Inject(ioc::Injector& in) override;
    void RemapReferences(const engine::CloneMap& map) override;
    const engine::MessageTable* Messages() const override;

    void OnReviveModalStarted(ReasonForRevive reason, float offeredTime, bool showSecondButton);
    void OnReviveStart(ReasonForRevive reason, float, bool);
    void OnReviveAnimationInFinished();
    void OnReviveAnimationOutFinished();
    void OnRewardedAdResultSignal(bool watched, std::shared_ptr<GameElementData> reward);
    void OnClickHandlerContinue();
    void OnClickHandlerCache();
    void OnClickBackground();
    // Declines the revive; handled.
    bool HandleBackButtonPress() override;
    void SubscribeToBackButtonEvent() override {}
    void UnSubscribeFromBackButtonEvent() override {}

    bool IsCounting() const { return counting_; }

protected:
    void OnStart() override;
    void OnUpdate() override;
    void AddListeners() override;
    void RemoveListeners() override;

private:
    void PrepareReviveScreenForAnimIn(ReasonForRevive reason, bool showSecondButton);
    void TickingReviveTimer();
    void SkipAd();
    void ClosePanelAndLoseLife();
    void SetFill(float amount);
    void AnimationOut();
    void PlayTap();

    bool counting_ = false;
    bool awaitingAd_ = false;
    bool sceneListeners_ = false;
};

}  // namespace Zintar
