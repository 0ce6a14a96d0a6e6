/*
 * Keeps a list of the images found under its object at start and searches it by object name or
 * sprite name. A picture lent to a popup stays in the list, and the return method only moves it
 * back in the hierarchy.
 */
#include "contracts/levelflow/LevelImagesHolder.h"

#include "platform/engine/Sprite.h"
#include "platform/engine/Transform.h"

namespace Zintar {

engine::Image* LevelImagesHolder::FindShopImageByName(const std::string& name) const {
    for (const auto& entry : levelImages) {
        engine::Image* image = entry.Get();
        if (image && image->sceneObject().name() == name) return image;
    }
    return nullptr;
}

engine::Image* LevelImagesHolder::FindShopImageBySpriteName(const std::string& name) const {
    for (const auto& entry : levelImages) {
        engine::Image* image = entry.Get();
        // An image with no sprite is skipped before its name is read.
        if (image && image->sprite && image->sprite->name() == name) return image;
    }
    return nullptr;
}

void LevelImagesHolder::ReturnImageFromHolderToReturnPoint(engine::SceneObject* imageHolder) {
    if (!imageHolder || imageHolder->transform().childCount() == 0) return;
    engine::Transform* child = imageHolder->transform().GetChild(0);
    child->SetParent(&transform(), false);
    // Set after the move, because a local position is relative to the parent.
    if (engine::SceneObject* point = returnPoint.Get()) child->SetLocalPosition(point->transform().localPosition());
}

void LevelImagesHolder::OnStart() {
    // Cleared first so that a second start does not list each image twice.
    levelImages.clear();
    for (engine::Image* image : sceneObject().GetComponentsInChildren<engine::Image>(true))
        levelImages.emplace_back(image);
}

}  // namespace Zintar
