/*
 * Resolves an asset to a URL and delivers its bytes from a cache file or over the network.
 * getCachedDownload tries the file first and finishes that load before returning; otherwise it
 * checks the URL, sends the request and hands FollowNetwork to the routine runner. That routine
 * later writes the cache file and completes the same download object the caller already holds.
 * Failures after a URL is chosen are reported through that object rather than thrown at the
 * caller, and Init must have run before ServerImage addresses can include the bucket.
 */
#include "server/images/RemoteImageService.h"

#include <openssl/evp.h>

#include <array>
#include <fstream>
#include <system_error>

#include "foundation/logging/IConfigurationSource.h"
#include "platform/engine/Application.h"
#include "platform/engine/Debug.h"
#include "platform/ioc/InjectionBinder.h"
#include "platform/net/HttpRequest.h"

namespace Zintar {

void RemoteImageDownload::Succeed(std::string bytes) {
    // The bytes are stored before Complete, so whoever is waiting finds them in place once the
    // operation is done.
    bytes_ = std::move(bytes);
    Complete();
}

void RemoteImageDownload::Fail(std::string error) {
    // An empty error means success to readers of error(), so a failure without a text gets a
    // default one.
    error_ = error.empty() ? "the load failed" : std::move(error);
    Complete();
}

namespace {

void Log(const std::string& message) {
    engine::Debug::Log([&] { return std::string(RemoteImageService::Tag) + ": " + message; });
}

// Encodes three bytes as four characters of six bits each, using "-" and "_" where standard Base64
// has "+" and "/", because "/" would split a file name into folders. "Man" gives "TWFu", "Ma"
// gives "TWE=" and "M" gives "TQ==".
std::string Base64UrlSafe(const std::string& bytes) {
    static constexpr const char* Alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    std::size_t i = 0;
    for (; i + 2 < bytes.size(); i += 3) {
        // The cast to an unsigned byte comes first: where char is signed, a byte above 127 would
        // otherwise widen to a negative number and overwrite the neighbouring bits.
        const std::uint32_t n = (std::uint32_t(std::uint8_t(bytes[i])) << 16) |
                                (std::uint32_t(std::uint8_t(bytes[i + 1])) << 8) | std::uint8_t(bytes[i + 2]);
        out += Alphabet[(n >> 18) & 63];
        out += Alphabet[(n >> 12) & 63];
        out += Alphabet[(n >> 6) & 63];
        out += Alphabet[n & 63];
    }
    // One or two bytes are left over. The missing ones count as zero bits, and "=" fills the group
    // up to four characters.
    if (i < bytes.size()) {
        std::uint32_t n = std::uint32_t(std::uint8_t(bytes[i])) << 16;
        if (i + 1 < bytes.size()) n |= std::uint32_t(std::uint8_t(bytes[i + 1])) << 8;
        out += Alphabet[(n >> 18) & 63];
        out += Alphabet[(n >> 12) & 63];
        out += i + 1 < bytes.size() ? Alphabet[(n >> 6) & 63] : '=';
        out += '=';
    }
    return out;
}

// Writes each digest byte as two lower-case hex digits, high half first, so the 32 bytes of
// SHA-256 become 64 characters.
std::string Sha256Hex(const std::string& text) {
    std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
    unsigned int length = 0;
    if (EVP_Digest(text.data(), text.size(), digest.data(), &length, EVP_sha256(), nullptr) != 1)
        throw std::runtime_error("SHA-256 failed");
    static constexpr const char* Hex = "0123456789abcdef";
    std::string out;
    for (unsigned int i = 0; i < length; ++i) {
        out += Hex[digest[i] >> 4];
        out += Hex[digest[i] & 15];
    }
    return out;
}

// The scheme is https, or http with a loopback host.
bool Fetchable(const std::string& url, std::string& why) {
    const auto colon = url.find("://");
    const std::string scheme = colon == std::string::npos ? "" : url.substr(0, colon);
    if (scheme == "https") return true;
    if (scheme == "http") {
        if (net::IsLoopbackHost(net::HostOf(url))) return true;
        why = "plain http is fetched only from this machine: " + url;
        return false;
    }
    why = "only https image addresses are fetched: " + url;
    return false;
}

// The parameters are taken by value because the coroutine outlives the call that starts it: its
// frame must own the request, the download and the path. It uses nothing of RemoteImageService
// itself, so a running load does not depend on the service staying alive.
engine::Routine FollowNetwork(std::shared_ptr<net::HttpRequest> request, std::shared_ptr<RemoteImageDownload> download,
                              std::filesystem::path path) {
    co_yield request;
    const std::string& url = download->url();
    if (request->error() != net::HttpError::None) {
        engine::Debug::LogError(std::string(RemoteImageService::Tag) + ": " + url + ": " + request->errorText());
        download->Fail(request->errorText());
        co_return;
    }
    // A transfer without error can still carry a 404 page or no bytes. Caching that would serve it
    // as the image on later loads.
    if (request->statusCode() < 200 || request->statusCode() > 299 || request->body().empty()) {
        const std::string why = "the image server answered \"" + request->statusLine() + "\" with " +
                                std::to_string(request->body().size()) + " bytes; nothing is cached";
        engine::Debug::LogError(std::string(RemoteImageService::Tag) + ": " + url + ": " + why);
        download->Fail(why);
        co_return;
    }
    Log("RemoteImageService - SAVING DOWNLOAD  " + url + " to " + path.string());
    std::error_code ec;
    // An error here stays in ec and blocks the rename below, so a folder that cannot be made
    // counts as a failed cache write.
    std::filesystem::create_directories(path.parent_path(), ec);
    // Written beside and moved over, so a cut write never leaves a damaged image behind.
    const std::filesystem::path temporary = path.string() + ".part";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(request->body().data(), static_cast<std::streamsize>(request->body().size()));
        // Closing flushes the buffered bytes, so a late write error, such as a full disk, shows in
        // the stream state before the file is moved into place.
        out.close();
        if (!out) ec = std::make_error_code(std::errc::io_error);
    }
    if (!ec) std::filesystem::rename(temporary, path, ec);
    if (ec) {
        // This call overwrites ec, which is fine because the failure has already been recognised
        // and ec is not read again.
        std::filesystem::remove(temporary, ec);
        engine::Debug::LogWarning(std::string(RemoteImageService::Tag) + ": the image of " + url +
                                  " could not be cached at " + path.string());
    } else {
        Log("RemoteImageService - SAVING DONE  " + url + " to " + path.string());
    }
    // Reached whether or not caching worked: the bytes are in memory, so a failed write only costs
    // another download next time.
    download->Succeed(request->body());
}

}  // namespace

void RemoteImageService::Inject(ioc::Injector& in) { in.IntoOptional(routineRunner); }

void RemoteImageService::Init() {
    // Cleared first, so a repeated Init with a missing or non-text entry does not keep the earlier
    // bucket.
    bucketId_.clear();
    const auto config = ConfigurationSource::GetConfiguration("connection");
    if (config && config->is_object()) {
        const auto it = config->find(configBucketId);
        if (it != config->end() && it->is_string()) bucketId_ = it->get<std::string>();
    }
}

std::string RemoteImageService::StorageUrl() const {
    if (bucketId_.empty()) {
        engine::Debug::LogError(std::string(Tag) + ": Cannot fetch image from storage, bucket Id is not defined");
        return StorageServer;
    }
    return std::string(StorageServer) + "/" + bucketId_;
}

std::filesystem::path RemoteImageService::CacheFolder() {
    return engine::Application::persistentDataPath() / "RemoteImageCache";
}

// The readable part is for people, and the hash is what tells URLs apart. A URL of 30 bytes
// encodes to 40 characters, of which 30 are kept, giving 30 + 1 + 64 = 95; a URL of 100 bytes or
// more gives 165. The cut also drops the "=" padding, since the encoded text without it is already
// longer than the URL.
std::string RemoteImageService::CacheFileName(const std::string& url) {
    const std::string encoded = Base64UrlSafe(url);
    return encoded.substr(0, std::min<std::size_t>(100, url.size())) + "-" + Sha256Hex(url);
}

std::shared_ptr<RemoteImageDownload> RemoteImageService::LoadRemoteImage(const AssetData& assetData) {
    const std::string value = assetData.value.value_or("");
    switch (assetData.assetType) {
        case AssetType::Image: return getCachedDownload(value);
        case AssetType::ServerImage: return getCachedDownload(StorageUrl() + "/" + value);
        default:
            engine::Debug::LogError(std::string(Tag) +
                                    ": Attempting to loading remote image which is not of ServerImage type");
            return nullptr;
    }
}

std::shared_ptr<RemoteImageDownload> RemoteImageService::getCachedDownload(const std::string& url) {
    const std::filesystem::path path = CacheFolder() / CacheFileName(url);
    std::error_code ec;
    // The overload with an error code answers false when the path cannot be examined, so such a
    // case goes on to the network instead of throwing.
    if (std::filesystem::is_regular_file(path, ec)) {
        Log("RemoteImageService - TRYING FROM CACHE " + url + "  file file://" + path.string());
        auto download = std::make_shared<RemoteImageDownload>(url, true);
        std::ifstream in(path, std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (!in.bad() && !bytes.empty()) {
            Log("RemoteImageService - SUCCESS CACHE LOAD OF " + url);
            // The download is already complete when the caller receives it, unlike one from the
            // network path.
            download->Succeed(std::move(bytes));
        } else {
            // The file is closed before it is removed because some platforms refuse to delete an
            // open file.
            in.close();
            std::filesystem::remove(path, ec);
            const std::string why = "the cached image of " + url + " cannot be read; the file is deleted";
            engine::Debug::LogError(std::string(Tag) + ": " + why);
            download->Fail(why);
        }
        return download;
    }
    auto download = std::make_shared<RemoteImageDownload>(url, false);
    std::string why;
    if (!Fetchable(url, why)) {
        engine::Debug::LogError(std::string(Tag) + ": " + why);
        download->Fail(why);
        return download;
    }
    if (!routineRunner) {
        why = "no routine runner to follow the download of " + url;
        engine::Debug::LogError(std::string(Tag) + ": " + why);
        download->Fail(why);
        return download;
    }
    std::shared_ptr<net::HttpRequest> request;
    // An exception while the request is built or sent becomes a failed download, so callers have
    // one way to learn of errors.
    try {
        request = net::HttpRequest::Get(url);
        request->SetTimeout(TimeoutSeconds);
        request->Send();
    } catch (const std::exception& e) {
        engine::Debug::LogError(std::string(Tag) + ": " + url + ": " + e.what());
        download->Fail(e.what());
        return download;
    }
    routineRunner->StartRoutine(FollowNetwork(request, download, path));
    return download;
}

}  // namespace Zintar
