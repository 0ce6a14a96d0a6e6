#pragma once
#include <climits>
#include <cstddef>
#include <stdexcept>
#include <vector>

#include "foundation/collections/ListUtils.h"
#include "platform/engine/Random.h"

namespace Zintar {

class IListExtensions {
public:
    // Removes in place every element that satisfies the predicate, testing
    // each once from the last to the first.
    template <class List, class Predicate>
    static void RemoveAll(List& list, Predicate predicate) {
        for (std::size_t i = list.size(); i-- > 0;) {
            // The predicate may have shrunk the list behind our back.
            if (i >= list.size()) continue;
            if (predicate(list[i])) list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }

    // One element chosen uniformly by the engine's shared random generator.
    // An empty list throws std::invalid_argument.
    template <class List>
    static decltype(auto) GetRandomItem(List& list) {
        if (list.empty()) throw std::invalid_argument("GetRandomItem: the list is empty");
        if (list.size() > static_cast<std::size_t>(INT_MAX))
            throw std::out_of_range("GetRandomItem: the list is too long for the engine's random range");
        const int index = engine::Random::Range(0, static_cast<int>(list.size()));
        return list[static_cast<std::size_t>(index)];
    }

    // A new list of the elements in random order; the argument is unchanged.
    template <class List>
    static auto Shuffle(const List& list) {
        std::vector<typename List::value_type> copy(list.begin(), list.end());
        ListUtils::Shuffle(copy);
        return copy;
    }
};

}  // namespace Zintar
