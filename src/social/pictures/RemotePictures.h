#pragma once
// The remote pictures of the contract IRemotePictures over the remote image
// service: a load goes through the image cache, and the bytes that come back
// become a texture when they are a picture (PictureTexture).
#include <memory>
#include <string>

#include "contracts/server/IRemotePictures.h"

namespace ioc {
class Injector;
}

namespace Zintar {

class RemoteImageService;

class RemotePictures final : public IRemotePictures {
public:
    static constexpr const char* NotAPicture = "Downloaded bytes are not a picture";

    std::shared_ptr<RemoteImageService> remoteImageService;

    void Inject(ioc::Injector& in);
    std::shared_ptr<RemotePictureLoad> LoadCachedPicture(const std::string& url) override;
};

}  // namespace Zintar
