#pragma once
// The event popups' component types for templates, their parts linked by
// path: "ModalPopupCurrentEvent" (banner, counters, the six goal slots'
// arrows, marks, prizes and texts, the rank tiers and the prize pictures),
// "ModalPopupEventLeaderboard" (the scrolled content and the row it copies),
// "EventLeaderboardItem" (a row's background, rank, name, score and avatar),
// "ModalPopupEnterEventName" (animator, name field) and the three notices
// "ModalPopupEventAvailableEvents", "ModalPopupEventNoEvents",
// "ModalPopupEventNotConnected" (their animator). Registering twice replaces
// the factories with the same ones.
namespace Zintar {

class EventComponentTypes {
public:
    static void Register();
};

}  // namespace Zintar
