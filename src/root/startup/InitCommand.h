#pragma once
// Third start-up command: counts the launch, registers the level templates'
// component types, creates the debug canvas on
// debug set-ups, adds the back-button service to the "GameRoot" object,
// initialises the notifications and (unless "AutoInitBilling" is false)
// billing, then dispatches InitDoneSignal.
//
// Several members are injected only so that injecting them creates them and
// runs their post-construction steps (the scene-manager event bridge turns
// scene loads, pause and quit into signals from then on).
#include <memory>

#include "data/db/IGameDB.h"
#include "data/models/ConfigurationService.h"
#include "data/models/GeneralParameterConfigModel.h"
#include "kernel/ioc/FrameworkSignals.h"
#include "kernel/ioc/GameCommand.h"
#include "presentation/sceneevents/SceneManagerEvents.h"
#include "contracts/social/ISocialNetworkService.h"
#include "contracts/social/ISocialService.h"
#include "contracts/vexa/IBillingService.h"
#include "contracts/vexa/INotificationService.h"

namespace Zintar {

class InitCommand final : public GameCommand {
public:
    static constexpr const char* TimesLaunchedKey = "TimesLaunched";
    static constexpr const char* DebugCanvasPath = "Debug/DebugCanvas";

    std::shared_ptr<InitDoneSignal> initDoneSignal;
    std::shared_ptr<IGameDB> gameDB;
    std::shared_ptr<IBillingService> billingService;
    std::shared_ptr<ISocialService> socialService;
    std::shared_ptr<SceneManagerEvents> sceneManagerEvents;
    std::shared_ptr<ISocialNetworkService> socialNetworkService;
    std::shared_ptr<INotificationService> notificationService;
    std::shared_ptr<GeneralParameterConfigModel> generalParamsConfigModel;
    std::shared_ptr<ConfigurationService> configurationService;

    void Inject(ioc::Injector& in) override;
    void Execute() override;

    // Writes "VexaCore: Ready" to the engine log; nothing subscribes it.
    void OnVexaReady();

private:
    void UpdateLaunchCount();
    void InstantiateDebug();
    void InitBackButtonService();
    void InitServices();
};

}  // namespace Zintar
