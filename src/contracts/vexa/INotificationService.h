#pragma once
// Platform notifications as an injected service (the start-up initialises it
// before billing): post, schedule, repeat, cancel, hide, badge, enabled flag.
#include <string>

#include "foundation/tree/DateTime.h"

namespace Zintar {

class INotificationService {
public:
    virtual ~INotificationService() = default;
    virtual bool IsInitialised() const = 0;
    // True when the notifications are ready for use.
    virtual bool Initialize() = 0;
    virtual void PostNotification(const std::string& title, const std::string& text, int id,
                                  const std::string& notificationProfile) = 0;
    virtual void ScheduleNotification(const Data::DateTime& triggerDateTime, const std::string& title,
                                      const std::string& text, int id, const std::string& notificationProfile) = 0;
    virtual void ScheduleNotificationRepeating(const Data::DateTime& firstTriggerDateTime, int intervalSeconds,
                                               const std::string& title, const std::string& text, int id,
                                               const std::string& notificationProfile) = 0;
    virtual bool NotificationsEnabled() = 0;
    virtual void SetNotificationsEnabled(bool enabled) = 0;
    virtual void CancelNotification(int id) = 0;
    virtual void HideNotification(int id) = 0;
    virtual void CancelAllNotifications() = 0;
    virtual void HideAllNotifications() = 0;
    virtual int GetBadge() = 0;
    virtual void SetBadge(int badgeNumber) = 0;
};

}  // namespace Zintar
