#include "popups/unlock/UnlockComponentTypes.h"

#include "popups/frame/FrameComponentTypes.h"
#include "popups/unlock/ModalPopupUnlockDoor.h"

namespace Zintar {

void UnlockComponentTypes::Register() {
    using U = ModalPopupUnlockDoor;
    PopupLinks<U>()
        .Ref("LevelName", &U::LevelName)
        .Ref("UnlockCounterText", &U::UnlockCounterText)
        .Ref("PriceText", &U::PriceText)
        .Ref("DescriptionText", &U::DescriptionText)
        .Ref("PlayButton", &U::PlayButton)
        .Ref("TutorialHand", &U::TutorialHand)
        .Ref("doorImageHolder", &U::doorImageHolder)
        .Ref("_animator", &U::_animator)
        .Register("ModalPopupUnlockDoor");
}

}  // namespace Zintar
