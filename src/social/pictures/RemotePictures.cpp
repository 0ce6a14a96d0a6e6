/*
 * Loads a picture by URL through the image cache. The caller gets a load object, which the
 * download's completion handler ends with either a texture or an error text.
 */
#include "social/pictures/RemotePictures.h"

#include "platform/ioc/InjectionBinder.h"
#include "server/images/RemoteImageService.h"
#include "social/pictures/PictureTexture.h"

namespace Zintar {

void RemotePictures::Inject(ioc::Injector& in) { in.Into(remoteImageService); }

std::shared_ptr<RemotePictureLoad> RemotePictures::LoadCachedPicture(const std::string& url) {
    // The handler holds a share of the load, so it can still be completed if the caller lets go of
    // it.
    auto load = std::make_shared<RemotePictureLoad>(url);
    std::shared_ptr<RemoteImageDownload> download = remoteImageService->getCachedDownload(url);
    // The handler reaches the download through its argument: holding it here would keep it alive for good.
    download->OnCompleted([load](engine::AsyncOperation& done) {
        // The handler was registered on this download, so the operation passed in is that same
        // object and the downcast holds.
        const auto* download = static_cast<const RemoteImageDownload*>(&done);
        if (!download->error().empty()) {
            load->Fail(download->error());
        } else if (auto texture = PictureTexture::FromBytes(download->bytes(), download->url())) {
            load->Succeed(std::move(texture));
        } else {
            load->Fail(NotAPicture);
        }
    });
    return load;
}

}  // namespace Zintar
