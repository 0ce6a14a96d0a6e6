#pragma once
// Starts the maker's SDK as the start-up's second step and turns its first
// life-cycle reports into game signals.
//
// Init() subscribes to the hub (ready -> VexaSessionStartSignal; resume ->
// AppIsReady, and VexaRestartAppSignal for ALCRS_RESTART_APP once the first
// scene has loaded), then sets the SDK manager up (configuration from file)
// within the call; from then on the game's AnalyticsService takes its SDK
// analytics service from the manager. On a desktop player the SDK is not started and the
// promise resolves at once. A set-up that succeeds resolves the promise and
// tells the SDK the app is ready; one that fails rejects it, so the start-up
// is never told the SDK started (it goes on without it). A second Init
// hands out the same promise and sets nothing up again.
#include <memory>

#include "contracts/vexa/IVexaCoreInitializer.h"
#include "contracts/vexa/PublishingSignals.h"
#include "kernel/ioc/FrameworkSignals.h"
#include "platform/ioc/InjectionBinder.h"
#include "vexa/core/VexaTypes.h"

namespace Zintar {

class VexaCoreInitializer final : public IVexaCoreInitializer, public std::enable_shared_from_this<VexaCoreInitializer> {
public:
    std::shared_ptr<VexaSessionStartSignal> vexaSessionStartSignal;
    std::shared_ptr<VexaRestartAppSignal> vexaRestartAppSignal;
    std::shared_ptr<FirstSceneLoadedSignal> firstSceneLoadedSignal;

    void Inject(ioc::Injector& in);
    promise::Promise<void> Init() override;
    bool FirstSceneLoaded() const { return firstSceneLoaded_; }

private:
    void OnVexaReady();
    void OnResume(Plugins::Vexa::AppLifeCycleResumeState state);

    promise::Promise<void> initPromise_;
    bool initialised_ = false;
    bool firstSceneLoaded_ = false;
};

}  // namespace Zintar
