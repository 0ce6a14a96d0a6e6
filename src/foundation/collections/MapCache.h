/*
 * Binds the shared Cache base to std::unordered_map storage and forwards construction to it,
 * adding no state or behaviour of its own.
 */
#pragma once
// The cache over a hash dictionary: eviction walks follow its enumeration order.
#include <unordered_map>

#include "foundation/collections/Cache.h"

namespace Zintar {

// The order of std::unordered_map is unspecified and can change on a rehash, so callers must not
// rely on which entry a walk reaches first.
template <class TKey, class TValue>
class MapCache : public Cache<TKey, TValue, std::unordered_map<TKey, cache_detail::CacheEntry<TValue>>> {
    using Base = Cache<TKey, TValue, std::unordered_map<TKey, cache_detail::CacheEntry<TValue>>>;

public:
    explicit MapCache(typename Base::Factory factory)
        : Base(std::move(factory), nullptr, Base::DefaultMaxSize) {}
    MapCache(typename Base::Factory factory, typename Base::Destroyer destroyer)
        : Base(std::move(factory), std::move(destroyer), Base::DefaultMaxSize) {}
    MapCache(typename Base::Factory factory, typename Base::Destroyer destroyer, int maxSize)
        : Base(std::move(factory), std::move(destroyer), maxSize) {}
};

}  // namespace Zintar
