#include "popups/dailyreward/DailyRewardComponentTypes.h"

#include "economy/dailyreward/DailyRewardManager.h"
#include "economy/dailyreward/DailyRewardTicket.h"
#include "popups/dailyreward/ModalPopupDailyReward.h"
#include "popups/frame/FrameComponentTypes.h"

namespace Zintar {

void DailyRewardComponentTypes::Register() {
    // A ticket finds its parts itself, as its direct children by name.
    engine::ComponentTypes::Register<DailyRewardTicket>("DailyRewardTicket");
    // The map scene's manager, which opens the popup when the day's reward is due.
    engine::ComponentTypes::Register<DailyRewardManager>("DailyRewardManager");

    using D = ModalPopupDailyReward;
    PopupLinks<D>()
        .List("rewardGrid", &D::rewardGrid)
        .Ref("doubleButton", &D::doubleButton)
        .Ref("collectButton", &D::collectButton)
        .Ref("okButton", &D::okButton)
        .Ref("animator", &D::animator)
        .Register("ModalPopupDailyReward");
}

}  // namespace Zintar
