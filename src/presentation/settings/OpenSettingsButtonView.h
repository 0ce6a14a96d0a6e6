#pragma once
// The button that asks for the framework's settings popup, with a click sound.
#include <memory>

#include "kernel/ioc/MainView.h"
#include "platform/engine/Component.h"
#include "platform/engine/MessageTable.h"
#include "contracts/presentation/SoundSignals.h"
#include "presentation/sound/SoundManager.h"

namespace Zintar {

class OpenSettingsButtonView final : public engine::CopyableComponent<OpenSettingsButtonView, MainView> {
public:
    // Injected.
    std::shared_ptr<RequestOpenSettingsSignal> openSettingsSignal;
    std::shared_ptr<SoundManager> soundManager;

    void Inject(ioc::Injector& in) override;
    void OnClick();

    const engine::MessageTable* Messages() const override;
};

}  // namespace Zintar
