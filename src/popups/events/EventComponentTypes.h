#pragma once
// The event popups' component types for templates, their parts linked by
// path: "ModalPopupCurrentEvent" (banner, counters, the six goal slots'
// arrows, marks, prizes and texts, the rank tiers and the prize pictures),
// "ModalPopupEventLeaderboard" (the scrolled content and the row it copies),
// "EventLeaderboardItem" (a row's background, rank, name, score and avatar),
// "ModalPopupEnterEventName" (animator, name field) and the three notices
// "ModalPopupEventAvailableEvents", "ModalPopupEventNoEvents",
// "ModalPopupEventNotConnected" (their animator); and the event views that
// sit in the map's scene and the available-event popup:
// "EventRequestExtendedView" (settings "timerText", "mapTutorial": paths below
// its object to a text and to the map's tutorial layer) and
// "EventAvailableExtendedView" ("bannerImage", "prizeImage", "eventCounter";
// each optional). Registering twice replaces
// the factories with the same ones.
namespace Zintar {

class EventComponentTypes {
public:
    static void Register();
};

}  // namespace Zintar
