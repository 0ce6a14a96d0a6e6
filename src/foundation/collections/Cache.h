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
    explicit CacheEntry(TValue value) : _value(std::move(value)), _creationTime(engine::Time::time()) {}

    const TValue& Value() const { return _value; }
    int RequestCount() const { return _requestCount; }

    // The counters saturate rather than overflow.
    void IncRequestCount() {
        if (_requestCount < INT_MAX) ++_requestCount;
    }
    void Retain() {
        if (_refCount < INT_MAX) ++_refCount;
    }
    // No lower bound: releasing more often than retaining leaves the entry
    // unevictable until it is retained back to zero.
    void Release() {
        if (_refCount > INT_MIN) --_refCount;
    }
    bool ReadyForGabage() const { return _refCount == 0; }

    // Requests per game second since creation; infinite for an entry created now.
    float RequestFrequency() const {
        const float elapsed = engine::Time::time() - _creationTime;
        if (elapsed == 0.0f) return std::numeric_limits<float>::infinity();
        return static_cast<float>(_requestCount) / elapsed;
    }

private:
    TValue _value;
    int _refCount = 0;
    int _requestCount = 1;
    float _creationTime;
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

    int MaxSize() const { return _maxSize; }
    void MaxSize(int maxSize) { _maxSize = CheckedSize(maxSize); }

    void Add(const TKey& key) override {
        if (_data.contains(key)) return;
        MakeRoom();
        TValue value = _factory(key);
        Store(key, std::move(value));
    }

    void Add(const TKey& key, const TValue& value) override {
        if (_data.contains(key)) return;
        MakeRoom();
        Store(key, value);
    }

    TValue Get(const TKey& key, bool retain) override {
        auto it = _data.find(key);
        if (it != _data.end()) {
            it->second.IncRequestCount();
            if (retain) it->second.Retain();
            return it->second.Value();
        }
        MakeRoom();
        TValue value = _factory(key);
        CacheEntry& entry = Store(key, std::move(value));
        if (retain) entry.Retain();
        return entry.Value();
    }

    void Release(const TKey& key) override {
        auto it = _data.find(key);
        if (it != _data.end()) it->second.Release();
    }

    void Release(const TValue& value) override {
        for (auto& [key, entry] : _data) {
            if (SameObject(entry.Value(), value)) entry.Release();
        }
    }

    bool ContainsKey(const TKey& key) const override { return _data.contains(key); }

    bool TryGetValue(const TKey& key, TValue& value) const override {
        auto it = _data.find(key);
        if (it == _data.end()) {
            value = TValue{};
            return false;
        }
        value = it->second.Value();
        return true;
    }

protected:
    Cache(Factory factory, Destroyer destroyer, int maxSize)
        : _maxSize(CheckedSize(maxSize)), _factory(std::move(factory)), _destroyer(std::move(destroyer)) {
        if (!_factory) throw std::invalid_argument("Cache: the factory must not be empty");
        if (!_destroyer) _destroyer = [](const TValue&) {};
    }

    TData _data;

private:
    static int CheckedSize(int maxSize) {
        if (maxSize < 0)
            throw std::invalid_argument("Cache: MaxSize must not be negative, got " +
                                        std::to_string(maxSize));
        return maxSize;
    }

    CacheEntry& Store(const TKey& key, TValue value) {
        return _data.insert_or_assign(key, CacheEntry(std::move(value))).first->second;
    }

    void MakeRoom() {
        if (static_cast<long long>(_data.size()) >= _maxSize) EvictOnce();
    }

    void EvictOnce() {
        auto chosen = _data.end();
        float lowest = std::numeric_limits<float>::max();
        for (auto it = _data.begin(); it != _data.end(); ++it) {
            if (!it->second.ReadyForGabage()) continue;
            const float frequency = it->second.RequestFrequency();
            if (frequency < lowest) {
                lowest = frequency;
                chosen = it;
            }
        }
        if (chosen == _data.end()) return;
        // Copies first: the destroyer may reach back into this cache.
        const TKey key = chosen->first;
        const TValue value = chosen->second.Value();
        if (!IsAbsent(value)) _destroyer(value);
        _data.erase(key);
    }

    int _maxSize;
    Factory _factory;
    Destroyer _destroyer;
};

}  // namespace Zintar
