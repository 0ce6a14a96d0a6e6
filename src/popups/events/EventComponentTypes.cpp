#include "popups/events/EventComponentTypes.h"

#include "data/records/EventLeaderboardItem.h"
#include "platform/engine/Image.h"
#include "popups/events/EventNoticePopups.h"
#include "popups/events/ModalPopupCurrentEvent.h"
#include "popups/events/ModalPopupEnterEventName.h"
#include "popups/events/ModalPopupEventLeaderboard.h"
#include "popups/frame/FrameComponentTypes.h"

namespace Zintar {

namespace {

template <class N>
void RegisterNotice(const char* name) {
    PopupLinks<N>().Ref("animator", &N::animator).Register(name);
}

}  // namespace

void EventComponentTypes::Register() {
    using C = ModalPopupCurrentEvent;
    PopupLinks<C>()
        .Ref("bannerImage", &C::bannerImage)
        .Ref("eventCounter", &C::eventCounter)
        .Ref("nextGoalText", &C::nextGoalText)
        .Ref("nextGoalPointsNumberText", &C::nextGoalPointsNumberText)
        .Ref("pointsBubble", &C::pointsBubble)
        .List("barArrows", &C::barArrows)
        .List("objectiveWonGfx", &C::objectiveWonGfx)
        .List("prizeIcon", &C::prizeIcon)
        .List("pointsGoalTextNotWon", &C::pointsGoalTextNotWon)
        .List("pointsGoalTextWon", &C::pointsGoalTextWon)
        .List("prizeTextNotWon", &C::prizeTextNotWon)
        .List("prizeTextWon", &C::prizeTextWon)
        .Ref("winnersPrizeText", &C::winnersPrizeText)
        .Ref("prizesYourRank", &C::prizesYourRank)
        .Ref("winnersPrizeImage", &C::winnersPrizeImage)
        .List("topPlaceTiersText", &C::topPlaceTiersText)
        .List("tierRewardsText", &C::tierRewardsText)
        .List("tierRewardsImage", &C::tierRewardsImage)
        .Ref("softCurrencyImage", &C::softCurrencyImage)
        .Ref("mysteryBoxImage", &C::mysteryBoxImage)
        .Ref("summonDuskoImage", &C::summonDuskoImage)
        .Ref("winnerCoinsImage", &C::winnerCoinsImage)
        .Register("ModalPopupCurrentEvent");

    using L = ModalPopupEventLeaderboard;
    PopupLinks<L>().Ref("parent", &L::parent).Ref("rowTemplate", &L::rowTemplate).Register("ModalPopupEventLeaderboard");

    using I = EventLeaderboardItem;
    PopupLinks<I>()
        .RefAs<engine::Image>("background", &I::background)
        .RefAs<engine::Text>("rank", &I::rank)
        .RefAs<engine::Text>("name", &I::name)
        .RefAs<engine::Text>("score", &I::score)
        .RefAs<engine::Image>("avatar", &I::avatar)
        .Register("EventLeaderboardItem");

    using E = ModalPopupEnterEventName;
    PopupLinks<E>().Ref("animator", &E::animator).Ref("inputField", &E::inputField).Register("ModalPopupEnterEventName");

    RegisterNotice<ModalPopupEventAvailableEvents>("ModalPopupEventAvailableEvents");
    RegisterNotice<ModalPopupEventNoEvents>("ModalPopupEventNoEvents");
    RegisterNotice<ModalPopupEventNotConnected>("ModalPopupEventNotConnected");
}

}  // namespace Zintar
