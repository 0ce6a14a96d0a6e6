#pragma once
// A hash dictionary whose read of a missing key stores the factory's result
// under the key and returns it. Without a factory, a missing key gets a new
// default-constructed value.
#include <functional>
#include <stdexcept>
#include <unordered_map>
#include <utility>

namespace Zintar {

template <class TKey, class TValue, class Hash = std::hash<TKey>, class KeyEqual = std::equal_to<TKey>>
class AutoDictionary : public std::unordered_map<TKey, TValue, Hash, KeyEqual> {
public:
    using Factory = std::function<TValue(const TKey&)>;

    AutoDictionary() : factory_([](const TKey&) { return TValue{}; }) {}
    explicit AutoDictionary(Factory factory) : factory_(std::move(factory)) {
        if (!factory_) throw std::invalid_argument("AutoDictionary: the factory must not be empty");
    }

    // The stored value; a missing key is created and stored first. The reference
    // stays valid until the entry is erased.
    TValue& Get(const TKey& key) {
        auto it = this->find(key);
        if (it != this->end()) return it->second;
        TValue value = factory_(key);
        return this->insert_or_assign(key, std::move(value)).first->second;
    }
    void Set(const TKey& key, TValue value) { this->insert_or_assign(key, std::move(value)); }

    TValue& operator[](const TKey& key) { return Get(key); }

private:
    Factory factory_;
};

}  // namespace Zintar
