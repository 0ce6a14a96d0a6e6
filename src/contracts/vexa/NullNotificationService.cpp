/*
 * Answers notification calls with a line in the engine log and keeps no record of them, so
 * posting, scheduling, cancelling and hiding do not affect one another and can come in any order.
 */
#include "contracts/vexa/NullNotificationService.h"

#include "platform/engine/Debug.h"

namespace Zintar {

bool NullNotificationService::Initialize() {
    engine::Debug::Log("Init Notification Service");
    // No step here can fail, so a repeated call logs again and still answers true.
    return true;
}

void NullNotificationService::PostNotification(const std::string&, const std::string&, int, const std::string&) {
    engine::Debug::Log("post Notification");
}

// The trigger time is not looked at: a past time is treated like a future one.
void NullNotificationService::ScheduleNotification(const Data::DateTime&, const std::string&, const std::string&, int,
                                                   const std::string&) {
    engine::Debug::Log("schedule Notification");
}

void NullNotificationService::ScheduleNotificationRepeating(const Data::DateTime&, int, const std::string&,
                                                            const std::string&, int, const std::string&) {
    engine::Debug::Log("schedule repeating Notification");
}

void NullNotificationService::CancelNotification(int id) {
    // Any id is accepted, scheduled before or not; 7 logs "cancel Notification id: 7".
    engine::Debug::Log("cancel Notification id: " + std::to_string(id));
}

void NullNotificationService::HideNotification(int id) {
    engine::Debug::Log("hide Notification id: " + std::to_string(id));
}

void NullNotificationService::CancelAllNotifications() { engine::Debug::Log("cancel all Notifications"); }

void NullNotificationService::HideAllNotifications() { engine::Debug::Log("hide all Notifications"); }

}  // namespace Zintar
