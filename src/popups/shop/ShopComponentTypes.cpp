/*
 * Registers the shop popup, its rows and the tutorial hand's pulse as component types under string
 * names, so that templates can build them. For the popup and the rows, each entry pairs a name
 * with a member pointer, through which the scene part a template links under that name reaches the
 * field. The pulse type holds no links and reads plain numbers instead.
 */
#include "popups/shop/ShopComponentTypes.h"

#include <memory>

#include "foundation/scene/Pulsar.h"
#include "popups/frame/FrameComponentTypes.h"
#include "popups/shop/ModalPopupShop.h"
#include "popups/shop/ShopListItem.h"

namespace Zintar {

void ShopComponentTypes::Register() {
    using S = ModalPopupShop;
    // The names are the contract with the popup's resource: a name changed here must change there
    // too, or the link no longer reaches its field.
    PopupLinks<S>()
        .Ref("scrollList", &S::scrollList)
        .Ref("contentUpgrades", &S::contentUpgrades)
        .Ref("contentUpgradesSingleUse", &S::contentUpgradesSingleUse)
        .Ref("contentUpgradesPowerups", &S::contentUpgradesPowerups)
        .Ref("contentFreeStuff", &S::contentFreeStuff)
        .Ref("contentStore", &S::contentStore)
        .Ref("upgradesButton", &S::upgradesButton)
        .Ref("freeStuffButton", &S::freeStuffButton)
        .Ref("storeButton", &S::storeButton)
        .Ref("upgradesPressed", &S::upgradesPressed)
        .Ref("freeStuffPressed", &S::freeStuffPressed)
        .Ref("storePressed", &S::storePressed)
        .Ref("closeButton", &S::closeButton)
        .Ref("softCurrencyText", &S::softCurrencyText)
        .Ref("contactingStoreOverlay", &S::contactingStoreOverlay)
        .Ref("tutorialHand", &S::tutorialHand)
        .Ref("tutorialHandPosHolder", &S::tutorialHandPosHolder)
        .Register("ModalPopupShop");

    // The parts every shipped row carries (the prizes button shows on a mystery
    // box's row only); the rest (badges, bundle pictures, second price, free
    // text, social button, shake) are optional to the shop and stay empty.
    using L = ShopListItem;
    // The two star entries use List because their fields are vectors, so the number of stars comes
    // from the template; the other entries fill a single reference.
    PopupLinks<L>()
        .Ref("title", &L::title)
        .Ref("description", &L::description)
        .Ref("priceLabel", &L::priceLabel)
        .Ref("priceIconHolder", &L::priceIconHolder)
        .Ref("buyButton", &L::buyButton)
        .Ref("buyButtonImage", &L::buyButtonImage)
        .Ref("notAvailableLabel", &L::notAvailableLabel)
        .Ref("quantityLabel", &L::quantityLabel)
        .Ref("statusLabel", &L::statusLabel)
        .Ref("onCheckmark", &L::onCheckmark)
        .Ref("showPrizesButton", &L::showPrizesButton)
        .List("emptyUpgradeStars", &L::emptyUpgradeStars)
        .List("fullUpgradeStars", &L::fullUpgradeStars)
        .Register("ShopListItem");

    // A factory, run for each component built, so every hand gets its own Pulsar. A limit left out
    // of the settings keeps the value Pulsar constructs with.
    engine::ComponentTypes::Register("Pulsar", [](const engine::ComponentSettings& s) {
        auto pulsar = std::make_shared<Pulsar>();
        s.Read("scaleDownLimit", pulsar->scaleDownLimit);
        s.Read("scaleUpLimit", pulsar->scaleUpLimit);
        return pulsar;
    });
}

}  // namespace Zintar
