#pragma once
// The cache over a dictionary ordered by key: eviction walks go in ascending
// key order, so among equal frequencies the lowest key is evicted.
#include <map>

#include "foundation/collections/Cache.h"

namespace Zintar {

template <class TKey, class TValue>
class SortedCache : public Cache<TKey, TValue, std::map<TKey, cache_detail::CacheEntry<TValue>>> {
    using Base = Cache<TKey, TValue, std::map<TKey, cache_detail::CacheEntry<TValue>>>;

public:
    explicit SortedCache(typename Base::Factory factory)
        : Base(std::move(factory), nullptr, Base::DefaultMaxSize) {}
    SortedCache(typename Base::Factory factory, typename Base::Destroyer destroyer)
        : Base(std::move(factory), std::move(destroyer), Base::DefaultMaxSize) {}
    SortedCache(typename Base::Factory factory, typename Base::Destroyer destroyer, int maxSize)
        : Base(std::move(factory), std::move(destroyer), maxSize) {}
};

}  // namespace Zintar
