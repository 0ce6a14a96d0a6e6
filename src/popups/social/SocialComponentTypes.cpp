/*
 * Ties the link names used in template data to the ModalPopupPrompt members that receive the
 * linked objects, then registers the component under its type name.
 */
#include "popups/social/SocialComponentTypes.h"

#include "popups/frame/FrameComponentTypes.h"
#include "popups/social/ModalPopupPrompt.h"

namespace Zintar {

void SocialComponentTypes::Register() {
    using P = ModalPopupPrompt;
    // The strings are the contract with the templates: a member can be renamed freely, but a
    // changed string no longer matches existing data.
    PopupLinks<P>()
        .Ref("faceBookGift", &P::faceBookGift)
        .Ref("sale", &P::sale)
        .Ref("rewardSoftCurrencyNumberText", &P::rewardSoftCurrencyNumberText)
        .Ref("rewardHardCurrencyNumberText", &P::rewardHardCurrencyNumberText)
        .Ref("rewardTokenNumberText", &P::rewardTokenNumberText)
        .Ref("rewardTokenImgHolder", &P::rewardTokenImgHolder)
        .Ref("rewardUnlockItemImageHolder", &P::rewardUnlockItemImageHolder)
        .Ref("rewardUnlockItemImageHolder2", &P::rewardUnlockItemImageHolder2)
        .Ref("rewardUnlockItemText", &P::rewardUnlockItemText)
        .Ref("bottomDescription", &P::bottomDescription)
        .Ref("fbButton", &P::fbButton)
        .List("checkMarks", &P::checkMarks)
        .Ref("animator", &P::animator)
        .Register("ModalPopupPrompt");
}

}  // namespace Zintar
