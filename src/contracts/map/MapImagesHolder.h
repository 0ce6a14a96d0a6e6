#pragma once
// The shop pictures of the map or corridor scene that popups borrow: a
// picture is moved under a popup's holder and given back by the popup
// (ReturnImageFromHolderToReturnPoint). Besides them it holds the currency
// icons. On its first frame it lists every image beneath it, inactive ones
// included; it is `active` from when it is enabled until it is destroyed, and
// takes pictures back only while active.
//
// It lives with the contracts because the item services, below the map,
// find it by type in the scene.
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Image.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Sprite.h"

namespace Zintar {

class MapImagesHolder : public engine::CopyableComponent<MapImagesHolder> {
public:
    std::shared_ptr<engine::Sprite> softCurrencyImage;
    std::shared_ptr<engine::Sprite> hardCurrencyImage;
    // Where a given-back picture is placed (its local position).
    engine::Ref<engine::SceneObject> returnPoint;
    std::vector<engine::Ref<engine::Image>> shopImages;
    bool active = false;

    // The first picture whose scene object is named `name`; an empty or
    // destroyed entry met on the way is logged as an error and passed over;
    // nullptr when none.
    engine::Image* FindShopImageByName(const std::string& name) const;
    // The first picture whose sprite is named `name`; nullptr when none.
    engine::Image* FindShopImageBySpriteName(const std::string& name) const;
    // Moves the first child of `imageHolder` back under this holder at the
    // return point's local position; nothing when it has no child or the
    // holder is not active.
    void ReturnImageFromHolderToReturnPoint(engine::SceneObject* imageHolder);

    void RemapReferences(const engine::CloneMap& map) override {
        map.Remap(returnPoint);
        for (auto& image : shopImages) map.Remap(image);
    }

protected:
    void OnEnable() override { active = true; }
    void OnStart() override;
    void OnDestroyed() override { active = false; }
};

}  // namespace Zintar
