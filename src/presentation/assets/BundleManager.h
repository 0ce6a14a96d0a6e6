#pragma once
// Bundles held in memory, fetched through the engine's versioned download
// cache from the bundle server. A scene component (a task factory, so it runs
// its own routines): the asset manager derives from it.
//
// Addresses: <scheme>://<bundleServerAddress>/<url-encoded name>.enginebundle,
// the scheme "https" unless configured otherwise ("http" only for a loopback
// server). A bundle name holding "/",
// "..", "?" or "#" (or an empty one) is refused: logged, never requested. A
// name never becomes a file-system path; the download cache keys files by a
// hash of the address.
//
// Memory: up to memoryCachedBundles + 1 bundles are held; adding one more
// first unloads the held bundle with the lowest request frequency (requests
// per game second since it was first held), keeping the objects already
// loaded from it. Two requests for a bundle that is still downloading share
// the one download: the later waits for it and is answered from memory.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "foundation/logging/ServerAddress.h"
#include "core/tasks/TaskFactory.h"
#include "platform/bundles/AssetBundle.h"
#include "platform/engine/Routine.h"
#include "platform/engine/YieldInstruction.h"

namespace Zintar::AssetManagement {

// Receives the bundle, or none when it could not be had.
using BundleHandler = std::function<void(const std::shared_ptr<engine::AssetBundle>& bundle)>;

class BundleManager : public TaskFactory {
public:
    // One bundle held in memory.
    class LoadedBundle {
    public:
        std::shared_ptr<engine::AssetBundle> bundle;
        int version = 0;
        float lastRequest = 0;     // game time of the last request
        float initialRequest = 0;  // game time when the record was made
        int numRequests = 1;

        // numRequests / (now - initialRequest); infinite in the frame the record was made.
        float RequestFrequency() const;
        // Game seconds since the record was made.
        float Age() const;
    };

    // --- settings ---
    int memoryCachedBundles = 3;
    ServerAddress bundleServerAddress{"127.0.0.1", 8080};
    // False clears the engine's bundle download cache before every download.
    bool maintainBundleCache = true;
    // "https" or "http"; the framework configuration may set it (see AssetManager).
    std::string scheme = "https";

    // Starts DownloadAndCache as a routine on this component and returns it.
    engine::RoutineHandle GetBundle(const std::string& name, BundleHandler handler, int version);
    // The bundle held at exactly that version (recording a request), or none.
    std::shared_ptr<engine::AssetBundle> GetBundle(const std::string& name, int version);
    // The bundle's address; "" for a refused name.
    std::string GetBundleUrl(const std::string& name) const;
    // Whether a bundle name may be requested: not empty and without "/", "..", "?" or "#".
    static bool IsAcceptableBundleName(const std::string& name);
    // Percent-encodes every byte but the unreserved ones (letters, digits, "-._~").
    static std::string UrlEncode(const std::string& text);

    // Hands the handler the bundle: from memory when held at that version,
    // else loaded from the download cache or the network.
    engine::Routine DownloadAndCache(std::string name, BundleHandler handler, int version);
    // Unloads the least requested bundle when more than memoryCachedBundles are held.
    void CollectGarbage();

    // The held bundles in the order they were first held.
    std::vector<std::string> HeldBundleNames() const;
    // The record of a held bundle; nullptr when none is held under that name.
    const LoadedBundle* FindLoadedBundle(const std::string& name) const;

protected:
    BundleManager() = default;
    // A copy holds no bundles of its own.
    BundleManager(const BundleManager& other);

    // Loaded bundles by bundle name, in the order first held.
    std::vector<std::pair<std::string, LoadedBundle>> bundles_;

private:
    // A download in flight, shared with the requests that wait for it.
    struct Flight {
        bool done = false;
    };

    LoadedBundle* Find(const std::string& name);
    static engine::Routine Download(engine::Ref<BundleManager> self, std::string name, BundleHandler handler,
                                    int version);

    std::map<std::string, std::shared_ptr<Flight>> flights_;
};

}  // namespace Zintar::AssetManagement
