#pragma once
// The kernel's own local-notification service: always ready; it keeps what
// is scheduled in its pending list (which only grows) and posts nothing.
#include "core/services/NullService.h"
#include "contracts/vexa/ILocalNotificationServices.h"

namespace Zintar {

class NullNotifications final : public NullService, public ILocalNotificationServices {
public:
    std::shared_ptr<ILocalGameNotifiation> Schedule(const std::string& title, const std::string& body,
                                                    const std::string& image, const Data::DateTime& time) override {
        auto notification = std::make_shared<LocalGameNotification>(title, body, image, time);
        pending_.push_back(notification);
        return notification;
    }
    std::vector<std::shared_ptr<ILocalGameNotifiation>> Pending() const override {
        return {pending_.begin(), pending_.end()};
    }

private:
    std::vector<std::shared_ptr<LocalGameNotification>> pending_;
};

}  // namespace Zintar
