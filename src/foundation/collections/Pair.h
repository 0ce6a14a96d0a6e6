#pragma once
// A mutable pair of two public fields. It defines no equality, hash or text of
// its own: two pairs are the same only when they are the same object.
#include <utility>

namespace Zintar {

template <class T1, class T2>
class Pair {
public:
    Pair() = default;
    Pair(T1 first, T2 second) : First(std::move(first)), Second(std::move(second)) {}

    T1 First{};
    T2 Second{};
};

}  // namespace Zintar
