/*
 * Hashes string bytes and hands float and double text to the engine's formatter.
 */
#include "foundation/collections/ValueTraits.h"

#include "platform/engine/TextFormat.h"

namespace Zintar::value_detail {

int HashString(std::string_view text) {
    std::uint32_t h = 2166136261u;
    // Unsigned char keeps bytes above 127 from sign-extending into the upper hash bits.
    for (unsigned char c : text) {
        h ^= c;
        h *= 16777619u;
    }
    return static_cast<int>(h);
}

std::string FloatText(float value) {
    return engine::TextFormat::ToText(value);
}
std::string DoubleText(double value) {
    return engine::TextFormat::ToText(value);
}

}  // namespace Zintar::value_detail
