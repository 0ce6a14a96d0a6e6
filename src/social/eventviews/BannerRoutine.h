#pragma once
// The banner routine of the event views: waits for the image's download and,
// when it yields a picture, sets it as the raw image's texture; a failed
// download, bytes that are no picture, or an image gone meanwhile leave
// everything as it was.
#include <memory>

#include "platform/engine/RawImage.h"
#include "platform/engine/Routine.h"
#include "server/images/RemoteImageService.h"

namespace Zintar {

engine::Routine SetBanner(std::shared_ptr<RemoteImageDownload> download, engine::Ref<engine::RawImage> image);

}  // namespace Zintar
