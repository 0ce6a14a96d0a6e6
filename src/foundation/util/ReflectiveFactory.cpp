/*
 * Finds the registered types that implement an interface and keeps each list in a process-wide map
 * keyed by the interface type. Get ties the map to the registry's generation and calls `build`
 * only on a miss; FindImplementors is the build function that scans the registry.
 */
#include "foundation/util/ReflectiveFactory.h"

#include <unordered_map>

namespace Zintar {

namespace {

struct CacheState {
    // The registry generation the lists were built under; -1 until the first Get and after a
    // reset.
    int generation = -1;
    std::unordered_map<std::type_index, std::vector<const engine::TypeInfo*>> lists;
};

CacheState& State() {
    static CacheState state;
    return state;
}

}  // namespace

const std::vector<const engine::TypeInfo*>& ReflectiveFactoryCache::Get(
    std::type_index interfaceType, std::vector<const engine::TypeInfo*> (*build)(std::type_index)) {
    CacheState& state = State();
    const int generation = engine::TypeRegistry::Instance().Generation();
    // The lists hold plain pointers to the registry's types, so those of another generation are
    // dropped. This also ends the references Get returned earlier.
    if (state.generation != generation) {
        state.lists.clear();
        state.generation = generation;
    }
    if (const auto found = state.lists.find(interfaceType); found != state.lists.end()) return found->second;
    // Only a successful search is kept: a type that is not an interface fails every time.
    std::vector<const engine::TypeInfo*> implementors = build(interfaceType);
    // An unordered_map keeps its elements in place when it grows, so references returned earlier
    // survive this insertion.
    return state.lists.emplace(interfaceType, std::move(implementors)).first->second;
}

void ReflectiveFactoryCache::ResetForTests() {
    State().lists.clear();
    State().generation = -1;
}

std::vector<const engine::TypeInfo*> ReflectiveFactoryCache::FindImplementors(std::type_index interfaceType) {
    const engine::TypeRegistry& registry = engine::TypeRegistry::Instance();
    if (!registry.IsInterface(interfaceType)) {
        throw std::invalid_argument("GetImplementros() only works on interfaces!");
    }
    const std::string name = registry.SimpleNameOf(interfaceType);
    std::vector<const engine::TypeInfo*> implementors;
    for (const engine::TypeInfo* type : registry.Types()) {
        if (type->type() == interfaceType) continue;
        for (const std::type_index& implemented : registry.InterfacesOf(*type)) {
            // Compares simple names, not type identity, so a different interface with the same
            // simple name also counts.
            if (registry.SimpleNameOf(implemented) == name) {
                implementors.push_back(type);
                // Stops at the first match, so a type with several matching interfaces is listed
                // once for this visit.
                break;
            }
        }
    }
    return implementors;
}

}  // namespace Zintar
