/*
 * Sets a downloaded picture on an image after waiting for the load to finish.
 */
#include "social/eventviews/BannerRoutine.h"

#include "social/pictures/PictureTexture.h"

namespace Zintar {

engine::Routine SetBanner(std::shared_ptr<RemoteImageDownload> download, engine::Ref<engine::RawImage> image) {
    if (!download) co_return;
    co_yield download;
    // Resolved only after the wait, since the image may be destroyed while the download runs.
    engine::RawImage* target = image.Get();
    if (!target || !download->error().empty()) co_return;
    if (auto texture = PictureTexture::FromBytes(download->bytes(), download->url())) target->texture = texture;
}

}  // namespace Zintar
