#pragma once
// The size-bounded factory cache. At capacity, each insertion first evicts the
// unretained entry with the lowest request frequency (requests per game second
// since its creation); entries created at the present game time are never
// evicted, and when nothing qualifies the cache grows past MaxSize.
// MapCache and SortedCache choose the dictionary, and so the walk order in
// which ties are broken.
#include <climits>
#include <functional>
#include <limits>
#include <stdexcept>
#include <string>
#include <utility>

#include "foundation/collections/ICache.h"
#include "foundation/collections/ValueTraits.h"
#include "platform/engine/Time.h"

namespace Zintar {

namespace cache_detail {

template <class TValue>
class CacheEntry {
public:
    explicit CacheEntry(TValue value) : value_(std::move(value)), creationTime_(engine::Time::time()) {}

    const TValue& Value() const { return value_; }
    int RequestCount() const { return requestCount_; }

    // The counters saturate rather than overflow.
    void IncRequestCount() {
        if (requestCount_ < INT_MAX) ++requestCount_;
    }
    void Retain() {
        if (refCount_ < INT_MAX) ++refCount_;
    }
    // No lower bound: releasing more often than retaining leaves the entry
    // unevictable until it is retained back to zero.
    void Release() {
        if (refCount_ > INT_MIN) --refCount_;
    }
    bool ReadyForGabage() const { return refCount_ == 0; }

    // Requests per game second since creation; infinite for an entry created now.
    float RequestFrequency() const {
        const float elapsed = engine::Time::time() - creationTime_;
        if (elapsed == 0.0f) return std::numeric_limits<float>::infinity();
        return static_cast<float>(requestCount_) / elapsed;
    }

private:
    TValue value_;
    int refCount_ = 0;
    int requestCount_ = 1;
    float creationTime_;
};

// Shared by every cache of one key and value type, whatever its dictionary.
template <class TKey, class TValue>
struct CacheDefaults {
    static constexpr int InitialDefaultMaxSize = 20;
    // The size of a cache constructed without one.
    static inline int DefaultMaxSize = InitialDefaultMaxSize;
    static void ResetForTests() { DefaultMaxSize = InitialDefaultMaxSize; }
};

}  // namespace cache_detail

template <class TKey, class TValue, class TData>
class Cache : public ICache<TKey, TValue>, public cache_detail::CacheDefaults<TKey, TValue> {
public:
    using CacheEntry = cache_detail::CacheEntry<TValue>;
    using Factory = std::function<TValue(const TKey&)>;
    using Destroyer = std::function<void(const TValue&)>;

    int MaxSize() const { return maxSize_; }
    void MaxSize(int maxSize) { maxSize_ = CheckedSize(maxSize); }

    void Add(const TKey& key) override {
        if (data_.contains(key)) return;
        MakeRoom();
        TValue value = factory_(key);
        Store(key, std::move(value));
    }

    void Add(const TKey& key, const TValue& value) override {
        if (data_.contains(key)) return;
        MakeRoom();
        Store(key, value);
    }

    TValue Get(const TKey& key, bool retain) override {
        auto it = data_.find(key);
        if (it != data_.end()) {
            it->second.IncRequestCount();
            if (retain) it->second.Retain();
            return it->second.Value();
        }
        MakeRoom();
        TValue value = factory_(key);
        CacheEntry& entry = Store(key, std::move(value));
        if (retain) entry.Retain();
        return entry.Value();
    }

    void Release(const TKey& key) override {
        auto it = data_.find(key);
        if (it != data_.end()) it->second.Release();
    }

    void Release(const TValue& value) override {
        for (auto& [key, entry] : data_) {
            if (SameObject(entry.Value(), value)) entry.Release();
        }
    }

    bool ContainsKey(const TKey& key) const override { return data_.contains(key); }

    bool TryGetValue(const TKey& key, TValue& value) const override {
        auto it = data_.find(key);
        if (it == data_.end()) {
            value = TValue{};
            return false;
        }
        value = it->second.Value();
        return true;
    }

protected:
    Cache(Factory factory, Destroyer destroyer, int maxSize)
        : maxSize_(CheckedSize(maxSize)), factory_(std::move(factory)), destroyer_(std::move(destroyer)) {
        if (!factory_) throw std::invalid_argument("Cache: the factory must not be empty");
        if (!destroyer_) destroyer_ = [](const TValue&) {};
    }

    TData data_;

private:
    static int CheckedSize(int maxSize) {
        if (maxSize < 0)
            throw std::invalid_argument("Cache: MaxSize must not be negative, got " +
                                        std::to_string(maxSize));
        return maxSize;
    }

    CacheEntry& Store(const TKey& key, TValue value) {
        return data_.insert_or_assign(key, CacheEntry(std::move(value))).first->second;
    }

    void MakeRoom() {
        if (static_cast<long long>(data_.size()) >= maxSize_) EvictOnce();
    }

    void EvictOnce() {
        auto chosen = data_.end();
        float lowest = std::numeric_limits<float>::max();
        for (auto it = data_.begin(); it != data_.end(); ++it) {
            if (!it->second.ReadyForGabage()) continue;
            const float frequency = it->second.RequestFrequency();
            if (frequency < lowest) {
                lowest = frequency;
                chosen = it;
            }
        }
        if (chosen == data_.end()) return;
        // Copies first: the destroyer may reach back into this cache.
        const TKey key = chosen->first;
        const TValue value = chosen->second.Value();
        if (!IsAbsent(value)) destroyer_(value);
        data_.erase(key);
    }

    int maxSize_;
    Factory factory_;
    Destroyer destroyer_;
};

}  // namespace Zintar
