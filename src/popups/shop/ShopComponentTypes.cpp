#include "popups/shop/ShopComponentTypes.h"

#include <memory>

#include "foundation/scene/Pulsar.h"
#include "popups/frame/FrameComponentTypes.h"
#include "popups/shop/ModalPopupShop.h"

namespace Zintar {

void ShopComponentTypes::Register() {
    using S = ModalPopupShop;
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

    engine::ComponentTypes::Register("Pulsar", [](const engine::ComponentSettings& s) {
        auto pulsar = std::make_shared<Pulsar>();
        s.Read("scaleDownLimit", pulsar->scaleDownLimit);
        s.Read("scaleUpLimit", pulsar->scaleUpLimit);
        return pulsar;
    });
}

}  // namespace Zintar
