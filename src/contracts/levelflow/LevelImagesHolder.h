#pragma once
// The shop pictures of the level scene that popups borrow (moved under a
// popup's holder and given back by the popup).
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Image.h"

namespace Zintar {

class LevelImagesHolder : public engine::CopyableComponent<LevelImagesHolder> {
public:
    std::vector<engine::Ref<engine::Image>> levelImages;

    // The first picture whose scene object is named `name`, or nullptr. Empty
    // or destroyed entries are passed over rather than read. No side effect.
    engine::Image* FindShopImageByName(const std::string& name) const;

    void RemapReferences(const engine::CloneMap& map) override {
        for (auto& image : levelImages) map.Remap(image);
    }
};

}  // namespace Zintar
