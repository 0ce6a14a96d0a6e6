#pragma once
// The device back button during a level: it opens the pause popup, except in
// level "1" for a player who has finished no level yet, where it offers to
// quit the game instead. Registered with the back-button service from start
// until destroyed; popups opened later are asked before it. Every press is
// handled.
#include <memory>

#include "contracts/levelflow/LevelPopupSignals.h"
#include "contracts/popups/MenuPopupSignals.h"
#include "contracts/presentation/IBackButtonService.h"
#include "economy/levels/MapStateModel.h"
#include "kernel/ioc/GameView.h"

class LevelNativeBackHandler final : public engine::CopyableComponent<LevelNativeBackHandler, Zintar::GameView>,
                                     public Zintar::IBackButtonListener {
public:
    LevelNativeBackHandler() = default;
    // A copy is a new view: nothing injected, not registered.
    LevelNativeBackHandler(const LevelNativeBackHandler& other) : CopyableComponent(other) {}

    // Injected.
    std::shared_ptr<Zintar::IBackButtonService> backButtonService;
    std::shared_ptr<Zintar::PausePanelModalOpen> pausePanelModalOpen;
    std::shared_ptr<Zintar::QuitAppModalOpen> quitAppModalOpen;
    std::shared_ptr<Zintar::MapStateModel> mapStateModel;

    void Inject(ioc::Injector& in) override;

    // The service registration is done at start and at destruction, not here.
    void SubscribeToBackButtonEvent() override {}
    void UnSubscribeFromBackButtonEvent() override {}
    bool HandleBackButtonPress() override;

protected:
    void OnStart() override;
    void OnDestroyed() override;

private:
    bool listening_ = false;
};
