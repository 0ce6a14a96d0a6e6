#pragma once
// The social-connect prompt: shows the one-time connect reward and starts the
// social login; a successful login grants the reward (once: the marker
// "FbConnect" records it) and plays the out animation, whose end records the
// prompt's level index as offered and closes the view.
//
// Rules:
// - Started to invite (showFbprompt) while "FbConnect" is owned and in use,
//   and not to show the rewards as received: it closes at once.
// - Started to show the rewards as received: "Facebook Rewards", every check
//   mark, no connect button.
// - The reward amounts and costume pictures are filled on the first opening
//   of the instance; panels, texts and marks at every opening.
// - Offline, or logged in and verified, the connect button does nothing.
// - A plain view: it does not answer the back button.
#include <memory>
#include <string>
#include <vector>

#include "contracts/popups/MenuPopupSignals.h"
#include "contracts/social/ISocialNetworkService.h"
#include "contracts/social/SocialNetworkSignals.h"
#include "economy/catalogue/ItemConfigModel.h"
#include "economy/general/GeneralServices.h"
#include "economy/items/ItemServices.h"
#include "economy/levels/MapStateModel.h"
#include "economy/rewards/RewardConfigModel.h"
#include "economy/state/InventoryStateModel.h"
#include "kernel/ioc/GameView.h"
#include "platform/engine/Animator.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Text.h"
#include "presentation/sound/SoundManager.h"
#include "server/reachability/NetworkCheck.h"

namespace Zintar {

class ModalPopupPrompt final : public engine::CopyableComponent<ModalPopupPrompt, GameView> {
public:
    static constexpr const char* ReceivedDescription = "Facebook Rewards";

    engine::Ref<engine::SceneObject> faceBookGift;
    engine::Ref<engine::SceneObject> sale;
    engine::Ref<engine::Text> rewardSoftCurrencyNumberText;
    engine::Ref<engine::Text> rewardHardCurrencyNumberText;
    engine::Ref<engine::Text> rewardTokenNumberText;
    engine::Ref<engine::SceneObject> rewardTokenImgHolder;
    engine::Ref<engine::SceneObject> rewardUnlockItemImageHolder;
    engine::Ref<engine::SceneObject> rewardUnlockItemImageHolder2;
    engine::Ref<engine::Text> rewardUnlockItemText;
    engine::Ref<engine::Text> bottomDescription;
    engine::Ref<engine::SceneObject> fbButton;
    std::vector<engine::Ref<engine::SceneObject>> checkMarks;
    engine::Ref<engine::Animator> animator;

    std::shared_ptr<GeneralServices> generalServices;
    std::shared_ptr<ISocialNetworkService> socialNetwork;
    std::shared_ptr<InventoryStateModel> inventoryStateModel;
    std::shared_ptr<ItemConfigModel> itemConfigModel;
    std::shared_ptr<RewardItemConfigModel> rewardItemConfigModel;
    std::shared_ptr<ItemServices> itemServices;
    std::shared_ptr<MapStateModel> mapStateModel;
    std::shared_ptr<NetworkCheck> networkCheck;
    std::shared_ptr<SoundManager> soundManager;
    std::shared_ptr<PromptModalStarted> promptModalStarted;
    std::shared_ptr<PromptAnimationOutFinished> promptAnimationOutFinished;
    std::shared_ptr<SocialNetworkLoginCompletedSignal> socialNetworkLoginCompletedSignal;

    ModalPopupPrompt() = default;
    ModalPopupPrompt(const ModalPopupPrompt& other);

    void Inject(ioc::Injector& in) override;
    void RemapReferences(const engine::CloneMap& map) override;
    const engine::MessageTable* Messages() const override;

    void OnPromptPopUpStarted(bool showFbprompt, bool fbRewardsAlreadyReceived);
    void OnFacebookButtonClick();
    void OnCloseButtonClick();
    void OnLogin(bool success, std::string message);
    void OnPromptAnimationFinished();
    void ShowFacebookGiftPanel();
    void ShowSalePanel();
    void OffAllPanels();
    bool IsLoggedInAndVerified() const;

    // "x" and the amount, at least two digits (5 -> "x05", 150 -> "x150").
    static std::string Amount(int amount);

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroyed() override;

private:
    void FillRewards();
    void CloseView();
    bool started_ = false, out_ = false, login_ = false, filled_ = false;
};

}  // namespace Zintar
