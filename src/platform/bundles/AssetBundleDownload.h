#pragma once
// Loading a bundle from the download cache or the network: the engine's
// versioned bundle request. A routine yields the operation and reads
// assetBundle() or error() once it is done.
//
//   - When the cache holds that version of the address and it reads back as a
//     bundle, the bundle comes from the cache and nothing is sent (the
//     operation is done at once). A cached file that does not read back is
//     removed and downloaded again.
//   - Otherwise the address is fetched with an HTTP GET (http or https; TLS
//     peers are always verified), with a time-out of DownloadTimeout seconds.
//     Only a 200 reply counts; its body must be at most BundleDocument::MaxBytes
//     (a longer one is refused once it has arrived: the HTTP client sets no
//     limit of its own) and must read back as a bundle, checked whole. A good
//     body is stored in the cache as that version, then loaded.
//
// Dispose aborts an exchange in flight and drops the operation's references;
// the operation then completes with an error.
#include <memory>
#include <string>

#include "platform/bundles/AssetBundle.h"
#include "platform/engine/AsyncOperation.h"
#include "platform/net/HttpRequest.h"

namespace engine {

class AssetBundleDownload final : public AsyncOperation {
    struct Key {
        explicit Key() = default;
    };

public:
    static constexpr double DownloadTimeout = 300;

    // Starts the load (the cache is consulted within the call).
    static std::shared_ptr<AssetBundleDownload> LoadFromCacheOrDownload(std::string url, int version);

    AssetBundleDownload(Key, std::string url, int version);
    ~AssetBundleDownload() override;
    AssetBundleDownload(const AssetBundleDownload&) = delete;
    AssetBundleDownload& operator=(const AssetBundleDownload&) = delete;

    const std::string& url() const { return url_; }
    int version() const { return version_; }
    // Empty when the bundle was loaded; what went wrong otherwise.
    const std::string& error() const { return error_; }
    // The loaded bundle once done without error; none otherwise.
    std::shared_ptr<AssetBundle> assetBundle() const { return bundle_; }
    // True when the bundle came from the cache without a network exchange.
    bool fromCache() const { return fromCache_; }

    void Dispose();

private:
    void Begin();
    void OnReply();
    void Finish(std::shared_ptr<AssetBundle> bundle, std::string error);

    std::string url_;
    int version_ = 0;
    std::string error_;
    std::shared_ptr<AssetBundle> bundle_;
    std::shared_ptr<net::HttpRequest> request_;
    bool fromCache_ = false;
};

}  // namespace engine
