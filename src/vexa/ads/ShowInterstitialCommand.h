#pragma once
// Shows the "sceneTransitions" location between levels, only when it is
// ready now, and always ends with one InterstitialDoneSignal: at once when
// no-ads was bought or in the editor, else with the handle's failed result,
// or with the closing result after a shown one. All sound layers are paused
// while the interstitial shows. The command holds itself until it ends.
#include <memory>

#include "contracts/vexa/ILocationManager.h"
#include "contracts/vexa/IPopupHandle.h"
#include "contracts/vexa/PublishingSignals.h"
#include "kernel/ioc/GameCommand.h"
#include "presentation/settings/SettingsStateModel.h"
#include "presentation/sound/SoundManager.h"

namespace Zintar {

class ShowInterstitialCommand final : public GameCommand {
public:
    std::shared_ptr<SettingsStateModel> settingsStateModel;
    std::shared_ptr<ILocationManager> locationManager;
    std::shared_ptr<SoundManager> soundManager;
    std::shared_ptr<InterstitialDoneSignal> interstitialDoneSignal;

    void Inject(ioc::Injector& in) override;
    void Execute() override;

private:
    void OnLocationResult(const std::shared_ptr<LocationResult>& result);
    void OnClosed(const std::shared_ptr<LocationResult>& result);
    void Done(std::shared_ptr<LocationResult> result);

    std::shared_ptr<IPopupHandle> popupHandle;
    ioc::ListenerId closedId_{};
    bool paused_ = false;
    bool done_ = false;
};

}  // namespace Zintar
