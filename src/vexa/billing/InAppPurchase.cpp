/*
 * Keeps one shared instance per purchase name in a process-wide registry, with a map for lookup
 * and a vector for registration order.
 */
#include "vexa/billing/InAppPurchase.h"

#include <map>

namespace Zintar {

namespace {
struct Registry {
    std::map<std::string, std::shared_ptr<InAppPurchase>> byName;
    std::vector<std::shared_ptr<InAppPurchase>> ordered;
    // An unknown name is added to both containers together, so asking for a name twice never lists
    // it twice.
    std::shared_ptr<InAppPurchase> Get(const std::string& name) {
        auto& slot = byName[name];
        if (!slot) {
            slot = std::make_shared<InAppPurchase>(name);
            ordered.push_back(slot);
        }
        return slot;
    }
};
Registry& TheRegistry() {
    // Registering NoAds inside the initialiser makes it the first entry of Events().
    static Registry registry = [] {
        Registry r;
        r.Get("NoAds");
        return r;
    }();
    return registry;
}
}  // namespace

std::shared_ptr<InAppPurchase> InAppPurchase::NameToEvent(const std::string& name) { return TheRegistry().Get(name); }

const std::shared_ptr<InAppPurchase>& InAppPurchase::NoAds() {
    static const std::shared_ptr<InAppPurchase> noAds = TheRegistry().Get("NoAds");
    return noAds;
}

std::vector<std::shared_ptr<InAppPurchase>> InAppPurchase::Events() { return TheRegistry().ordered; }

}  // namespace Zintar
