#pragma once
// Notifications where no platform service is configured: each call is only
// written to the engine log; the enabled flag lives in memory (on at first).
#include "contracts/vexa/INotificationService.h"

namespace Zintar {

class NullNotificationService final : public INotificationService {
public:
    static constexpr bool IS_INITIALIZED = true;

    bool IsInitialised() const override { return IS_INITIALIZED; }
    // Writes "Init Notification Service" to the engine log and answers true:
    // there is nothing to prepare.
    bool Initialize() override;
    void PostNotification(const std::string& title, const std::string& text, int id,
                          const std::string& notificationProfile) override;
    void ScheduleNotification(const Data::DateTime& triggerDateTime, const std::string& title, const std::string& text,
                              int id, const std::string& notificationProfile) override;
    void ScheduleNotificationRepeating(const Data::DateTime& firstTriggerDateTime, int intervalSeconds,
                                       const std::string& title, const std::string& text, int id,
                                       const std::string& notificationProfile) override;
    bool NotificationsEnabled() override { return notificationsEnabled; }
    void SetNotificationsEnabled(bool enabled) override { notificationsEnabled = enabled; }
    void CancelNotification(int id) override;
    void HideNotification(int id) override;
    void CancelAllNotifications() override;
    void HideAllNotifications() override;
    int GetBadge() override { return 0; }
    void SetBadge(int) override {}

    bool notificationsEnabled = true;
};

}  // namespace Zintar
