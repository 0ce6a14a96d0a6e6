#pragma once
// The button that opens the SDK's app shelf (location "moreApps"). While the
// shelf has no content it is hidden (or only not interactable), and it tests
// again a few times on a timer, after another location closes, and when the
// application comes back.
#include <memory>

#include "kernel/ioc/MainView.h"
#include "platform/engine/Routine.h"
#include "presentation/sound/SoundManager.h"
#include "presentation/views/IInternetConnection.h"
#include "contracts/vexa/ILocationManager.h"
#include "contracts/vexa/LocationResult.h"
#include "contracts/vexa/PublishingSignals.h"

namespace Zintar {

class MoreAppsButtonView : public engine::CopyableComponent<MoreAppsButtonView, MainView> {
public:
    bool hideIfNotReady = true;
    // Seconds of game time between tests; 0 or less: no timed tests.
    float checkShowAvailabilityLoopLength = 2;

    std::shared_ptr<RequestAppShelfSignal> requestAppShelfSignal;
    std::shared_ptr<SoundManager> soundManager;
    std::shared_ptr<IInternetConnection> networkCheck;
    std::shared_ptr<ILocationManager> locationManager;
    std::shared_ptr<LocationClosedSignal> locationClosedSignal;

    bool keepChecking = true;

    MoreAppsButtonView() = default;
    // A copy is a new button: its routine and listener are its own.
    MoreAppsButtonView(const MoreAppsButtonView& other);

    void Inject(ioc::Injector& in) override;

    void RefreshButtonVisibility();
    void SetVisible(bool visible);
    // The button's click target.
    void OnClick();
    void OnLocationClosed(std::shared_ptr<LocationResult> result);

    const engine::MessageTable* Messages() const override;

protected:
    void OnRegister() override;
    void OnDestroyed() override;
    void OnApplicationFocus(bool hasFocus) override;
    void OnApplicationPause(bool paused) override;

private:
    static engine::Routine RefreshRoutine(engine::Ref<MoreAppsButtonView> view);
    void SetInteractable(bool interactable);
    void ShowIfOnline();

    int maxRefreshAttempts_ = 3;
    engine::RoutineHandle refreshRoutine_;
    ioc::ListenerId closedListener_;
};

}  // namespace Zintar
