#pragma once
// The shop pictures of the level scene that popups borrow (moved under a
// popup's holder and given back by the popup). When the scene starts it, the
// holder lists every image under its object, inactive ones included, in
// hierarchy order. Lookups pass over destroyed entries.
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Image.h"
#include "platform/engine/SceneObject.h"

namespace Zintar {

class LevelImagesHolder : public engine::CopyableComponent<LevelImagesHolder> {
public:
    std::vector<engine::Ref<engine::Image>> levelImages;
    // Set in the scene: lent pictures come back to its local position.
    engine::Ref<engine::SceneObject> returnPoint;

    // The first picture whose scene object is named `name`, or nullptr. Empty
    // or destroyed entries are passed over rather than read. No side effect.
    engine::Image* FindShopImageByName(const std::string& name) const;
    // The first picture whose sprite is named `name`, or nullptr.
    engine::Image* FindShopImageBySpriteName(const std::string& name) const;
    // Moves the first child of a popup's picture holder back under this
    // object, at the return point's local position (where it stays when there
    // is no return point); nothing when the holder is null or has no child.
    void ReturnImageFromHolderToReturnPoint(engine::SceneObject* imageHolder);

    void RemapReferences(const engine::CloneMap& map) override {
        for (auto& image : levelImages) map.Remap(image);
        map.Remap(returnPoint);
    }

protected:
    void OnStart() override;
};

}  // namespace Zintar
