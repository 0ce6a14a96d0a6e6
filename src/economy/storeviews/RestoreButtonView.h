#pragma once
// The restore-purchases button of the main context. A click (with the
// general click sound) asks billing to restore when the device is online,
// else shows the no-connection dialog. Once a restore has completed (the
// preference "restoredPurchases" is 1) or reported success, the button is no
// longer interactable; with hideOnAndroid it is hidden on Android.
#include <memory>

#include "contracts/economy/StoreSignals.h"
#include "kernel/ioc/MainView.h"
#include "platform/engine/MessageTable.h"
#include "presentation/sound/SoundManager.h"
#include "server/reachability/NetworkCheck.h"

namespace Zintar {

class RestoreButtonView : public engine::CopyableComponent<RestoreButtonView, MainView> {
public:
    static constexpr const char* RestoredPurchasesKey = "restoredPurchases";

    // Set in the scene.
    bool hideOnAndroid = false;

    // Injected.
    std::shared_ptr<RequestRestoreSignal> requestRestoreSignal;
    std::shared_ptr<NetworkCheck> networkCheck;
    std::shared_ptr<PurchasesRestoredSignal> purchasesRestoredSignal;
    std::shared_ptr<SoundManager> soundManager;

    RestoreButtonView() = default;
    // A copy is a new button: nothing injected, no listener.
    RestoreButtonView(const RestoreButtonView& other);

    void Inject(ioc::Injector& in) override;

    // The button's click target.
    void OnClick();
    void OnPurchasesRestored(bool success);

    const engine::MessageTable* Messages() const override;

protected:
    void OnCreate() override;
    void AddListeners() override;
    void RemoveListeners() override;

private:
    void SetInteractable(bool interactable);

    ioc::ListenerId restoredListener_;
};

}  // namespace Zintar
