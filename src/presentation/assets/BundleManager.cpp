/*
 * Fetches asset bundles by name and version and keeps a limited number of them in memory.
 * GetBundle with a handler and DownloadAndCache both lead into the coroutine Download, which
 * answers from bundles_ when the version matches, waits while the same name is in flight, and
 * otherwise downloads and stores the result. The two containers hold the shared state: bundles_
 * the finished records, flights_ the downloads still running. Download may suspend at its yields,
 * so afterwards it checks that the component still exists and looks records up afresh.
 */
#include "presentation/assets/BundleManager.h"

#include <cfloat>
#include <limits>

#include "foundation/logging/CoreLogger.h"
#include "platform/bundles/AssetBundleDownload.h"
#include "platform/bundles/Caching.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/TextFormat.h"
#include "platform/engine/Time.h"
#include "platform/net/HttpRequest.h"

namespace Zintar::AssetManagement {

namespace {

constexpr const char* BundleModule = "BundleManager";
constexpr const char* BundleSuffix = ".enginebundle";

// Releases the engine's download object however the routine ends: at its
// end, when it is stopped while waiting, or when a handler throws.
struct DownloadRelease {
    std::shared_ptr<engine::AssetBundleDownload> download;
    ~DownloadRelease() {
        if (download) download->Dispose();
    }
};

}  // namespace

// A record made in the present frame has no elapsed time; returning infinity avoids the division
// by zero and keeps CollectGarbage from picking it. Otherwise 6 requests over 4 seconds give 1.5,
// a figure that sinks while the bundle goes unrequested.
float BundleManager::LoadedBundle::RequestFrequency() const {
    const float elapsed = engine::Time::time() - initialRequest;
    if (elapsed <= 0) return std::numeric_limits<float>::infinity();
    return static_cast<float>(numRequests) / elapsed;
}

float BundleManager::LoadedBundle::Age() const { return engine::Time::time() - initialRequest; }

// bundles_ and flights_ are left out on purpose: with shared bundles, an Unload by one manager
// would also hit the other's records.
BundleManager::BundleManager(const BundleManager& other)
    : TaskFactory(other),
      memoryCachedBundles(other.memoryCachedBundles),
      bundleServerAddress(other.bundleServerAddress),
      maintainBundleCache(other.maintainBundleCache),
      scheme(other.scheme) {}

// The pointer leads into the vector, so it holds only until a record is added or erased; do not
// keep it across a co_yield.
BundleManager::LoadedBundle* BundleManager::Find(const std::string& name) {
    for (auto& [held, record] : bundles_)
        if (held == name) return &record;
    return nullptr;
}

// Unlike GetBundle, this counts no request, so looking a bundle up here does not affect which one
// is unloaded next.
const BundleManager::LoadedBundle* BundleManager::FindLoadedBundle(const std::string& name) const {
    for (const auto& [held, record] : bundles_)
        if (held == name) return &record;
    return nullptr;
}

std::vector<std::string> BundleManager::HeldBundleNames() const {
    std::vector<std::string> names;
    for (const auto& [held, record] : bundles_) names.push_back(held);
    return names;
}

engine::RoutineHandle BundleManager::GetBundle(const std::string& name, BundleHandler handler, int version) {
    // The lambda captures copies and a Ref instead of the raw pointer, as the routine can outlive
    // both the caller's arguments and the component.
    return StartRoutine(EnumeratorFactory(
        [self = engine::Ref<BundleManager>(this), name, handler, version] { return Download(self, name, handler, version); }));
}

// A bundle held at another version counts as absent, and no download is started for it.
std::shared_ptr<engine::AssetBundle> BundleManager::GetBundle(const std::string& name, int version) {
    LoadedBundle* record = Find(name);
    if (record == nullptr || record->version != version) return nullptr;
    record->lastRequest = engine::Time::time();
    record->numRequests += 1;
    return record->bundle;
}

bool BundleManager::IsAcceptableBundleName(const std::string& name) {
    if (name.empty()) return false;
    // The search for ".." covers the whole name, so "a..b" is refused while "ui.main" passes.
    return name.find('/') == std::string::npos && name.find("..") == std::string::npos &&
           name.find('?') == std::string::npos && name.find('#') == std::string::npos;
}

std::string BundleManager::UrlEncode(const std::string& text) {
    static constexpr char hex[] = "0123456789ABCDEF";
    std::string encoded;
    // The unsigned type matters: a negative char shifted right would index outside hex. A space
    // (0x20) becomes "%20".
    for (unsigned char c : text) {
        const bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                                c == '-' || c == '.' || c == '_' || c == '~';
        if (unreserved) {
            encoded.push_back(static_cast<char>(c));
        } else {
            encoded.push_back('%');
            encoded.push_back(hex[c >> 4]);
            encoded.push_back(hex[c & 0x0f]);
        }
    }
    return encoded;
}

std::string BundleManager::GetBundleUrl(const std::string& name) const {
    // The suffix is added after encoding, so the name "ui main" ends the address as
    // "ui%20main.enginebundle".
    if (!IsAcceptableBundleName(name)) return "";
    // Configuration may ask for plain http; it is used only for a loopback server.
    return net::SchemeFor(scheme, bundleServerAddress.ip) + "://" + bundleServerAddress.ToString() + "/" + UrlEncode(name) + BundleSuffix;
}

engine::Routine BundleManager::DownloadAndCache(std::string name, BundleHandler handler, int version) {
    return Download(engine::Ref<BundleManager>(this), std::move(name), std::move(handler), version);
}

engine::Routine BundleManager::Download(engine::Ref<BundleManager> self, std::string name, BundleHandler handler,
                                        int version) {
    // Capturing the handler by reference is sound because it is a by-value parameter living in the
    // coroutine frame. An empty handler is skipped.
    auto answer = [&handler](const std::shared_ptr<engine::AssetBundle>& bundle) {
        if (handler) handler(bundle);
    };
    if (!self) {
        answer(nullptr);
        co_return;
    }

    // A request for a bundle that is downloading waits for that download.
    for (;;) {
        // Flights are keyed by name alone, so this test is repeated after a wait. If the finished
        // download failed or brought another version, the loop goes round again, and this request
        // starts its own download once no flight is left.
        if (LoadedBundle* held = self->Find(name); held != nullptr && held->version == version) {
            held->lastRequest = engine::Time::time();
            held->numRequests += 1;
            answer(held->bundle);
            co_return;
        }
        auto flight = self->flights_.find(name);
        if (flight == self->flights_.end()) break;
        // The copied pointer keeps the flight alive after its owner erases the map entry, so done
        // can still be read.
        const std::shared_ptr<Flight> running = flight->second;
        while (!running->done) co_yield nullptr;
        if (!self) {
            answer(nullptr);
            co_return;
        }
    }

    if (!IsAcceptableBundleName(name)) {
        CoreLogger::LogWarning(self->sceneObject().name(), [&] {
            return engine::TextFormat::Format(
                "bundle name {0} refused: a bundle name may not hold \"/\", "
                "\"..\", \"?\" or \"#\"",
                name);
        });
        answer(nullptr);
        co_return;
    }

    auto flight = std::make_shared<Flight>();
    // There is no suspension between finding no flight and registering this one, so two requests
    // cannot both become the owner for one name.
    self->flights_[name] = flight;
    struct FlightGuard {
        engine::Ref<BundleManager> owner;
        std::string name;
        std::shared_ptr<Flight> flight;
        // Runs on every exit, including destruction of a suspended routine; without it the waiting
        // requests would loop for ever. The entry is erased only if it is still this flight.
        ~FlightGuard() {
            flight->done = true;
            if (BundleManager* manager = owner.Get()) {
                auto it = manager->flights_.find(name);
                if (it != manager->flights_.end() && it->second == flight) manager->flights_.erase(it);
            }
        }
    } flightGuard{self, name, flight};

    if (!engine::Caching::ready()) {
        // The cache folder cannot be made: report it rather than wait for ever.
        CoreLogger::LogWarning(self->sceneObject().name(), [&] {
            return engine::TextFormat::Format("unable to retrieve bundle {0}:{1}", self->GetBundleUrl(name),
                                              "the bundle download cache is not available");
        });
        answer(nullptr);
        co_return;
    }
    if (!self->maintainBundleCache) engine::Caching::ClearCache();

    const std::string url = self->GetBundleUrl(name);
    CoreLogger::LogInfo(BundleModule, [&] {
        return engine::TextFormat::Format("for bundle {0}, full url is {1}", name, url);
    });

    DownloadRelease release{engine::AssetBundleDownload::LoadFromCacheOrDownload(url, version)};
    // Yields at least once, even if the download is already done.
    do {
        co_yield release.download;
    } while (!release.download->isDone());
    if (!self) {
        answer(nullptr);
        co_return;
    }

    // A missing bundle is a failure even without an error text. bundles_ is left untouched, so an
    // older version stays held.
    if (!release.download->error().empty() || !release.download->assetBundle()) {
        CoreLogger::LogWarning(self->sceneObject().name(), [&] {
            return engine::TextFormat::Format("unable to retrieve bundle {0}:{1}", url,
                                              release.download->error());
        });
        answer(nullptr);
        co_return;
    }

    std::shared_ptr<engine::AssetBundle> bundle = release.download->assetBundle();
    CoreLogger::LogDebug(BundleModule, [&] {
        return engine::TextFormat::Format("successfully retrieved bundle {0} from {1}", name, url);
    });
    if (LoadedBundle* held = self->Find(name)) {
        CoreLogger::LogDebug(BundleModule, [&] {
            return engine::TextFormat::Format(
                "New version ({0}) of bundle {1} retrieved - unloading old version ({2}) "
                "and caching new one",
                version, name, held->version);
        });
        // The record is updated in place: it keeps its position, request count and start time, so
        // the new version inherits the old one's frequency.
        if (held->bundle) held->bundle->Unload(false);
        held->bundle = bundle;
        held->version = version;
    } else {
        // Runs before the new record is added, so the newcomer is never a candidate. With a limit
        // of 3 and 4 held, one is dropped before the fifth goes in.
        self->CollectGarbage();
        CoreLogger::LogDebug(BundleModule, [&] {
            return engine::TextFormat::Format("caching version {0} of bundle {1}", version, name);
        });
        LoadedBundle record;
        record.bundle = bundle;
        record.version = version;
        record.lastRequest = record.initialRequest = engine::Time::time();
        record.numRequests = 1;
        self->bundles_.emplace_back(name, std::move(record));
    }
    // The record is stored first, so a handler that asks for the same bundle and version again is
    // answered from memory.
    answer(bundle);
}

void BundleManager::CollectGarbage() {
    if (static_cast<int>(bundles_.size()) <= memoryCachedBundles) return;
    float lowest = FLT_MAX;
    std::size_t picked = bundles_.size();
    for (std::size_t i = 0; i < bundles_.size(); ++i) {
        const float frequency = bundles_[i].second.RequestFrequency();
        // The strict comparison lets the earliest held bundle lose a tie.
        if (frequency < lowest) {
            lowest = frequency;
            picked = i;
        }
    }
    // Nothing is picked when the list is empty or when all frequencies are infinite; the list then
    // stays as it is.
    if (picked == bundles_.size()) return;
    if (auto& bundle = bundles_[picked].second.bundle) bundle->Unload(false);
    bundles_.erase(bundles_.begin() + static_cast<std::ptrdiff_t>(picked));
}

}  // namespace Zintar::AssetManagement
