#pragma once
// The unlock popup of the map: a gift box that unlocks an item group (gift
// mode), or a graduation cap that counts toward the next corridor door (cap
// mode). It presents the reward and grants it when its out animation ends.
//
// Rules:
// - Gift mode: taps within 0.6 s of showing are ignored; the first counted
//   tap opens the box, a counted tap more than 1.6 s later closes; the box's
//   opening clip reveals the group's item. At the close the group is
//   unlocked; a group that is not upgradeable also gives its item (the
//   summon tokens are topped up to 3 instead); a station tap asks for the
//   station's pre-level popup.
// - Cap mode: any tap closes; the close gives the door's caps (inventory and
//   the HARD balance) when the cap item is a HARD currency item.
// - The caps given and the summon tokens topped up are reported as rewards.
// - One pooled instance serves every opening: each start sets the mode and
//   the tap fields anew; each close clears them.
#include <memory>
#include <string>
#include <vector>

#include "analytics/catalogue/DeltaDNAEventsService.h"
#include "contracts/economy/CurrencySignals.h"
#include "contracts/gameplay/TutorialSignals.h"
#include "contracts/levelflow/LevelPopupSignals.h"
#include "contracts/popups/RewardPopupSignals.h"
#include "economy/catalogue/ItemConfigModel.h"
#include "economy/groups/ItemGroupConfigModel.h"
#include "economy/items/ItemServices.h"
#include "economy/levels/MapStateModel.h"
#include "economy/state/CurrencyStateModel.h"
#include "economy/state/InventoryStateModel.h"
#include "foundation/signals/WidgetSignals.h"
#include "map/board/LevelStation.h"
#include "platform/engine/Animator.h"
#include "platform/engine/Image.h"
#include "platform/engine/ParticleSystem.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Text.h"
#include "presentation/modals/BaseModalView.h"
#include "presentation/sound/SoundManager.h"

namespace Zintar {

class ModalUnlockPopup final : public engine::CopyableComponent<ModalUnlockPopup, BaseModalView> {
public:
    enum class UnlockType { NONE = 0, POWERUP_UNLOCK = 1, NEW_GRADUATION_CAP = 2 };

    UnlockType unlockType_ = UnlockType::NONE;
    std::string groupID;
    std::shared_ptr<LevelStation> levelStation;
    bool openPreLevel = false;
    std::shared_ptr<ItemConfigData> unlockDoorConfigData_, dataItemForUnlock, graduatingCapItemConfigData_;
    std::shared_ptr<ItemGroupConfigData> groupDataForUnlock;
    int tapCounter = 0;
    float timestampOnPopup = 0, timestampRewardOpen = -1, waitTimeBeforeShow = 0;
    bool tutorialPowerupIsActive = false;

    engine::Ref<engine::Text> topTitle, descTitle, description, descriptionGradCap, tapToContinue;
    engine::Ref<engine::SceneObject> bigTap, giftBox, BoxHolder, imageHolder, animatGiftHolderObject;
    engine::Ref<engine::ParticleSystem> fxOnRewardShow;
    engine::Ref<engine::Animator> animatGiftHolder, animatorBox, animator;
    std::vector<engine::Ref<engine::SceneObject>> graduatingCapElements, regularElements;

    std::shared_ptr<MapStateModel> mapStateModel;
    std::shared_ptr<ItemConfigModel> itemConfigModel;
    std::shared_ptr<ItemGroupConfigModel> itemGroupConfigModel;
    std::shared_ptr<InventoryStateModel> inventoryStateModel;
    std::shared_ptr<CurrencyStateModel> currencyStateModel;
    std::shared_ptr<ItemServices> itemServices;
    std::shared_ptr<SoundManager> soundManager;  // optional
    std::shared_ptr<DeltaDNAEventsService> deltaDNAEventsService;  // optional
    std::shared_ptr<UnlockPopupModalStarted> unlockPopupModalStarted;
    std::shared_ptr<UnlockPopupAnimationOutFinished> unlockPopupAnimationOutFinished;
    std::shared_ptr<UnlocGiftBoxAnimOpenFinished> unlocGiftBoxAnimOpenFinished;
    std::shared_ptr<PlaySoundInAnimation> playSoundInAnimation;
    std::shared_ptr<TutorialPowerupActivated> tutorialPowerupActivated;
    std::shared_ptr<NewStuffUnlocked> newStuffUnlocked;
    std::shared_ptr<OpenPreLevelPopup> openPreLevelPopup;
    std::shared_ptr<CurrencyStateChanged> currencyStateChanged;

    ModalUnlockPopup() = default;
    ModalUnlockPopup(const ModalUnlockPopup& other);

    void Inject(ioc::Injector& in) override;
    void RemapReferences(const engine::CloneMap& map) override;
    const engine::MessageTable* Messages() const override;

    void OnUnlockPopupModalStarted(bool openPreLevel, std::string groupId, std::shared_ptr<LevelStation> station,
                                   std::string unlockItemId);
    void OnTapHandler();
    bool HandleBackButtonPress() override;

protected:
    void OnStart() override;
    void OnUpdate() override;
    void OnLateUpdate() override;
    void OnDestroyed() override;
    void AddListeners() override;
    void RemoveListeners() override;

private:
    void Prepare();
    void ReportReward(const std::string& rewardName, int amount, const std::string& item, const std::string& type);
    void RevealUnlockedStuff();
    void OnUnlockPopupAnimationOutFinished();
    void OnShakeSound();
    void OnTutorialPowerup(bool active) { tutorialPowerupIsActive = active; }
    std::shared_ptr<ItemConfigData> CalculateQuantityForUnlockItem(const std::string& itemId);
    void PlaySound(bool open);
    void StopShake();
    bool frameListeners_ = false, prepare_ = false, tapToContinueStep_ = false;
};

}  // namespace Zintar
