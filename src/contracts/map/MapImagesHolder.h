#pragma once
// The shop pictures of the map or corridor scene that popups borrow: a
// picture is moved under a popup's holder and given back by the popup.
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Image.h"

namespace Zintar {

class MapImagesHolder : public engine::CopyableComponent<MapImagesHolder> {
public:
    std::vector<engine::Ref<engine::Image>> shopImages;

    // The first picture whose scene object is named `name`; empty or
    // destroyed entries are passed over; nullptr when none. No side effect.
    engine::Image* FindShopImageByName(const std::string& name) const;

    void RemapReferences(const engine::CloneMap& map) override {
        for (auto& image : shopImages) map.Remap(image);
    }
};

}  // namespace Zintar
