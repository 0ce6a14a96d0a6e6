#pragma once
// One row of the shop: the parts a row template carries (texts, price, buy
// and claimed buttons, badges, bundle parts, upgrade stars) and what the row
// shows (one item of a group, or the whole group for a bundle row, whose
// item is then null). The shop fills the parts; a part the template lacks is
// left alone. A row that can show the call-to-action mark has a child named
// "CallToActionMark".
#include <memory>
#include <vector>

#include "economy/catalogue/ItemConfigData.h"
#include "economy/groups/ItemGroupConfigData.h"
#include "platform/engine/Animator.h"
#include "platform/engine/Button.h"
#include "platform/engine/Component.h"
#include "platform/engine/Image.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Text.h"

namespace Zintar {

class ShopListItem final : public engine::CopyableComponent<ShopListItem> {
public:
    std::shared_ptr<ItemConfigData> itemConfigData;
    std::shared_ptr<ItemGroupConfigData> itemGroupConfigData;

    engine::Ref<engine::Text> title, description;
    engine::Ref<engine::SceneObject> imageHolder;
    engine::Ref<engine::Text> priceLabel, priceLabelAdditional, priceLabelPrefix, freeText;
    engine::Ref<engine::Image> priceIconHolder;
    engine::Ref<engine::Button> buyButton, claimedButton, FbConnectButton, showPrizesButton;
    engine::Ref<engine::SceneObject> buyButtonImage, notAvailableLabel;
    engine::Ref<engine::Text> quantityLabel, statusLabel;
    engine::Ref<engine::SceneObject> onCheckmark;
    engine::Ref<engine::SceneObject> marker, markerPopular, markerBest, doubleMark;
    engine::Ref<engine::Text> markerText;
    engine::Ref<engine::SceneObject> packPart;
    std::vector<engine::Ref<engine::SceneObject>> packImageHolders;
    std::vector<engine::Ref<engine::Text>> packQuantityTexts;
    std::vector<int> packQuantity;
    std::vector<engine::Ref<engine::SceneObject>> emptyUpgradeStars, fullUpgradeStars;
    engine::Ref<engine::Animator> shakeAnimator;

    ShopListItem() = default;
    ShopListItem(const ShopListItem& other) = default;

    void RemapReferences(const engine::CloneMap& map) override;
};

}  // namespace Zintar
