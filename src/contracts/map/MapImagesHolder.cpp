/*
 * Lists the images under its object at start, finds them by object or sprite name, and takes back
 * a picture that was moved under another holder. Both searches return the first match in list
 * order.
 */
#include "contracts/map/MapImagesHolder.h"

#include "platform/engine/Debug.h"

namespace Zintar {

void MapImagesHolder::OnStart() {
    // The list is rebuilt from nothing, so images added under the object after the start are not
    // found.
    shopImages.clear();
    for (auto* image : GetComponentsInChildren<engine::Image>(true)) shopImages.emplace_back(image);
}

engine::Image* MapImagesHolder::FindShopImageByName(const std::string& name) const {
    for (const auto& entry : shopImages) {
        engine::Image* image = entry.Get();
        if (!image) {
            // Logged once for each empty entry met before the match: with two ahead of it, the
            // search logs twice and still returns the image.
            engine::Debug::LogError("+++ FindShopImageByName image == null  name: " + name);
            continue;
        }
        if (image->sceneObject().name() == name) return image;
    }
    return nullptr;
}

engine::Image* MapImagesHolder::FindShopImageBySpriteName(const std::string& name) const {
    for (const auto& entry : shopImages) {
        engine::Image* image = entry.Get();
        if (image && image->sprite && image->sprite->name() == name) return image;
    }
    return nullptr;
}

void MapImagesHolder::ReturnImageFromHolderToReturnPoint(engine::SceneObject* imageHolder) {
    // While `active` is false the picture stays under the given holder.
    if (!imageHolder || imageHolder->transform().childCount() == 0 || !active) return;
    auto& picture = imageHolder->transform().GetChild(0)->sceneObject();
    picture.transform().SetParent(&transform(), false);
    // Without a return point the picture is still reparented, but its position is not set here.
    if (auto* point = returnPoint.Get()) picture.transform().SetLocalPosition(point->transform().localPosition());
}

}  // namespace Zintar
