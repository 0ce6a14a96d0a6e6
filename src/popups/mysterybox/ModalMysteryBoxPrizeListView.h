#pragma once
// The list of what a mystery box of one reward schedule can hold: rare,
// special and common prizes in three panels, and the jackpot. It reads only
// configuration and grants nothing; its close and back buttons play the out
// animation, whose end closes it.
//
// Rules: an entry is listed when its item (rare, special) or collectible
// (common) is marked "visibleInPrizeList" true, in the panel its "rarity"
// names; an entry with two such elements is listed twice. A panel keeps its
// template row "item" and copies it for every further prize; an empty list
// leaves the template row as it was. A "rarity" that names no kind, or a
// "visibleInPrizeList" that is neither true nor false, stops the sorting
// (logged); what was sorted until then is shown.
#include <memory>
#include <string>
#include <vector>

#include "contracts/popups/RewardPopupSignals.h"
#include "economy/catalogue/CollectibleConfigModel.h"
#include "economy/catalogue/ItemConfigModel.h"
#include "economy/rewardservice/RewardService.h"
#include "platform/engine/Animator.h"
#include "platform/engine/Image.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Sprite.h"
#include "platform/engine/Text.h"
#include "presentation/modals/BaseModalView.h"

namespace Zintar {

// A rare prize row: a currency or token icon, a description and "x" + amount.
class MysteryRareItem : public engine::CopyableComponent<MysteryRareItem> {
public:
    engine::Ref<engine::Image> iconImage;
    engine::Ref<engine::Text> discText, amountText;
    std::shared_ptr<engine::Sprite> hardCurrencyImage, softCurrencyImage, tokenImage;

    MysteryRareItem() = default;
    MysteryRareItem(const MysteryRareItem& other) = default;
    void RemapReferences(const engine::CloneMap& map) override;

    void SetImageIcon(const std::string& name);
    virtual void SetAmountPrice(const std::string& text);
    void SetDescriptionText(const std::string& text);
};

// A special prize row: as a rare one, the amount without "x".
class MysterySpecialItem final : public engine::CopyableComponent<MysterySpecialItem, MysteryRareItem> {
public:
    MysterySpecialItem() = default;
    MysterySpecialItem(const MysterySpecialItem& other) = default;
    void SetAmountPrice(const std::string& text) override;
};

// A common prize row: the sprite of its list with the given name, else the fallback.
class MysteryCommonItem final : public engine::CopyableComponent<MysteryCommonItem> {
public:
    engine::Ref<engine::Image> iconImage;
    std::vector<std::shared_ptr<engine::Sprite>> spriteListRewards;
    std::shared_ptr<engine::Sprite> tempS;

    MysteryCommonItem() = default;
    MysteryCommonItem(const MysteryCommonItem& other) = default;
    void RemapReferences(const engine::CloneMap& map) override { map.Remap(iconImage); }
    void SetImageIcon(const std::string& name);
};

class ModalMysteryBoxPrizeListView final : public engine::CopyableComponent<ModalMysteryBoxPrizeListView, BaseModalView> {
public:
    enum class PrizeType { NONE = 0, RARE = 1, SPECIAL = 2, COMMON = 3 };

    std::string MysteryBoxConfigID = "MysteryBoxNormal";
    std::vector<RewardItemConfigData> listAllRewarsInBox;
    std::vector<std::string> listOfRareItems, listOfSpecialItems, listOfCommonItems;

    engine::Ref<engine::SceneObject> rarePanel, specialPanel, commonPanel;
    engine::Ref<engine::Text> jackPotPrize;
    engine::Ref<engine::Animator> animator;

    std::shared_ptr<RewardService> rewardService;
    std::shared_ptr<ItemConfigModel> itemConfigModel;
    std::shared_ptr<CollectibleConfigModel> collectibleConfigModel;
    std::shared_ptr<ModalMysteryBoxPrizeListStarted> modalMysteryBoxPrizeListStarted;
    std::shared_ptr<ModalMysteryBoxPrizeListOutFinished> modalMysteryBoxPrizeListOutFinished;

    ModalMysteryBoxPrizeListView() = default;
    ModalMysteryBoxPrizeListView(const ModalMysteryBoxPrizeListView& other)
        : CopyableComponent(other),
          rarePanel(other.rarePanel),
          specialPanel(other.specialPanel),
          commonPanel(other.commonPanel),
          jackPotPrize(other.jackPotPrize),
          animator(other.animator) {}

    void Inject(ioc::Injector& in) override;
    void RemapReferences(const engine::CloneMap& map) override;
    const engine::MessageTable* Messages() const override;

    void OnMysteryBoxPrizeStarted(std::string configID);
    void OnCloseButtomCliced();
    bool HandleBackButtonPress() override;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void AddListeners() override;
    void RemoveListeners() override;

private:
    // False when the sorting had to stop.
    bool GetAndSortRewards();
    void AddItemsInPanel(engine::SceneObject* panel, const std::vector<std::string>& ids);
    void SetItem(engine::SceneObject& row, const std::string& panelName, const std::string& id);
    void OnOutFinished();
    void Subscribe();
    void Unsubscribe();
    bool subscribed_ = false;
};

}  // namespace Zintar
