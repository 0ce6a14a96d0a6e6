/*
 * Formats numbers and composite strings by turning a value into a string of decimal digits with a
 * scale, so rounding, grouping and placing the point work on characters and add no binary error.
 * FormatList separates literal text from items and passes each item's argument to FormatArg, which
 * tries the format as a standard letter first and as a custom pattern otherwise. Any shift by
 * powers of ten comes before rounding, and the sign is decided after rounding, so a value that
 * rounds to zero loses its minus. Hexadecimal works on the integer's bits instead. Malformed input
 * is reported by throwing FormatException.
 */
#include "platform/engine/TextFormat.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <vector>

namespace engine {

namespace {

// A decimal number as value = 0.d1d2d3... x 10^scale. Digits hold no leading
// or trailing zeros; zero has no digits.
struct Digits {
    // Stays set when rounding leaves no digits, so code that writes a sign must also test IsZero.
    bool negative = false;
    std::string digits;
    // Position of the decimal point relative to the first digit: 12.5 is "125" with scale 2, 0.05
    // is "5" with scale -1, and 1200 is "12" with scale 4.
    int scale = 0;

    bool IsZero() const { return digits.empty(); }
};

// Restores the invariant after digits were built or cut. Each leading zero removed lowers the
// scale by one, while trailing zeros go without touching it: "00120" with scale 3 becomes "12"
// with scale 1, still 1.2.
void Normalize(Digits& d) {
    std::size_t lead = 0;
    while (lead < d.digits.size() && d.digits[lead] == '0') ++lead;
    d.digits.erase(0, lead);
    d.scale -= static_cast<int>(lead);
    while (!d.digits.empty() && d.digits.back() == '0') d.digits.pop_back();
    // Zero gets one fixed form; a leftover scale would make IntegerPart write that many zeros.
    if (d.digits.empty()) d.scale = 0;
}

Digits FromUnsigned(std::uint64_t magnitude, bool negative) {
    Digits d;
    d.negative = negative;
    d.digits = std::to_string(magnitude);
    // An integer has its point after the last digit, so the scale is the digit count, taken before
    // Normalize strips trailing zeros.
    d.scale = static_cast<int>(d.digits.size());
    Normalize(d);
    return d;
}

Digits FromArgInteger(std::int64_t value) {
    const bool negative = value < 0;
    // Negates in unsigned arithmetic, because the smallest 64-bit value has no positive
    // counterpart in the signed type and negating it there would overflow.
    const std::uint64_t magnitude =
        negative ? static_cast<std::uint64_t>(0) - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
    return FromUnsigned(magnitude, negative);
}

// Parses to_chars' scientific output "d.ddde+XX".
Digits FromScientific(std::string_view text, bool negative) {
    Digits d;
    d.negative = negative;
    const auto e = text.find_first_of("eE");
    const std::string_view mantissa = text.substr(0, e);
    int exponent = 0;
    if (e != std::string_view::npos) {
        std::string_view exp = text.substr(e + 1);
        // from_chars does not accept a leading plus sign, which to_chars writes for exponents that
        // are not negative.
        if (!exp.empty() && exp.front() == '+') exp.remove_prefix(1);
        std::from_chars(exp.data(), exp.data() + exp.size(), exponent);
    }
    for (char c : mantissa) {
        if (c >= '0' && c <= '9') d.digits.push_back(c);
    }
    // The mantissa has one digit before its point, whereas Digits puts the point before the first
    // digit, hence the extra one: "1.25e+01" gives "125" with scale 2, which is 12.5.
    d.scale = exponent + 1;
    Normalize(d);
    return d;
}

template <typename F, typename... Precision>
Digits ScientificDigits(F value, Precision... precision) {
    // The exact expansion of a double has at most 767 significant digits.
    std::array<char, 900> buffer{};
    // The sign is taken off here and read back with signbit, so the parser meets no minus and
    // negative zero is still recognised as negative.
    const F magnitude = std::fabs(value);
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), magnitude,
                                      std::chars_format::scientific, precision...);
    return FromScientific(std::string_view(buffer.data(), static_cast<std::size_t>(result.ptr - buffer.data())),
                          std::signbit(value));
}

// With 780 places after the point every significant digit of a double is written, so later
// rounding sees the exact binary value. Normalize drops the padding zeros.
Digits ExactDigits(double value) { return ScientificDigits(value, 780); }
// Without a precision argument, to_chars gives the fewest digits that read back to the same value
// of the type passed in. This is why float has its own overload.
Digits ShortestDigits(double value) { return ScientificDigits(value); }
Digits ShortestDigits(float value) { return ScientificDigits(value); }
// Scientific form has one digit before the point, so count significant digits need a precision of
// count - 1.
Digits SignificantDigits(double value, int count) { return ScientificDigits(value, count - 1); }
Digits SignificantDigits(float value, int count) { return ScientificDigits(value, count - 1); }

// Keeps the first `keep` digits, rounding halves away from zero.
void RoundDigits(Digits& d, int keep) {
    if (d.IsZero()) return;
    // A negative count means the first digit lies at least one place beyond the last one kept, so
    // even a 9 there is less than half a unit. For 0.04 at no decimals the count is -1 and the
    // result is zero.
    if (keep < 0) {
        d.digits.clear();
        Normalize(d);
        return;
    }
    const auto k = static_cast<std::size_t>(keep);
    if (d.digits.size() <= k) return;
    // Looking at the first dropped digit is enough, since any digits after it can only add to a
    // half already reached.
    const bool up = d.digits[k] >= '5';
    d.digits.resize(k);
    if (up) {
        std::size_t i = k;
        // Carries through trailing nines. For 9.96 kept to two digits, "99" turns into "00", a "1"
        // goes in front and the scale rises from 1 to 2; Normalize leaves "1" with scale 2, which
        // is 10.
        while (i > 0 && d.digits[i - 1] == '9') {
            d.digits[i - 1] = '0';
            --i;
        }
        if (i == 0) {
            d.digits.insert(d.digits.begin(), '1');
            d.scale += 1;
        } else {
            d.digits[i - 1] = static_cast<char>(d.digits[i - 1] + 1);
        }
    }
    Normalize(d);
}

// Rounds to `decimals` places after the point.
void RoundToDecimals(Digits& d, int decimals) { RoundDigits(d, d.scale + decimals); }

// The digit at position `index` counted from the first significant digit.
char DigitAt(const Digits& d, int index) {
    // Positions outside the stored digits are zeros of the number, not errors. Callers rely on
    // this to bring back stripped trailing zeros and to write the zeros between the point and the
    // first digit, as in 0.05.
    if (index < 0 || index >= static_cast<int>(d.digits.size())) return '0';
    return d.digits[static_cast<std::size_t>(index)];
}

// Empty when the scale is zero or negative, that is for values below one; callers that need a "0"
// there add it themselves.
std::string IntegerPart(const Digits& d) {
    std::string out;
    for (int i = 0; i < d.scale; ++i) out.push_back(DigitAt(d, i));
    return out;
}

std::string Grouped(const std::string& integer) {
    std::string out;
    const std::size_t n = integer.size();
    for (std::size_t i = 0; i < n; ++i) {
        out.push_back(integer[i]);
        // Counts the digits still to come, so groups form from the right: "1234567" gets a comma
        // with six and with three digits left, giving "1,234,567".
        const std::size_t rest = n - 1 - i;
        if (rest > 0 && rest % 3 == 0) out.push_back(',');
    }
    return out;
}

// Fixed point with exactly `decimals` places; optional grouping.
std::string FixedText(const Digits& d, int decimals, bool group) {
    std::string integer = IntegerPart(d);
    if (integer.empty()) integer.assign(1, '0');
    std::string out = group ? Grouped(integer) : integer;
    if (decimals > 0) {
        out.push_back('.');
        // Starts at the scale, the index of the first digit after the point. For 0.05 with two
        // decimals it reads indexes -1 and 0, giving "05". The digits must already be rounded, as
        // anything further is cut off.
        for (int i = 0; i < decimals; ++i) out.push_back(DigitAt(d, d.scale + i));
    }
    return out;
}

std::string ExponentText(int exponent, int minDigits, bool plusSign) {
    std::string out;
    if (exponent < 0) {
        out.push_back('-');
    } else if (plusSign) {
        out.push_back('+');
    }
    std::string digits = std::to_string(exponent < 0 ? -exponent : exponent);
    while (static_cast<int>(digits.size()) < minDigits) digits.insert(digits.begin(), '0');
    return out + digits;
}

// The general form: fixed unless the point lies beyond maxDigits or the value
// is below 10^-4, then d.dddE+XX.
std::string GeneralText(const Digits& d, int maxDigits, char expChar) {
    if (d.IsZero()) return "0";
    std::string out;
    int point = d.scale;
    bool scientific = false;
    // The scale of 0.0001 is -3 and stays fixed; 0.00001 has scale -4 and becomes scientific.
    if (point > maxDigits || point < -3) {
        // Scientific form puts the point after the first digit; the true position returns through
        // the exponent, which is scale - 1.
        point = 1;
        scientific = true;
    }
    int index = 0;
    if (point > 0) {
        for (; index < point; ++index) out.push_back(DigitAt(d, index));
    } else {
        out.push_back('0');
    }
    if (index < static_cast<int>(d.digits.size()) || point < 0) {
        out.push_back('.');
        // A negative point is the number of zeros between the decimal point and the first digit:
        // 0.05 has point -1 and gets one zero.
        for (int z = point; z < 0; ++z) out.push_back('0');
        for (; index < static_cast<int>(d.digits.size()); ++index) out.push_back(d.digits[static_cast<std::size_t>(index)]);
    }
    if (scientific) {
        out.push_back(expChar);
        out += ExponentText(d.scale - 1, 2, true);
    }
    return out;
}

std::string WithSign(const Digits& d, std::string body) {
    if (d.negative && !d.IsZero()) return "-" + body;
    return body;
}

template <typename F>
std::string DefaultFloatText(F value, int threshold) {
    // Special values must leave here, because their to_chars text holds no digits to parse.
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value < 0 ? "-Infinity" : "Infinity";
    Digits d = ShortestDigits(value);
    // Raising the limit to the digit count keeps a long integral value in fixed form: a double
    // with 16 significant digits and scale 16 is written out, while 1e15, one digit with scale 16,
    // exceeds 15 and turns scientific.
    const int maxDigits = std::max(static_cast<int>(d.digits.size()), threshold);
    return WithSign(d, GeneralText(d, maxDigits, 'E'));
}

// ---------------------------------------------------------------- standard

struct Standard {
    char letter = 0;   // as written
    int precision = -1;  // -1: none given
};

// Returns false for anything that is not a letter followed only by digits, which tells the caller
// to treat the format as a custom pattern. An empty format counts as G.
bool ParseStandard(std::string_view format, Standard& out) {
    if (format.empty()) {
        out.letter = 'G';
        return true;
    }
    const char first = format.front();
    if (!((first >= 'A' && first <= 'Z') || (first >= 'a' && first <= 'z'))) return false;
    const std::string_view rest = format.substr(1);
    // More than two digits is an error only if they are all digits: "N100" throws, while "Nabc" is
    // left to the custom rules.
    if (rest.size() > 2) {
        for (char c : rest) {
            if (c < '0' || c > '9') return false;
        }
        throw FormatException("format precision out of range (0..99): \"" + std::string(format) + "\"");
    }
    for (char c : rest) {
        if (c < '0' || c > '9') return false;
    }
    out.letter = first;
    out.precision = rest.empty() ? -1 : std::atoi(std::string(rest).c_str());
    return true;
}

// Marked as not returning, so the default case in FormatArg::Format needs no return value.
[[noreturn]] void Unsupported(std::string_view format, std::string_view why) {
    throw FormatException("unsupported numeric format \"" + std::string(format) + "\": " + std::string(why));
}

// ------------------------------------------------------------------ custom

enum class TokenKind { Zero, Hash, Point, Comma, Percent, PerMille, Literal };

struct Token {
    TokenKind kind;
    std::string text;  // for literals
};

// Splits at semicolons outside quotes and escapes. There is always at least one section, possibly
// empty, and those past the third are dropped. The results are views into the format, which must
// outlive them.
std::vector<std::string_view> SplitSections(std::string_view format) {
    std::vector<std::string_view> sections;
    std::size_t start = 0;
    char quote = 0;
    for (std::size_t i = 0; i < format.size(); ++i) {
        const char c = format[i];
        if (quote != 0) {
            if (c == quote) quote = 0;
        } else if (c == '\'' || c == '"') {
            quote = c;
        } else if (c == '\\') {
            // Steps over the escaped character, so that "\;" does not end the section.
            ++i;
        } else if (c == ';') {
            sections.push_back(format.substr(start, i - start));
            start = i + 1;
        }
    }
    sections.push_back(format.substr(start));
    if (sections.size() > 3) sections.resize(3);
    return sections;
}

std::vector<Token> Tokenize(std::string_view section, std::string_view whole) {
    std::vector<Token> tokens;
    // Joins neighbouring literal pieces into one token. Multibyte characters arrive byte by byte
    // and come out whole this way.
    auto literal = [&tokens](std::string text) {
        if (!tokens.empty() && tokens.back().kind == TokenKind::Literal) {
            tokens.back().text += text;
        } else {
            tokens.push_back({TokenKind::Literal, std::move(text)});
        }
    };
    for (std::size_t i = 0; i < section.size(); ++i) {
        const char c = section[i];
        switch (c) {
            case '0': tokens.push_back({TokenKind::Zero, {}}); break;
            case '#': tokens.push_back({TokenKind::Hash, {}}); break;
            case '.': tokens.push_back({TokenKind::Point, {}}); break;
            case ',': tokens.push_back({TokenKind::Comma, {}}); break;
            case '%': tokens.push_back({TokenKind::Percent, {}}); break;
            case '\'':
            case '"': {
                // Only the same kind of quote closes the text, and a backslash inside it is
                // ordinary, matching how SplitSections skips quoted text.
                const std::size_t end = section.find(c, i + 1);
                if (end == std::string_view::npos) {
                    throw FormatException("unterminated quoted text in numeric format \"" + std::string(whole) + "\"");
                }
                literal(std::string(section.substr(i + 1, end - i - 1)));
                i = end;
                break;
            }
            case '\\':
                if (i + 1 >= section.size()) {
                    throw FormatException("numeric format ends with an escape: \"" + std::string(whole) + "\"");
                }
                literal(std::string(1, section[i + 1]));
                ++i;
                break;
            case 'E':
            case 'e': {
                // An E counts as an exponent only when a zero follows it, directly or after a
                // sign: "0E+0" is refused, while the E in "0 Exp" is plain text.
                std::size_t j = i + 1;
                if (j < section.size() && (section[j] == '+' || section[j] == '-')) ++j;
                if (j < section.size() && section[j] == '0') Unsupported(whole, "exponent notation");
                literal(std::string(1, c));
                break;
            }
            default:
                if (section.substr(i, 3) == "\u2030") {
                    tokens.push_back({TokenKind::PerMille, {}});
                    // The per-mille sign takes three bytes in UTF-8; the loop's own increment
                    // covers the third.
                    i += 2;
                } else {
                    literal(std::string(1, c));
                }
                break;
        }
    }
    return tokens;
}

struct CustomLayout {
    std::vector<Token> tokens;
    // Only the first point counts. While this is npos, Analyze treats placeholders as integer
    // digits.
    std::size_t pointToken = std::string::npos;  // index of the decimal point token
    int intDigits = 0;
    int minIntDigits = 0;
    int fracDigits = 0;
    int minFracDigits = 0;
    bool grouping = false;
    int scaleShift = 0;  // powers of ten applied to the value
    bool hasPlaceholders = false;
};

CustomLayout Analyze(std::string_view section, std::string_view whole) {
    CustomLayout layout;
    layout.tokens = Tokenize(section, whole);
    // Holds the number of integer placeholders seen before each comma. What a comma means depends
    // on the final count, so the decision waits until the loop is done.
    std::vector<int> commaPositions;
    int firstZero = -1;
    int lastFracZero = -1;
    for (std::size_t i = 0; i < layout.tokens.size(); ++i) {
        const Token& t = layout.tokens[i];
        const bool beforePoint = layout.pointToken == std::string::npos;
        switch (t.kind) {
            case TokenKind::Zero:
            case TokenKind::Hash:
                layout.hasPlaceholders = true;
                if (beforePoint) {
                    if (t.kind == TokenKind::Zero && firstZero < 0) firstZero = layout.intDigits;
                    ++layout.intDigits;
                } else {
                    if (t.kind == TokenKind::Zero) lastFracZero = layout.fracDigits;
                    ++layout.fracDigits;
                }
                break;
            case TokenKind::Point:
                if (beforePoint) layout.pointToken = i;
                break;
            case TokenKind::Comma:
                if (beforePoint) commaPositions.push_back(layout.intDigits);
                break;
            case TokenKind::Percent: layout.scaleShift += 2; break;
            case TokenKind::PerMille: layout.scaleShift += 3; break;
            case TokenKind::Literal: break;
        }
    }
    for (int position : commaPositions) {
        // In "#,##0" the position is 1 of 4, which turns on grouping. In "0,," both positions
        // equal the count of 1, so the scale drops by 6 and 1234567 prints as "1". A comma ahead
        // of the first placeholder has no effect.
        if (position > 0 && position < layout.intDigits) {
            layout.grouping = true;
        } else if (position > 0 && position == layout.intDigits) {
            layout.scaleShift -= 3;
        }
    }
    // Every integer placeholder from the first zero onward must be filled, even a '#': "#0##"
    // needs three digits.
    layout.minIntDigits = firstZero < 0 ? 0 : layout.intDigits - firstZero;
    // Likewise every fractional place up to the last zero is written: "0.0#0#" needs three
    // decimals and allows four.
    layout.minFracDigits = lastFracZero + 1;
    return layout;
}

// Writes a value already scaled and rounded to the layout's decimals, walking the tokens so that
// literals land between the digits where the pattern has them. The sign is left to FormatCustom.
std::string ApplyCustom(const CustomLayout& layout, const Digits& value) {
    std::string integer = IntegerPart(value);
    while (static_cast<int>(integer.size()) < layout.minIntDigits) integer.insert(integer.begin(), '0');
    const int length = static_cast<int>(integer.size());

    int keepFrac = layout.minFracDigits;
    // Finds the last nonzero decimal the pattern has room for, so optional places after it vanish:
    // "0.0##" writes 1.5 as "1.5" and 1.203 as "1.203".
    for (int j = 0; j < layout.fracDigits; ++j) {
        if (DigitAt(value, value.scale + j) != '0') keepFrac = std::max(keepFrac, j + 1);
    }

    std::string out;
    auto emitInteger = [&](int from, int to) {
        for (int i = from; i < to; ++i) {
            out.push_back(integer[static_cast<std::size_t>(i)]);
            const int rest = length - 1 - i;
            if (layout.grouping && rest > 0 && rest % 3 == 0) out.push_back(',');
        }
    };

    int intPlaceholder = 0;
    int fracPlaceholder = 0;
    bool beforePoint = true;
    for (std::size_t i = 0; i < layout.tokens.size(); ++i) {
        const Token& t = layout.tokens[i];
        switch (t.kind) {
            case TokenKind::Zero:
            case TokenKind::Hash:
                if (beforePoint) {
                    // Lines the placeholders up with the digits from the right. With "00" and 1234
                    // the first placeholder has index 2 and also writes all digits before it,
                    // "123"; the second writes "4". A negative index means the number is too
                    // short, and nothing is written.
                    const int index = length - layout.intDigits + intPlaceholder;
                    if (intPlaceholder == 0) {
                        emitInteger(0, std::max(0, index + 1));
                    } else if (index >= 0) {
                        emitInteger(index, index + 1);
                    }
                    ++intPlaceholder;
                } else {
                    if (fracPlaceholder < keepFrac) out.push_back(DigitAt(value, value.scale + fracPlaceholder));
                    ++fracPlaceholder;
                }
                break;
            case TokenKind::Point:
                if (i == layout.pointToken) {
                    // A pattern such as ".00" has no integer placeholder to carry the digits, so
                    // they are written at the point: 12.5 gives "12.50".
                    if (layout.intDigits == 0) emitInteger(0, length);
                    beforePoint = false;
                    if (keepFrac > 0) out.push_back('.');
                }
                break;
            case TokenKind::Comma: break;
            case TokenKind::Percent: out.push_back('%'); break;
            case TokenKind::PerMille: out += "\u2030"; break;
            case TokenKind::Literal: out += t.text; break;
        }
    }
    return out;
}

std::string FormatCustom(std::string_view format, const Digits& source) {
    const auto sections = SplitSections(format);
    std::size_t chosen = 0;
    bool writeSign = true;
    // The negative section replaces the automatic minus, so its pattern must supply any sign
    // itself. An empty one is ignored, and the first section is used with a minus.
    if (source.negative && !source.IsZero() && sections.size() >= 2 && !sections[1].empty()) {
        chosen = 1;
        writeSign = false;
    }
    CustomLayout layout = Analyze(sections[chosen], format);
    Digits value = source;
    // Percent and trailing commas only move the point, which keeps the scaling exact. It has to
    // precede rounding, since the pattern's decimals apply to the scaled value.
    value.scale += layout.scaleShift;
    if (value.IsZero()) value.scale = 0;
    RoundToDecimals(value, layout.fracDigits);
    // Tested after rounding, so small values reach the zero section too: 0.04 with "0.0;-0.0;none"
    // gives "none".
    if (value.IsZero() && sections.size() == 3 && !sections[2].empty() && chosen != 2) {
        layout = Analyze(sections[2], format);
        return ApplyCustom(layout, Digits{});
    }
    std::string body = ApplyCustom(layout, value);
    if (writeSign && value.negative && !value.IsZero()) body.insert(body.begin(), '-');
    return body;
}

std::string HexText(std::uint64_t bits, int width, bool upper, int precision) {
    // Cuts a sign-extended value back to its own type's width: -1 held in 4 bytes prints as
    // FFFFFFFF. Eight bytes need no mask, and a shift by 64 would be undefined.
    if (width > 0 && width < 8) bits &= (std::uint64_t{1} << (width * 8)) - 1;
    const char* alphabet = upper ? "0123456789ABCDEF" : "0123456789abcdef";
    std::string out;
    // The body runs at least once, so zero prints as "0".
    do {
        out.insert(out.begin(), alphabet[bits & 0xF]);
        bits >>= 4;
    } while (bits != 0);
    while (static_cast<int>(out.size()) < precision) out.insert(out.begin(), '0');
    return out;
}

}  // namespace

std::string FormatArg::ToText() const {
    switch (kind_) {
        case Kind::Empty: return {};
        case Kind::Signed: return std::to_string(signed_);
        case Kind::Unsigned: return std::to_string(unsigned_);
        // Float keeps its own path, because widening it to double first would give 0.1f many more
        // digits than "0.1".
        case Kind::Single: return TextFormat::ToText(single_);
        case Kind::Double: return TextFormat::ToText(double_);
        case Kind::Text: return text_;
    }
    return {};
}

std::string FormatArg::Format(std::string_view format) const {
    if (!IsNumber()) return ToText();
    const bool integer = kind_ == Kind::Signed || kind_ == Kind::Unsigned;
    const bool isFloat = kind_ == Kind::Single;
    const double asDouble = kind_ == Kind::Single ? static_cast<double>(single_) : double_;

    if (!integer && (std::isnan(asDouble) || std::isinf(asDouble))) {
        // Special values ignore the format, except that D and X still throw as they do for other
        // floating values.
        Standard probe;
        if (ParseStandard(format, probe)) {
            // Clearing bit 0x20 turns an ASCII lower-case letter into its capital; ParseStandard
            // admits only letters here.
            const char upper = static_cast<char>(probe.letter & ~0x20);
            if (upper == 'D' || upper == 'X') Unsupported(format, "integer format on a floating value");
        }
        if (std::isnan(asDouble)) return "NaN";
        return asDouble < 0 ? "-Infinity" : "Infinity";
    }

    auto exact = [&]() -> Digits {
        if (kind_ == Kind::Signed) return FromArgInteger(signed_);
        if (kind_ == Kind::Unsigned) return FromUnsigned(unsigned_, false);
        return ExactDigits(asDouble);
    };

    Standard standard;
    if (!ParseStandard(format, standard)) {
        // Custom patterns start from 15 or 7 significant digits, which hides binary noise: the
        // double sum 0.1 + 0.2 enters as 0.3. Integers keep all their digits.
        Digits source = integer ? exact() : (isFloat ? SignificantDigits(single_, 7) : SignificantDigits(double_, 15));
        return FormatCustom(format, source);
    }

    const char letter = standard.letter;
    const char upper = static_cast<char>(letter & ~0x20);
    const int precision = standard.precision;
    switch (upper) {
        case 'D': {
            if (!integer) Unsupported(format, "integer format on a floating value");
            Digits d = exact();
            // Brings back the trailing zeros that Normalize removed; zero has no digits at all and
            // needs its "0" added. Padding comes before the sign, so -42 with D5 is "-00042".
            std::string digits = IntegerPart(d);
            if (digits.empty()) digits.assign(1, '0');
            while (static_cast<int>(digits.size()) < precision) digits.insert(digits.begin(), '0');
            return WithSign(d, digits);
        }
        case 'X': {
            if (!integer) Unsupported(format, "integer format on a floating value");
            // The conversion sign-extends to 64 bits; HexText uses the recorded width to undo that
            // for narrower types.
            const std::uint64_t bits = kind_ == Kind::Signed ? static_cast<std::uint64_t>(signed_) : unsigned_;
            return HexText(bits, width_, letter == 'X', precision);
        }
        case 'F':
        case 'N': {
            const int decimals = precision < 0 ? 2 : precision;
            Digits d = exact();
            RoundToDecimals(d, decimals);
            return WithSign(d, FixedText(d, decimals, upper == 'N'));
        }
        case 'P': {
            const int decimals = precision < 0 ? 2 : precision;
            Digits d = exact();
            // Multiplies by 100 by moving the point, so 0.125 becomes 12.5 and prints as "12.50
            // %". Zero is skipped because its scale must stay 0.
            if (!d.IsZero()) d.scale += 2;
            RoundToDecimals(d, decimals);
            return WithSign(d, FixedText(d, decimals, true) + " %");
        }
        case 'E': {
            const int decimals = precision < 0 ? 6 : precision;
            Digits d = exact();
            // One digit stands before the point, so one more than the decimals is kept: 12345 with
            // E2 keeps "123" and prints "1.23E+004".
            RoundDigits(d, decimals + 1);
            std::string out(1, DigitAt(d, 0));
            if (decimals > 0) {
                out.push_back('.');
                for (int i = 1; i <= decimals; ++i) out.push_back(DigitAt(d, i));
            }
            out.push_back(letter == 'E' ? 'E' : 'e');
            out += ExponentText(d.IsZero() ? 0 : d.scale - 1, 3, true);
            return WithSign(d, out);
        }
        case 'G':
        case 'R': {
            const char expChar = letter == 'g' ? 'e' : 'E';
            // A precision of 0 counts as none given.
            if (upper == 'R' || precision <= 0) return ToText();
            Digits d = exact();
            RoundDigits(d, precision);
            // The precision also limits the fixed form: 1234 with G2 rounds to "12", and its scale
            // of 4 exceeds 2, so it prints as "1.2E+03".
            return WithSign(d, GeneralText(d, precision, expChar));
        }
        default:
            Unsupported(format, "unknown standard format letter");
    }
}

std::string TextFormat::ToText(float value) { return DefaultFloatText(value, 7); }
std::string TextFormat::ToText(double value) { return DefaultFloatText(value, 15); }

std::string TextFormat::FormatList(std::string_view format, std::span<const FormatArg> args) {
    std::string out;
    const std::size_t n = format.size();
    // Throws on every call, so the code after a failed check can rely on that check having held.
    auto fail = [&format](const std::string& why) {
        throw FormatException(why + " in format \"" + std::string(format) + "\"");
    };
    for (std::size_t i = 0; i < n; ++i) {
        const char c = format[i];
        if (c == '}') {
            if (i + 1 < n && format[i + 1] == '}') {
                out.push_back('}');
                ++i;
                continue;
            }
            fail("unmatched '}'");
        }
        if (c != '{') {
            out.push_back(c);
            continue;
        }
        if (i + 1 < n && format[i + 1] == '{') {
            out.push_back('{');
            ++i;
            continue;
        }
        // An item ends at the first closing brace, so its format cannot contain one.
        const std::size_t close = format.find('}', i + 1);
        if (close == std::string_view::npos) fail("unterminated format item");
        std::string_view item = format.substr(i + 1, close - i - 1);
        i = close;

        std::string_view formatString;
        // The colon is split off before the comma is looked for; otherwise the comma in
        // "{0:#,##0}" would be taken for an alignment.
        if (const auto colon = item.find(':'); colon != std::string_view::npos) {
            formatString = item.substr(colon + 1);
            item = item.substr(0, colon);
        }
        int alignment = 0;
        if (const auto comma = item.find(','); comma != std::string_view::npos) {
            std::string_view align = item.substr(comma + 1);
            item = item.substr(0, comma);
            while (!align.empty() && align.front() == ' ') align.remove_prefix(1);
            while (!align.empty() && align.back() == ' ') align.remove_suffix(1);
            const auto parsed = std::from_chars(align.data(), align.data() + align.size(), alignment);
            // The whole text must be used up, so "5x" is refused rather than read as 5. The
            // argument index below is held to the same rule.
            if (align.empty() || parsed.ec != std::errc{} || parsed.ptr != align.data() + align.size()) {
                fail("bad alignment");
            }
        }
        while (!item.empty() && item.back() == ' ') item.remove_suffix(1);
        std::size_t index = 0;
        const auto parsed = std::from_chars(item.data(), item.data() + item.size(), index);
        if (item.empty() || parsed.ec != std::errc{} || parsed.ptr != item.data() + item.size()) {
            fail("bad argument index");
        }
        if (index >= args.size()) {
            fail("argument index " + std::to_string(index) + " past the " + std::to_string(args.size()) +
                 " argument(s)");
        }
        std::string text = formatString.empty() ? args[index].ToText() : args[index].Format(formatString);
        // The sign only chooses the side; its absolute value is the minimum width, and longer text
        // is never cut.
        const std::size_t width = static_cast<std::size_t>(alignment < 0 ? -alignment : alignment);
        if (text.size() < width) {
            const std::string pad(width - text.size(), ' ');
            text = alignment < 0 ? text + pad : pad + text;
        }
        out += text;
    }
    return out;
}

}  // namespace engine
