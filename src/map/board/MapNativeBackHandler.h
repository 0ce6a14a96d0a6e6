#pragma once
// The device back button and the escape key on the map: with no popup
// present the map goes back to the corridor (in any scene but "Map" the quit
// popup is asked for instead); with a popup present the press is left to the
// popup. Registered with the back-button service from its first frame until
// destroyed; while registered the service alone turns the escape key into a
// press, so one press closes a popup or leaves the map, never both. Without
// a service it watches the key itself each frame.
#include <memory>

#include "contracts/popups/MenuPopupSignals.h"
#include "contracts/presentation/IBackButtonService.h"
#include "contracts/presentation/IModalityManager.h"
#include "kernel/ioc/GameView.h"

namespace Zintar {

class MapNativeBackHandler final : public engine::CopyableComponent<MapNativeBackHandler, GameView>,
                                   public IBackButtonListener {
public:
    MapNativeBackHandler() = default;
    // A copy is a new view: nothing injected, not registered.
    MapNativeBackHandler(const MapNativeBackHandler& other) : CopyableComponent(other) {}

    std::shared_ptr<IBackButtonService> backButtonService;
    std::shared_ptr<QuitAppModalOpen> quitAppModalOpen;
    std::shared_ptr<QuitAppModalStarted> quitAppModalStarted;
    std::shared_ptr<IModalityManager> modalityManager;

    void Inject(ioc::Injector& in) override;

    void SubscribeToBackButtonEvent() override {}
    void UnSubscribeFromBackButtonEvent() override {}
    bool HandleBackButtonPress() override;

protected:
    void OnStart() override;
    void OnUpdate() override;
    void OnDestroyed() override;

private:
    void GoBack();
    bool listening_ = false;
};

}  // namespace Zintar
