/*
 * Fetches one version of a bundle, from the cache if it reads back and otherwise over HTTP. Begin
 * either finishes within the call or leaves a request whose completion runs OnReply. Every
 * outcome, Dispose included, goes through Finish, which settles the result once.
 */
#include "platform/bundles/AssetBundleDownload.h"

#include "platform/bundles/Caching.h"
#include "platform/engine/Debug.h"

namespace engine {

std::shared_ptr<AssetBundleDownload> AssetBundleDownload::LoadFromCacheOrDownload(std::string url, int version) {
    auto download = std::make_shared<AssetBundleDownload>(Key(), std::move(url), version);
    // Begin is kept out of the constructor because shared_from_this needs an owning shared_ptr to
    // exist already.
    download->Begin();
    return download;
}

AssetBundleDownload::AssetBundleDownload(Key, std::string url, int version) : url_(std::move(url)), version_(version) {}

AssetBundleDownload::~AssetBundleDownload() {
    if (request_ && !request_->isDone()) request_->Abort();
}

void AssetBundleDownload::Begin() {
    if (auto cached = Caching::Read(url_, version_)) {
        try {
            // Set before Finish, so that code resumed by the completion already sees where the
            // bundle came from.
            fromCache_ = true;
            Finish(AssetBundle::LoadFromText(*cached), "");
            return;
        } catch (const std::exception& e) {
            fromCache_ = false;
            Debug::LogWarning("AssetBundleDownload: the cached version " + std::to_string(version_) + " of " + url_ +
                              " is unreadable and is fetched again: " + e.what());
            Caching::Remove(url_, version_);
        }
    }
    try {
        request_ = net::HttpRequest::Get(url_);
        request_->SetTimeout(DownloadTimeout);
        // Read no further than a bundle may be: the transfer stops at the limit.
        request_->SetMaxReplyBytes(BundleDocument::MaxBytes);
        request_->Send();
    } catch (const std::exception& e) {
        request_.reset();
        Finish(nullptr, std::string("the request cannot be sent: ") + e.what());
        return;
    }
    // The operation owns the request, so a strong pointer in the handler would form a cycle and
    // the destructor could not abort an abandoned transfer.
    std::weak_ptr<AssetBundleDownload> weak = std::static_pointer_cast<AssetBundleDownload>(shared_from_this());
    request_->OnCompleted([weak](AsyncOperation&) {
        if (auto self = weak.lock()) self->OnReply();
    });
}

void AssetBundleDownload::OnReply() {
    // Dispose empties request_ before aborting, so a completion raised by the abort stops here and
    // the error stays "disposed".
    if (isDone() || !request_) return;
    // Finish drops the request this refers to, so error texts are built, and the body stored,
    // before it is called.
    const net::HttpRequest& request = *request_;
    if (request.error() != net::HttpError::None) {
        Finish(nullptr, std::string(net::ToString(request.error())) +
                            (request.errorText().empty() ? "" : ": " + request.errorText()));
        return;
    }
    if (request.statusCode() != 200) {
        Finish(nullptr, "HTTP status " + std::to_string(request.statusCode()) +
                            (request.statusLine().empty() ? "" : " (" + request.statusLine() + ")"));
        return;
    }
    if (request.body().size() > BundleDocument::MaxBytes) {
        Finish(nullptr, "the reply is larger than " + std::to_string(BundleDocument::MaxBytes) + " bytes");
        return;
    }
    std::shared_ptr<AssetBundle> bundle;
    try {
        bundle = AssetBundle::LoadFromText(request.body());
    } catch (const std::exception& e) {
        Finish(nullptr, std::string("the reply is not a bundle: ") + e.what());
        return;
    }
    // A bundle that cannot be cached is still usable now; the next run fetches it again.
    Caching::Store(url_, version_, request.body());
    Finish(std::move(bundle), "");
}

void AssetBundleDownload::Finish(std::shared_ptr<AssetBundle> bundle, std::string error) {
    // The first result wins. Bundle and error are set before Complete, since waiting code reads
    // them as soon as the operation is done.
    if (isDone()) return;
    bundle_ = std::move(bundle);
    error_ = std::move(error);
    request_.reset();
    Complete();
}

void AssetBundleDownload::Dispose() {
    // After completion only the bundle reference goes; error() keeps its value, so an empty error
    // no longer means that there is a bundle.
    if (isDone()) {
        bundle_.reset();
        return;
    }
    if (request_) {
        auto request = std::move(request_);
        request->Abort();
    }
    Finish(nullptr, "disposed");
    bundle_.reset();
}

}  // namespace engine
