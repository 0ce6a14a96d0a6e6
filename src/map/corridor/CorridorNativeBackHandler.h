#pragma once
// The corridor's answer to the device back button and the escape key: one
// press asks once for the quit popup (QuitAppModalOpen). It listens to the
// back button from its first frame until it is destroyed and is asked only
// when no newer listener (an open popup that answers the back button) took
// the press; the back-button service reads the escape key as that press.
// Only without a service does it read the key itself. The quit popup's
// opener drops the request while any popup is present.
#include <memory>

#include "contracts/popups/MenuPopupSignals.h"
#include "contracts/presentation/IBackButtonService.h"
#include "kernel/ioc/GameView.h"

namespace Zintar {

class CorridorNativeBackHandler final : public engine::CopyableComponent<CorridorNativeBackHandler, GameView>,
                                        public IBackButtonListener {
public:
    std::shared_ptr<IBackButtonService> backButtonService;
    std::shared_ptr<QuitAppModalOpen> quitAppModalOpen;

    CorridorNativeBackHandler() = default;
    CorridorNativeBackHandler(const CorridorNativeBackHandler& other) : CopyableComponent(other) {}

    void Inject(ioc::Injector& in) override;
    bool HandleBackButtonPress() override;
    void SubscribeToBackButtonEvent() override {}
    void UnSubscribeFromBackButtonEvent() override {}

protected:
    void OnStart() override;
    void OnUpdate() override;
    void OnDestroyed() override;

private:
    bool registered_ = false;
};

}  // namespace Zintar
