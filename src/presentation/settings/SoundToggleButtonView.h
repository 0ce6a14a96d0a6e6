#pragma once
// The settings button for the sound effects (the Main layer).
#include "platform/engine/Component.h"
#include "presentation/settings/LayerToggleButtonView.h"

namespace Zintar {

class SoundToggleButtonView final : public engine::CopyableComponent<SoundToggleButtonView, LayerToggleButtonView> {
public:
    SoundToggleButtonView() : CopyableComponent(SoundLayer::Main, "SOUND ON", "SOUND OFF") {}
};

}  // namespace Zintar
