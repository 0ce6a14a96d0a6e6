#include "contracts/map/MapImagesHolder.h"

#include "platform/engine/SceneObject.h"

namespace Zintar {

engine::Image* MapImagesHolder::FindShopImageByName(const std::string& name) const {
    for (const auto& entry : shopImages) {
        engine::Image* image = entry.Get();
        if (image && image->sceneObject().name() == name) return image;
    }
    return nullptr;
}

}  // namespace Zintar
