#pragma once
// The kernel's local-notification service: notifications scheduled with a
// title, body, image and time. No implementation of this build posts to the
// device; what is scheduled stays in a pending list.
#include <memory>
#include <string>
#include <vector>

#include "core/services/IService.h"
#include "foundation/tree/DateTime.h"

namespace Zintar {

// The name is spelled so.
class ILocalGameNotifiation {
public:
    virtual ~ILocalGameNotifiation() = default;
    virtual const std::string& Title() const = 0;
    virtual const std::string& Body() const = 0;
    virtual const std::string& Image() const = 0;
    virtual const Data::DateTime& Time() const = 0;
};

class LocalGameNotification final : public ILocalGameNotifiation {
public:
    LocalGameNotification(std::string title, std::string body, std::string image, Data::DateTime time)
        : body_(std::move(body)), title_(std::move(title)), image_(std::move(image)), time_(time) {}
    const std::string& Title() const override { return title_; }
    const std::string& Body() const override { return body_; }
    const std::string& Image() const override { return image_; }
    const Data::DateTime& Time() const override { return time_; }

private:
    std::string body_;
    std::string title_;
    std::string image_;
    Data::DateTime time_;
};

class ILocalNotificationServices : public virtual IService {
public:
    virtual std::shared_ptr<ILocalGameNotifiation> Schedule(const std::string& title, const std::string& body,
                                                            const std::string& image, const Data::DateTime& time) = 0;
    // Every scheduled notification, in scheduling order.
    virtual std::vector<std::shared_ptr<ILocalGameNotifiation>> Pending() const = 0;
};

}  // namespace Zintar
