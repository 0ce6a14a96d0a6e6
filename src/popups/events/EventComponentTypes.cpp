/*
 * Registers the factories that let templates create the event popups, the leaderboard row and two
 * event views by type name. The popups and the row declare their fields through PopupLinks, which
 * ties each setting name to a member. The two views instead pair a factory with a function that
 * fills their pointers through Linked, reading a path from the settings and searching the object
 * found there. The type and setting names are the contract with the templates, so renaming one
 * here breaks the templates that use it.
 */
#include "popups/events/EventComponentTypes.h"

#include "data/records/EventLeaderboardItem.h"
#include "platform/engine/Image.h"
#include "popups/events/EventNoticePopups.h"
#include "popups/events/ModalPopupCurrentEvent.h"
#include "popups/events/ModalPopupEnterEventName.h"
#include "popups/events/ModalPopupEventLeaderboard.h"
#include "popups/frame/FrameComponentTypes.h"
#include "platform/engine/Debug.h"
#include "platform/engine/RawImage.h"
#include "platform/engine/Text.h"
#include "social/eventviews/EventAvailableView.h"
#include "social/eventviews/EventRequestExtendedView.h"

namespace Zintar {

namespace {

// Works for a type whose animator member is accessible, which the notices inherit from their
// common base. A notice with further links needs its own PopupLinks chain.
template <class N>
void RegisterNotice(const char* name) {
    PopupLinks<N>().Ref("animator", &N::animator).Register(name);
}

// The component of type C on the object at `path` below the view's object (its own object for ""),
// read from the setting `key`; null, and logged, when the setting names nothing of that type.
template <class C>
C* Linked(engine::Component& view, const engine::ComponentSettings& s, const char* key) {
    std::string path;
    // A setting that is left out is not an error: the pointer stays null and nothing is logged.
    // Only a path that is given but leads to no match is reported.
    if (!s.Read(key, path)) return nullptr;
    engine::Transform* at = path.empty() ? &view.transform() : view.transform().Find(path);
    // Goes through all components and casts each one, so C can be an interface such as
    // IEventButtonDisplay as well as a concrete component class. The first match wins. A path that
    // finds no object gives an empty list and falls through to the error below.
    for (auto* component : at ? at->sceneObject().GetComponents<engine::Component>() : std::vector<engine::Component*>{})
        if (auto* typed = dynamic_cast<C*>(component)) return typed;
    engine::Debug::LogError(view.TypeName() + ": \"" + key + "\" names nothing of its type at \"" + path + "\"");
    return nullptr;
}

}  // namespace

void EventComponentTypes::Register() {
    engine::ComponentTypes::Register(
        "EventRequestExtendedView", [](const engine::ComponentSettings&) { return std::make_shared<EventRequestExtendedView>(); },
        [](engine::Component& component, const engine::ComponentSettings& s) {
            // The cast relies on the factory registered beside it, which creates exactly this
            // type; the two must be changed together.
            auto& view = static_cast<EventRequestExtendedView&>(component);
            view.timerText = Linked<engine::Text>(view, s, "timerText");
            view.mapTutorial = Linked<IEventButtonDisplay>(view, s, "mapTutorial");
        });
    engine::ComponentTypes::Register(
        "EventAvailableExtendedView",
        [](const engine::ComponentSettings&) { return std::make_shared<EventAvailableExtendedView>(); },
        [](engine::Component& component, const engine::ComponentSettings& s) {
            // As above, the cast must match the factory's type. Each of the three links is looked
            // up on its own, so one that fails leaves the others set.
            auto& view = static_cast<EventAvailableExtendedView&>(component);
            view.bannerImage = Linked<engine::RawImage>(view, s, "bannerImage");
            view.prizeImage = Linked<engine::RawImage>(view, s, "prizeImage");
            view.eventCounter = Linked<engine::Text>(view, s, "eventCounter");
        });

    using C = ModalPopupCurrentEvent;
    // The lists from "barArrows" to "prizeTextWon" are read with one shared index, so position k
    // in each must belong to the same goal. The three tier lists are matched to each other in the
    // same way.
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
    // RefAs is told outright which component type to link, Image for the two pictures and Text for
    // the three labels.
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
