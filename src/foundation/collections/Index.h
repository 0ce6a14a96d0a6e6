#pragma once
// A multimap: each key reads as its list of elements. The first read of a key
// creates and stores an empty list; later reads return that same list.
#include <functional>
#include <vector>

#include "foundation/collections/AutoDictionary.h"

namespace Zintar {

template <class TKey, class TElement, class Hash = std::hash<TKey>, class KeyEqual = std::equal_to<TKey>>
class Index : public AutoDictionary<TKey, std::vector<TElement>, Hash, KeyEqual> {
public:
    Index() = default;
};

}  // namespace Zintar
