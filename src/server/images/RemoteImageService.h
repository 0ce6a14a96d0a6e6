#pragma once
// Images named by asset entries of the configuration (event banners and the
// like) that are not shipped with the game: loaded from the network once and
// kept in a cache file, so the next load comes from the device.
//
// Rules:
//   - URL of an asset: Image gives its value; ServerImage gives StorageUrl()
//     + "/" + its value; any other type logs "Attempting to loading remote
//     image which is not of ServerImage type" and loads nothing.
//   - Only https URLs are fetched, and plain http only for a loopback host
//     (tests and the local server); any other URL fails without a request.
//   - Cache: one file per URL in the folder CacheFolder() (under the
//     persistent data folder). Its name is the URL-safe Base64 text of the
//     URL's UTF-8 bytes, cut to min(100, URL length) characters, then "-" and
//     the SHA-256 of the whole URL in hex: URLs that share their first
//     characters get files of their own, and no name can leave the folder.
//   - A cached file is used whatever its age. Only a successful reply (status
//     2xx, no transfer error, at least one byte) is written; a cache file that
//     cannot be read (or is empty) is deleted and the load fails, so the next
//     load goes to the network. Nothing is retried.
//   - Each load is independent: two loads of the same uncached URL download
//     it twice and write the file twice (the second write replaces the first).
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "core/tasks/RoutineRunner.h"
#include "platform/engine/AsyncOperation.h"
#include "presentation/assets/AssetData.h"

namespace ioc {
class Injector;
}

namespace Zintar {

// One image load, done once its bytes are in (or it failed).
class RemoteImageDownload final : public engine::AsyncOperation {
public:
    explicit RemoteImageDownload(std::string url, bool fromCache) : url_(std::move(url)), fromCache_(fromCache) {}

    const std::string& url() const { return url_; }
    bool fromCache() const { return fromCache_; }
    // Empty when the load succeeded.
    const std::string& error() const { return error_; }
    const std::string& bytes() const { return bytes_; }

    void Succeed(std::string bytes);
    void Fail(std::string error);

private:
    std::string url_;
    bool fromCache_;
    std::string error_;
    std::string bytes_;
};

class RemoteImageService {
public:
    static constexpr const char* Tag = "RemoteImageService";
    // The base address of the cloud storage of ServerImage assets: a deployment setting.
    static constexpr const char* StorageServer = "https://storage.game-server.invalid";
    static constexpr const char* configBucketId = "storageBucketId";
    static constexpr double TimeoutSeconds = 30;

    std::shared_ptr<IRoutineRunner> routineRunner;

    void Inject(ioc::Injector& in);
    void PostConstruct() { Init(); }
    // Reads the bucket id from the configuration "connection"; empty when missing.
    void Init();

    const std::string& BucketId() const { return bucketId_; }
    // StorageServer + "/" + the bucket id; without a bucket it logs "Cannot fetch image from
    // storage, bucket Id is not defined" and gives StorageServer alone.
    std::string StorageUrl() const;

    // Starts the load of the asset's image and returns it at once; nullptr for an asset
    // that names no remote image.
    std::shared_ptr<RemoteImageDownload> LoadRemoteImage(const AssetData& assetData);
    // Starts the load of a URL through the cache and returns it at once.
    std::shared_ptr<RemoteImageDownload> getCachedDownload(const std::string& url);

    static std::filesystem::path CacheFolder();
    static std::string CacheFileName(const std::string& url);

private:
    std::string bucketId_;
};

}  // namespace Zintar
