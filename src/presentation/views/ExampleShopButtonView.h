#pragma once
// The framework's example shop button: a click sounds and asks for the shop.
#include <memory>

#include "kernel/ioc/GameView.h"
#include "contracts/presentation/ExampleSignals.h"
#include "presentation/sound/SoundManager.h"

namespace Zintar {

class ExampleShopButtonView : public engine::CopyableComponent<ExampleShopButtonView, GameView> {
public:
    std::shared_ptr<ExampleRequestOpenShopSignal> openShopSignal;
    std::shared_ptr<SoundManager> soundManager;

    void Inject(ioc::Injector& in) override;

    // The button's click target.
    void OnClick();

    const engine::MessageTable* Messages() const override;
};

}  // namespace Zintar
