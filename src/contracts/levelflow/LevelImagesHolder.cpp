#include "contracts/levelflow/LevelImagesHolder.h"

#include "platform/engine/SceneObject.h"

namespace Zintar {

engine::Image* LevelImagesHolder::FindShopImageByName(const std::string& name) const {
    for (const auto& entry : levelImages) {
        engine::Image* image = entry.Get();
        if (image && image->sceneObject().name() == name) return image;
    }
    return nullptr;
}

}  // namespace Zintar
