/*
 * Turns a list of picture URLs into sprites, handing each non-empty URL to a separate routine that
 * waits for its download and then reports through the callback.
 */
#include "social/views/PictureLoadingManager.h"

#include "platform/ioc/InjectionBinder.h"
#include "social/pictures/PictureTexture.h"

namespace Zintar {

void PictureLoadingManager::Inject(ioc::Injector& in) {
    in.Into(socialNetworkService);
    in.Into(remoteImageService);
    in.Into(routineRunner);
}

std::shared_ptr<engine::Sprite> PictureLoadingManager::SpriteOf(const RemoteImageDownload& download) {
    if (!download.error().empty()) return nullptr;
    auto texture = PictureTexture::FromBytes(download.bytes(), download.url());
    if (!texture) return nullptr;
    return std::make_shared<engine::Sprite>(download.url(), texture);
}

void PictureLoadingManager::LoadImages(const std::vector<std::string>& urls, CallbackEventHandler callback) {
    if (!socialNetworkService || !socialNetworkService->IsLoggedIn()) return;
    // The index counts skipped entries too: for {"a", "", "b"} the callbacks carry 0 and 2, so
    // they still match the caller's list.
    for (int index = 0; index < static_cast<int>(urls.size()); ++index) {
        if (urls[index].empty()) continue;
        routineRunner->StartRoutine(Load(remoteImageService, urls[index], index, callback));
    }
}

// Static with by-value parameters: the routine holds its own copies and does not depend on the
// manager or the caller's list while it waits.
engine::Routine PictureLoadingManager::Load(std::shared_ptr<RemoteImageService> images, std::string url, int index,
                                            CallbackEventHandler callback) {
    std::shared_ptr<RemoteImageDownload> download = images->getCachedDownload(url);
    if (download) co_yield download;
    // With no download there is nothing to wait for, and the callback still runs, with a null
    // sprite.
    std::shared_ptr<engine::Sprite> sprite = download ? SpriteOf(*download) : nullptr;
    if (callback) callback(sprite, index);
}

}  // namespace Zintar
