#pragma once
// Keeps the 3D map model level with the scrolled map content: after every
// frame's updates its local y follows the content's local y, scaled from the
// canvas' height to the model's screen height.
#include "platform/engine/Component.h"
#include "platform/engine/SceneObject.h"

namespace Zintar {

class MapModelScrollCopier final : public engine::CopyableComponent<MapModelScrollCopier> {
public:
    static constexpr float MODEL_SCREEN_HEIGHT = 10.08f;
    static constexpr float RECT_SCREEN_HEIGHT = 2046.0f;

    engine::Ref<engine::SceneObject> scrollMapRect;

    void RemapReferences(const engine::CloneMap& map) override { map.Remap(scrollMapRect); }

protected:
    void OnLateUpdate() override {
        auto* rect = scrollMapRect.Get();
        if (!rect) return;
        auto p = transform().localPosition();
        p.y = rect->transform().localPosition().y * MODEL_SCREEN_HEIGHT / RECT_SCREEN_HEIGHT;
        transform().SetLocalPosition(p);
    }
};

}  // namespace Zintar
