#pragma once
// The framework's rate-us command: opens the framework rate-us popup
// ("GamePopups/RateUsModal", masked, overriding, not stacking) when the
// rate-us service says it is time. No signal is bound to it in the game.
#include <memory>

#include "contracts/popups/IRateUsService.h"
#include "contracts/presentation/IModalityManager.h"
#include "platform/engine/Logger.h"
#include "platform/ioc/Command.h"
#include "platform/ioc/InjectionBinder.h"

namespace Zintar {

class ShowRateUsCommand final : public ioc::Command {
public:
    static constexpr const char* Tag = "ShowRateUsCommand";

    std::shared_ptr<IRateUsService> rateUsService;
    std::shared_ptr<IModalityManager> modalityManager;
    std::shared_ptr<engine::ILogger> logger;

    void Inject(ioc::Injector& in);
    void Execute() override;
};

}  // namespace Zintar
