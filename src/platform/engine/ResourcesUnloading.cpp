/*
 * Tallies unload requests in an atomic counter; relaxed ordering suffices because the count guards
 * no other data.
 */
#include <atomic>

#include "platform/engine/Resources.h"

namespace engine {

namespace {
std::atomic<int> unloadRequests{0};
}  // namespace

void Resources::UnloadUnusedAssets() { unloadRequests.fetch_add(1, std::memory_order_relaxed); }

int Resources::UnloadUnusedAssetsRequests() { return unloadRequests.load(std::memory_order_relaxed); }

}  // namespace engine
