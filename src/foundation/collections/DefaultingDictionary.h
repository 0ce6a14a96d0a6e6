#pragma once
// A hash dictionary whose read of a missing key yields `Default` and stores
// nothing. Every std::unordered_map operation stays available; through the
// base type the ordinary rules hold (at() throws on a missing key).
#include <functional>
#include <unordered_map>
#include <utility>

#include "foundation/collections/DictionaryIndexer.h"

namespace Zintar {

template <class TKey, class TValue, class Hash = std::hash<TKey>, class KeyEqual = std::equal_to<TKey>>
class DefaultingDictionary : public std::unordered_map<TKey, TValue, Hash, KeyEqual> {
    using Base = std::unordered_map<TKey, TValue, Hash, KeyEqual>;

public:
    using Indexer = DictionaryIndexer<DefaultingDictionary, TKey, TValue>;

    explicit DefaultingDictionary(TValue defaultValue) : default_(std::move(defaultValue)) {}

    const TValue& Default() const { return default_; }
    void Default(TValue value) { default_ = std::move(value); }

    // The stored value, or Default when the key is missing (nothing is stored).
    const TValue& Get(const TKey& key) const {
        auto it = this->find(key);
        return it == this->end() ? default_ : it->second;
    }
    void Set(const TKey& key, TValue value) { this->insert_or_assign(key, std::move(value)); }

    const TValue& operator[](const TKey& key) const { return Get(key); }
    Indexer operator[](const TKey& key) { return Indexer(*this, key); }

    // Adds the pair when the key is absent and returns true; otherwise keeps the stored value.
    bool AddIfMissing(const TKey& key, const TValue& value) { return this->try_emplace(key, value).second; }
    bool AddIfMissing(const std::pair<const TKey, TValue>& pair) {
        return AddIfMissing(pair.first, pair.second);
    }

private:
    TValue default_;
};

}  // namespace Zintar
