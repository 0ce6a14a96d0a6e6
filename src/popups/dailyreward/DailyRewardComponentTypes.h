#pragma once
// The daily-reward popup's component types for templates:
// "ModalPopupDailyReward" (its tickets, in day order, its three buttons and
// its animator, linked by path) and "DailyRewardTicket" (no settings: a
// ticket's layers, icons, price text and marks are its direct children by
// name), and "DailyRewardManager" (no settings), the map scene's view that
// opens the popup by itself when the day's reward is due. Registering twice
// replaces the factories with the same ones.
namespace Zintar {

class DailyRewardComponentTypes {
public:
    static void Register();
};

}  // namespace Zintar
