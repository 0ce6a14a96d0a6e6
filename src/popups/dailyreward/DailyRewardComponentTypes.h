#pragma once
// The daily-reward popup's component types for templates:
// "ModalPopupDailyReward" (its tickets, in day order, its three buttons and
// its animator, linked by path) and "DailyRewardTicket" (no settings: a
// ticket's layers, icons, price text and marks are its direct children by
// name). Registering twice replaces the factories with the same ones.
namespace Zintar {

class DailyRewardComponentTypes {
public:
    static void Register();
};

}  // namespace Zintar
