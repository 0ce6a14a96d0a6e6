#pragma once
// Number parsing with the invariant culture, as the game's stored texts are
// written: optional white space around, an optional leading '+' or '-',
// digits with optional ',' group separators before the decimal point, an
// optional '.' and fraction, an optional exponent (e/E, sign, digits), or one
// of the words "NaN", "Infinity", "-Infinity", "+Infinity" (any case).
// A value beyond the type's range reads as the infinity of its sign.
// Anything else throws FormatException ("Input string was not in a correct format.").
#include <string_view>

#include "platform/engine/TextFormat.h"

namespace engine {

class TextParse {
public:
    static float ParseSingle(std::string_view text);
    static double ParseDouble(std::string_view text);
};

}  // namespace engine
