#pragma once
// The map's vertical scroll view, as far as the map uses one: the moving
// content and its normalized vertical position (0 bottom, 1 top). Setting
// the position moves the content down by that share of `scrollRange`; a
// detached content (no `content`) stays where it is.
#include <algorithm>

#include "platform/engine/Component.h"
#include "platform/engine/SceneObject.h"

namespace Zintar {

class MapScrollRect final : public engine::CopyableComponent<MapScrollRect> {
public:
    engine::Ref<engine::SceneObject> content;
    // How far the content moves between bottom and top, in its parent's units.
    float scrollRange = 0;

    float verticalNormalizedPosition() const { return position_; }
    void SetVerticalNormalizedPosition(float position) {
        position_ = std::clamp(position, 0.0f, 1.0f);
        if (auto* c = content.Get()) {
            auto p = c->transform().localPosition();
            p.y = -position_ * scrollRange;
            c->transform().SetLocalPosition(p);
        }
    }

    void RemapReferences(const engine::CloneMap& map) override { map.Remap(content); }

private:
    float position_ = 0;
};

}  // namespace Zintar
