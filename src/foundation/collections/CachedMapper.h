#pragma once
// A hash dictionary whose read of a missing key stores the mapper's result
// under the key and returns it. An empty mapper selects the built-in one,
// which returns the value type's default (null for pointers).
#include <functional>
#include <unordered_map>
#include <utility>

namespace Zintar {

template <class TKey, class TValue, class Hash = std::hash<TKey>, class KeyEqual = std::equal_to<TKey>>
class CachedMapper : public std::unordered_map<TKey, TValue, Hash, KeyEqual> {
public:
    using Mapper = std::function<TValue(const TKey&)>;

    explicit CachedMapper(Mapper mapper = nullptr)
        : mapper_(mapper ? std::move(mapper) : Mapper([](const TKey&) { return TValue{}; })) {}

    // The stored value; a missing key is mapped and stored first. The reference
    // stays valid until the entry is erased.
    TValue& Get(const TKey& key) {
        auto it = this->find(key);
        if (it != this->end()) return it->second;
        // The mapper may itself read this dictionary (memoised recursion), so
        // no iterator is held across the call.
        TValue value = mapper_(key);
        return this->insert_or_assign(key, std::move(value)).first->second;
    }
    void Set(const TKey& key, TValue value) { this->insert_or_assign(key, std::move(value)); }

    TValue& operator[](const TKey& key) { return Get(key); }

private:
    Mapper mapper_;
};

}  // namespace Zintar
