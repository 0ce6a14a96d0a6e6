#pragma once
// Opens the framework's settings popup in front of whatever is current.
#include <memory>

#include "platform/ioc/Command.h"
#include "platform/ioc/InjectionBinder.h"
#include "contracts/presentation/IModalityManager.h"

namespace Zintar {

class OpenSettingCommand final : public ioc::Command {
public:
    static constexpr const char* SettingsModalPath = "GamePopups/SettingsModal";

    std::shared_ptr<IModalityManager> modalityManager;

    void Inject(ioc::Injector& in);
    void Execute() override;
};

}  // namespace Zintar
