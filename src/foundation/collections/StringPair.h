#pragma once
// A mutable pair of two strings with a structural hash (the two strings'
// hashes combined with XOR, so swapping them keeps the hash). Equality stays
// identity: two StringPairs are the same only when they are the same object.
#include <string>

namespace Zintar {

class StringPair {
public:
    StringPair() = default;
    StringPair(std::string first, std::string second);

    int GetHashCode() const;

    std::string First;
    std::string Second;
};

}  // namespace Zintar
