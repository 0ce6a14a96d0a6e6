#pragma once
// Loads the friends' pictures for the friends' lists (game context). Each
// URL gets its own routine through the remote image cache, so the callbacks
// arrive in the order the downloads finish, each with its index in the list.
//
// Rules:
// - Nothing is loaded or called back while the social network reports no
//   logged-in user.
// - An empty URL is skipped without a callback.
// - A download that fails, or bytes that are no picture, call back with no
//   sprite; a picture calls back with a sprite of the whole texture.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "contracts/social/ISocialNetworkService.h"
#include "core/tasks/RoutineRunner.h"
#include "platform/engine/Routine.h"
#include "platform/engine/Sprite.h"
#include "server/images/RemoteImageService.h"

namespace ioc {
class Injector;
}

namespace Zintar {

class PictureLoadingManager final {
public:
    using CallbackEventHandler = std::function<void(std::shared_ptr<engine::Sprite> sprite, int index)>;

    std::shared_ptr<ISocialNetworkService> socialNetworkService;
    std::shared_ptr<RemoteImageService> remoteImageService;
    std::shared_ptr<IRoutineRunner> routineRunner;

    void Inject(ioc::Injector& in);

    void LoadImages(const std::vector<std::string>& urls, CallbackEventHandler callback);

    // The download's picture as a sprite; none when it failed or holds no picture.
    static std::shared_ptr<engine::Sprite> SpriteOf(const RemoteImageDownload& download);

private:
    static engine::Routine Load(std::shared_ptr<RemoteImageService> images, std::string url, int index,
                                CallbackEventHandler callback);
};

}  // namespace Zintar
