#pragma once
// Pictures named by a full URL, fetched through the remote image cache and
// handed back as engine textures, for views below the server and social
// subsystems (the level end screen's cross-promotion picture).
//
// Rules:
//   - A load is done once the picture is in or the fetch failed; it is never
//     retried. A failed fetch, or bytes that are not a picture, leave no
//     texture and say why in error().
#include <memory>
#include <string>
#include <utility>

#include "platform/engine/AsyncOperation.h"
#include "platform/engine/Texture.h"

namespace Zintar {

class RemotePictureLoad final : public engine::AsyncOperation {
public:
    explicit RemotePictureLoad(std::string url) : url_(std::move(url)) {}

    const std::string& url() const { return url_; }
    // None until done, and none after a failure.
    const std::shared_ptr<engine::Texture2D>& texture() const { return texture_; }
    // Empty when the picture came in.
    const std::string& error() const { return error_; }

    void Succeed(std::shared_ptr<engine::Texture2D> texture) {
        texture_ = std::move(texture);
        Complete();
    }
    void Fail(std::string error) {
        error_ = std::move(error);
        Complete();
    }

private:
    std::string url_;
    std::shared_ptr<engine::Texture2D> texture_;
    std::string error_;
};

class IRemotePictures {
public:
    virtual ~IRemotePictures() = default;
    // Starts the load of the picture at the URL through the cache and returns it at once.
    virtual std::shared_ptr<RemotePictureLoad> LoadCachedPicture(const std::string& url) = 0;
};

}  // namespace Zintar
