#include "popups/mysterybox/MysteryBoxComponentTypes.h"

#include "levelflow/scene/LevelUIAnimEvents.h"
#include "platform/engine/ResourceFiles.h"
#include "popups/frame/FrameComponentTypes.h"
#include "popups/mysterybox/ModalMysteryBoxRewardView.h"

namespace Zintar {

void MysteryBoxComponentTypes::Register() {
    using M = ModalMysteryBoxRewardView;
    PopupLinks<M>()
        .Ref("firstSreen", &M::firstSreen)
        .Ref("secondSreen", &M::secondSreen)
        .Ref("rewardIconHolder", &M::rewardIconHolder)
        .Ref("normalBox", &M::normalBox)
        .Ref("premiumBox", &M::premiumBox)
        .Ref("prizeAmount", &M::prizeAmount)
        .Ref("needMoreCollectablesTxt", &M::needMoreCollectablesTxt)
        .List("fadeInItems", &M::fadeInItems)
        .Ref("rewardShowOff", &M::rewardShowOff)
        .Ref("animator", &M::animator)
        .Ref("displayTap", &M::displayTap)
        .Register("ModalMysteryBoxRewardView");
    engine::ComponentTypes::Register<MysteryBoxAnimatorDispatch>("MysteryBoxAnimatorDispatch");
    engine::ComponentTypes::Register<LevelUIAnimEvents>("LevelUIAnimEvents");
}

}  // namespace Zintar
