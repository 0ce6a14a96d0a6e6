/*
 * Tells the template system under which names the two unlock popups and their scene parts are
 * known, by listing for each type its keys and the members they fill.
 */
#include "popups/unlock/UnlockComponentTypes.h"

#include "popups/frame/FrameComponentTypes.h"
#include "popups/unlock/ModalPopupUnlockDoor.h"
#include "popups/unlock/ModalUnlockPopup.h"

namespace Zintar {

void UnlockComponentTypes::Register() {
    using U = ModalPopupUnlockDoor;
    // Templates refer to the keys, not to the members, and the two can differ: "_animator" fills
    // animator_. Renaming a member is harmless, renaming a key is not.
    PopupLinks<U>()
        .Ref("LevelName", &U::LevelName)
        .Ref("UnlockCounterText", &U::UnlockCounterText)
        .Ref("PriceText", &U::PriceText)
        .Ref("DescriptionText", &U::DescriptionText)
        .Ref("PlayButton", &U::PlayButton)
        .Ref("TutorialHand", &U::TutorialHand)
        .Ref("doorImageHolder", &U::doorImageHolder)
        .Ref("_animator", &U::animator_)
        .Register("ModalPopupUnlockDoor");

    using G = ModalUnlockPopup;
    // List fills a vector of links where Ref fills one. Each member named here also appears in the
    // popup's copy constructor and RemapReferences.
    PopupLinks<G>()
        .Ref("topTitle", &G::topTitle)
        .Ref("descTitle", &G::descTitle)
        .Ref("description", &G::description)
        .Ref("descriptionGradCap", &G::descriptionGradCap)
        .Ref("tapToContinue", &G::tapToContinue)
        .Ref("bigTap", &G::bigTap)
        .Ref("giftBox", &G::giftBox)
        .Ref("BoxHolder", &G::BoxHolder)
        .Ref("imageHolder", &G::imageHolder)
        .Ref("animatGiftHolderObject", &G::animatGiftHolderObject)
        .Ref("fxOnRewardShow", &G::fxOnRewardShow)
        .Ref("animatGiftHolder", &G::animatGiftHolder)
        .Ref("animatorBox", &G::animatorBox)
        .Ref("animator", &G::animator)
        .List("graduatingCapElements", &G::graduatingCapElements)
        .List("regularElements", &G::regularElements)
        .Register("ModalUnlockPopup");
}

}  // namespace Zintar
