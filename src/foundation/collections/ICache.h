#pragma once
#include <concepts>

namespace Zintar {

// A cache of values made on demand from their keys. Retained entries are
// never evicted until released.
template <class TKey, class TValue>
class ICache {
    static_assert(!std::same_as<TKey, TValue>,
                  "a cache releases by key and by value, so the key and value types must differ");

public:
    virtual ~ICache() = default;
    // Adds an entry made by the factory, unless the key is present. Does not retain.
    virtual void Add(const TKey& key) = 0;
    // Adds the given value, unless the key is present. Does not retain.
    virtual void Add(const TKey& key, const TValue& value) = 0;
    // The key's value, made by the factory on a miss; retained when asked.
    virtual TValue Get(const TKey& key, bool retain) = 0;
    // Releases the key's entry once.
    virtual void Release(const TKey& key) = 0;
    // Releases once every entry that holds this very object.
    virtual void Release(const TValue& value) = 0;
    virtual bool ContainsKey(const TKey& key) const = 0;
    // The value and true, or the default value and false. Not counted as a request.
    virtual bool TryGetValue(const TKey& key, TValue& value) const = 0;
};

}  // namespace Zintar
