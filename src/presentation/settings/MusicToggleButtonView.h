#pragma once
// The settings button for the music (the Music layer).
#include "platform/engine/Component.h"
#include "presentation/settings/LayerToggleButtonView.h"

namespace Zintar {

class MusicToggleButtonView final : public engine::CopyableComponent<MusicToggleButtonView, LayerToggleButtonView> {
public:
    MusicToggleButtonView() : CopyableComponent(SoundLayer::Music, "MUSIC ON", "MUSIC OFF") {}
};

}  // namespace Zintar
