#pragma once
// The corridor's wall strip: how many times its picture repeats across it
// (the material's main texture scale); the corridor sets it to one repeat per door.
#include "platform/engine/Component.h"
#include "platform/engine/Vector2.h"

namespace Zintar {

class TiledWall final : public engine::CopyableComponent<TiledWall> {
public:
    engine::Vector2 mainTextureScale{1, 1};

    TiledWall() = default;
    TiledWall(const TiledWall& other) : CopyableComponent(other), mainTextureScale(other.mainTextureScale) {}
};

}  // namespace Zintar
