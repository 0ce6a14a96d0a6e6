#pragma once
#include <climits>
#include <cstddef>
#include <stdexcept>
#include <utility>

#include "platform/engine/Random.h"

namespace Zintar {

class ListUtils {
public:
    // Shuffles in place with a new clock-seeded generator.
    template <class List>
    static void Shuffle(List& list) {
        engine::SystemRandom random;
        Shuffle(list, random);
    }

    // Fisher-Yates from the end to the front with the given generator. Lists of
    // zero or one element draw no number.
    template <class List>
    static void Shuffle(List& list, engine::SystemRandom& random) {
        if (list.size() > static_cast<std::size_t>(INT_MAX))
            throw std::out_of_range("Shuffle: the list is too long to shuffle");
        int n = static_cast<int>(list.size());
        while (n > 1) {
            const int k = random.Next(n);
            --n;
            using std::swap;
            swap(list[static_cast<std::size_t>(k)], list[static_cast<std::size_t>(n)]);
        }
    }
};

}  // namespace Zintar
