/*
 * Hashes both strings and XORs the results, so a pair holding the same string twice hashes to 0.
 */
#include "foundation/collections/StringPair.h"

#include <utility>

#include "foundation/collections/ValueTraits.h"

namespace Zintar {

StringPair::StringPair(std::string first, std::string second)
    : First(std::move(first)), Second(std::move(second)) {}

int StringPair::GetHashCode() const {
    return HashCode(First) ^ HashCode(Second);
}

}  // namespace Zintar
