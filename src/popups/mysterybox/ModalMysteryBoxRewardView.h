#pragma once
// The popup that reveals the prize of one opened mystery box: a shaking box,
// a tap that opens it, the prize's picture and amount, a rewarded video that
// doubles it, the prize list, and a last tap that collects and closes.
//
// Rules:
// - The box's rewards were granted before the popup shows; the popup grants
//   only the doubled prize (through DoubleUpMysteryBoxSignal, once, after a
//   watched video: the result signal itself grants nothing) and an item that
//   the prize's collectibles complete.
// - Only the first reward is shown; all of them are doubled.
// - A box without rewards, or whose reward entry or item is unknown, shows a
//   neutral prize ("default_reward", no text) and can still be opened,
//   collected and closed.
// - Taps: the first opens the box, the one after the buttons have grown in
//   collects; the back button does the same without disabling the surface.
// - The prize is reported on collect and once more right after a watched
//   double (so a doubled prize is reported twice); an item unlocked by
//   collectibles is reported when it is granted.
#include <memory>
#include <string>
#include <vector>

#include "analytics/catalogue/DeltaDNAEventsService.h"
#include "contracts/economy/ItemSignals.h"
#include "contracts/economy/MysteryBoxData.h"
#include "contracts/economy/RewardSignals.h"
#include "contracts/popups/RewardPopupSignals.h"
#include "contracts/presentation/IModalityManager.h"
#include "contracts/vexa/IRewardedAds.h"
#include "contracts/vexa/PublishingSignals.h"
#include "economy/catalogue/CollectibleConfigModel.h"
#include "economy/catalogue/ItemConfigModel.h"
#include "economy/groups/ItemGroupConfigModel.h"
#include "economy/items/ItemServices.h"
#include "economy/rewards/RewardConfigModel.h"
#include "economy/state/InventoryStateModel.h"
#include "economy/state/ProgressStateModel.h"
#include "economy/store/RestrictionVerifier.h"
#include "foundation/signals/WidgetSignals.h"
#include "platform/engine/Animator.h"
#include "platform/engine/Button.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Text.h"
#include "presentation/modality/AppModalHandle.h"
#include "presentation/modals/BaseModalView.h"
#include "presentation/sound/SoundManager.h"
#include "server/reachability/NetworkCheck.h"

namespace Zintar {

class ModalMysteryBoxRewardView final : public engine::CopyableComponent<ModalMysteryBoxRewardView, BaseModalView>,
                                        public IModalDataReceiver<std::shared_ptr<MysteryBoxData>> {
public:
    enum class MysteryBoxType { NORMAL = 0, PREMIUM = 1 };

    static constexpr float showingSpeed = 10;
    static constexpr float countUpAnimDuration = 1;

    std::shared_ptr<MysteryBoxData> mbData;
    MysteryBoxType reciveItemType = MysteryBoxType::PREMIUM;
    std::string MysteryBoxConfigID = "MysteryBoxNormal";
    bool isDoubled = false;
    bool closeAndCollec = false;
    int i = 0;
    float countUpCount = 0;
    int tempDoubleScore = 0;
    std::string typeOfrevard;
    std::string unlockGroupId;
    // What the prize report sends.
    std::vector<TransactionItemData> transactionItemRewardList;
    std::vector<VirtualCurrencyData> virtualCurencyRewardList;

    // Scene parts.
    engine::Ref<engine::SceneObject> firstSreen, secondSreen, rewardIconHolder, normalBox, premiumBox;
    engine::Ref<engine::Text> prizeAmount, needMoreCollectablesTxt;
    std::vector<engine::Ref<engine::SceneObject>> fadeInItems;
    engine::Ref<engine::Animator> rewardShowOff, animator;
    engine::Ref<engine::Button> displayTap;

    // Injected.
    std::shared_ptr<NetworkCheck> networkCheck;
    std::shared_ptr<IModalityManager> modalityManager;
    std::shared_ptr<IRewardedAds> rewardedAds;
    std::shared_ptr<RewardedAdReadySignal> rewardedAdReadySignal;
    std::shared_ptr<RewardedAdResultSignal> rewardedAdResultSignal;
    std::shared_ptr<RequestRewardedAdsSignal> requestRewardedAdsSignal;
    std::shared_ptr<DoubleUpMysteryBoxSignal> doubleUpMysteryBoxSignal;
    std::shared_ptr<ModalMysteryBoxRewardStarted> modalMysteryBoxRewardStarted;
    std::shared_ptr<ModalMysteryBoxRewardInFinished> modalMysteryBoxRewardInFinished;
    std::shared_ptr<ModalMysteryBoxRewardOutFinished> modalMysteryBoxRewardOutFinished;
    std::shared_ptr<MysteryBoxIsOpenFinished> mysteryBoxIsOpenFinished;
    std::shared_ptr<PlaySoundInAnimation> playSoundInAnimation;
    std::shared_ptr<ModalMysteryBoxPrizeListStarted> modalMysteryBoxPrizeListStarted;
    std::shared_ptr<InventoryStateModel> inventoryStateModel;
    std::shared_ptr<RewardItemConfigModel> rewardItemConfigModel;
    std::shared_ptr<ItemConfigModel> itemConfigModel;
    std::shared_ptr<ItemGroupConfigModel> itemGroupConfigModel;
    std::shared_ptr<CollectibleConfigModel> collectibleConfigModel;
    std::shared_ptr<ProgressStateModel> progressStateModel;
    std::shared_ptr<RestrictionVerifier> restrictionVerifier;
    std::shared_ptr<ItemServices> itemServices;
    std::shared_ptr<SoundManager> soundManager;
    std::shared_ptr<DeltaDNAEventsService> deltaDNAEventsService;  // optional

    ModalMysteryBoxRewardView() = default;
    ModalMysteryBoxRewardView(const ModalMysteryBoxRewardView& other);

    void Inject(ioc::Injector& in) override;
    void RemapReferences(const engine::CloneMap& map) override;
    const engine::MessageTable* Messages() const override;

    void SetData(std::shared_ptr<MysteryBoxData> data) override;
    void OnDiplayTapClicked();
    void OnDoubleButtonCliced();
    void OnPrizesButtonCliced();
    bool HandleBackButtonPress() override;
    void SubscribeToBackButtonEvent() override { BaseModalView::SubscribeToBackButtonEvent(); }
    void UnSubscribeFromBackButtonEvent() override { BaseModalView::UnSubscribeFromBackButtonEvent(); }

    // Scene parts found by path under the two screens at every reset.
    engine::SceneObject* TapSign() const;
    engine::SceneObject* DoubleButton() const;
    engine::SceneObject* PrizesButton() const;
    engine::SceneObject* ContinueText() const;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnUpdate() override;
    void AddListeners() override;
    void RemoveListeners() override;

private:
    void OnStarted();
    void ReportPrize();
    void Reset();
    void OpenOrCollect();
    void OnBoxOpened();
    void AddingButtonsToZoom();
    void FadeInItesOnScreen();
    void CountUp();
    void OnOutFinished();
    void OnAdReady(bool ready);
    void OnAdResult(bool watched, std::shared_ptr<GameElementData> reward);
    void OnShakeSound();
    void OnInFinished() {}
    void CheckForItemUnlock(int multi);
    void ShowPicture(const std::string& name);
    void GiveBackPicture();
    engine::SceneObject* Find(const engine::Ref<engine::SceneObject>& root, const char* path) const;
    void Subscribe();
    void Unsubscribe();

    bool fadeIn_ = false, countUp_ = false, listening_ = false, subscribed_ = false;
};

// On the animated box objects: the names the box clips call as animation events.
class MysteryBoxAnimatorDispatch final : public engine::CopyableComponent<MysteryBoxAnimatorDispatch, GameView> {
public:
    std::shared_ptr<MysteryBoxIsOpenFinished> mysteryBoxIsOpenFinished;
    std::shared_ptr<UnlocGiftBoxAnimOpenFinished> unlocGiftBoxAnimOpenFinished;
    std::shared_ptr<PlaySoundInAnimation> playSoundInAnimation;

    MysteryBoxAnimatorDispatch() = default;
    MysteryBoxAnimatorDispatch(const MysteryBoxAnimatorDispatch& other) : CopyableComponent(other) {}

    void Inject(ioc::Injector& in) override;
    const engine::MessageTable* Messages() const override;

    void OpenBoxFinish();
    void UnlockGiftBoxAnimFinish();
    void PlayFXSoundInAnimation();
};

}  // namespace Zintar
