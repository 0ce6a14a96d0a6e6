#pragma once
// The indexer of a dictionary whose read of a missing key does not store
// anything: `dict[key]` reads through the dictionary's Get, `dict[key] = value`
// stores through its Set. The proxy keeps its own copy of the key; use it
// within the expression that made it (as one uses an indexer), not as a value.
#include <utility>

namespace Zintar {

template <class Dict, class TKey, class TValue>
class DictionaryIndexer {
public:
    using ReadType = decltype(std::declval<const Dict&>().Get(std::declval<const TKey&>()));

    DictionaryIndexer(Dict& dict, TKey key) : dict_(&dict), key_(std::move(key)) {}

    operator ReadType() const { return dict_->Get(key_); }
    ReadType Value() const { return dict_->Get(key_); }

    DictionaryIndexer& operator=(TValue value) {
        dict_->Set(key_, std::move(value));
        return *this;
    }
    // d[a] = d[b] copies the value, it does not rebind the indexer.
    DictionaryIndexer& operator=(const DictionaryIndexer& other) { return *this = TValue(other.Value()); }

    friend bool operator==(const DictionaryIndexer& indexer, const TValue& value) {
        return indexer.Value() == value;
    }

private:
    Dict* dict_;
    TKey key_;
};

}  // namespace Zintar
