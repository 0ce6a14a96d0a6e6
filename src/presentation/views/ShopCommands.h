#pragma once
// The two commands that open a shop popup through the popup manager: the
// example shop (run by the example shop button's request) and the game's shop.
#include <memory>

#include "platform/ioc/Command.h"
#include "platform/ioc/InjectionBinder.h"
#include "contracts/presentation/IModalityManager.h"

namespace Zintar {

class ExampleShopButtonCommand final : public ioc::Command {
public:
    static constexpr const char* PopupPath = "GamePopups/ExampleShopModal";

    std::shared_ptr<IModalityManager> modalityManager;

    void Inject(ioc::Injector& in);
    void Execute() override;
};

class OpenShopCommand final : public ioc::Command {
public:
    static constexpr const char* PopupPath = "GamePopups/ShopModal";

    std::shared_ptr<IModalityManager> modalityManager;

    void Inject(ioc::Injector& in);
    void Execute() override;
};

}  // namespace Zintar
