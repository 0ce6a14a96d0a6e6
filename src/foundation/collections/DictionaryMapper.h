#pragma once
// A hash dictionary whose read of a missing key returns the mapper's result
// for that key without storing it. An empty mapper selects the built-in one,
// which returns the value type's default (null for pointers).
#include <functional>
#include <unordered_map>
#include <utility>

#include "foundation/collections/DictionaryIndexer.h"

namespace Zintar {

template <class TKey, class TValue, class Hash = std::hash<TKey>, class KeyEqual = std::equal_to<TKey>>
class DictionaryMapper : public std::unordered_map<TKey, TValue, Hash, KeyEqual> {
public:
    using Mapper = std::function<TValue(const TKey&)>;
    using Indexer = DictionaryIndexer<DictionaryMapper, TKey, TValue>;

    explicit DictionaryMapper(Mapper mapper = nullptr)
        : mapper_(mapper ? std::move(mapper) : Mapper([](const TKey&) { return TValue{}; })) {}

    TValue Get(const TKey& key) const {
        auto it = this->find(key);
        return it == this->end() ? mapper_(key) : it->second;
    }
    void Set(const TKey& key, TValue value) { this->insert_or_assign(key, std::move(value)); }

    TValue operator[](const TKey& key) const { return Get(key); }
    Indexer operator[](const TKey& key) { return Indexer(*this, key); }

private:
    Mapper mapper_;
};

}  // namespace Zintar
