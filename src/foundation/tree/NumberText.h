#pragma once
// The invariant number texts of the data tree's writer.
#include <string>
#include <string_view>

namespace Zintar::Data::NumberText {

// The general form at `precision` significant digits: trailing zeros and the
// point of an integral value dropped; scientific ("1E+20", "1.5E-05") when the
// decimal exponent is below -4 or not below the precision. "NaN",
// "Infinity" and "-Infinity" for the special values.
std::string General(double value, int precision);

// The exact form: the general form at 15 digits when that reads back to the
// same double, else at 17.
std::string Exact(double value);
// The same at 7 digits, else 9, for a 32-bit float.
std::string Exact(float value);

}  // namespace Zintar::Data::NumberText

namespace Zintar::Data::NumberText {

enum class ParseResult { Ok, Format, Overflow };

// Reads an invariant number text ([+-] digits [. digits] [e [+-] digits], at
// least one digit before the exponent) as a double. A value too large is
// Overflow; one too small to represent reads as zero of its sign.
ParseResult ParseDouble(std::string_view text, double& out);

}  // namespace Zintar::Data::NumberText
