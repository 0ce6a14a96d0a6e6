#pragma once
// Shows an opened mystery box: the mystery-box reward popup, in front of the
// current popup and over it, with the box's rewards handed to the popup view.
#include <memory>

#include "contracts/economy/MysteryBoxData.h"
#include "platform/engine/Logger.h"
#include "platform/ioc/Command.h"
#include "platform/ioc/InjectionBinder.h"
#include "contracts/presentation/IModalityManager.h"

namespace Zintar {

class ShowMysteryBoxModalCommand final : public ioc::Command {
public:
    static constexpr const char* Tag = "ShowMysteryBoxModalCommand";
    static constexpr const char* PopupPath = "Prefabs/MysteryBox/MysteryBoxRewardView";

    // The signal's payload.
    std::shared_ptr<MysteryBoxData> mysteryBoxData;
    std::shared_ptr<IModalityManager> modalityManager;
    std::shared_ptr<engine::ILogger> logger;

    void Inject(ioc::Injector& in);
    void Execute() override;
};

}  // namespace Zintar
