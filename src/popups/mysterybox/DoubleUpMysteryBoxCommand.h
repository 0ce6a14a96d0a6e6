#pragma once
// Grants the rewards of an opened mystery box once more (after a watched
// video), through the one collect path.
#include <memory>

#include "contracts/economy/MysteryBoxData.h"
#include "contracts/economy/ItemSignals.h"
#include "platform/engine/Logger.h"
#include "platform/ioc/Command.h"
#include "platform/ioc/InjectionBinder.h"

namespace Zintar {

class DoubleUpMysteryBoxCommand final : public ioc::Command {
public:
    static constexpr const char* Tag = "DoubleUpMysteryBoxCommand";

    // The signal's payload.
    std::shared_ptr<MysteryBoxData> mysteryBoxData;
    std::shared_ptr<CollectGameElementsSignal> collectGameElementsSignal;
    std::shared_ptr<engine::ILogger> logger;

    void Inject(ioc::Injector& in);
    void Execute() override;
};

}  // namespace Zintar
