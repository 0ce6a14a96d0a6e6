#pragma once
// A local-notification provider that can be placed among the kernel's
// service providers: it answers over an inner NullNotifications, so what is
// scheduled is kept pending and nothing is posted; it is ready at once.
#include "contracts/vexa/NullNotifications.h"
#include "platform/engine/Component.h"

namespace Zintar {

class EngineNotifications final : public engine::Component, public ILocalNotificationServices {
public:
    std::shared_ptr<ILocalGameNotifiation> Schedule(const std::string& title, const std::string& body,
                                                    const std::string& image, const Data::DateTime& time) override {
        return null_.Schedule(title, body, image, time);
    }
    std::vector<std::shared_ptr<ILocalGameNotifiation>> Pending() const override { return null_.Pending(); }
    std::shared_ptr<ITask> GetInitializer(IServiceResolver& resolver) override { return null_.GetInitializer(resolver); }

private:
    NullNotifications null_;
};

}  // namespace Zintar
