/*
 * String helpers for byte conversion, emptiness tests, short number text, truncation and title
 * case. The one-argument ToByteArray uses a process-wide default encoding, kept as a pointer that
 * the setter and the reset replace. The float KiloFormat reduces its input to an int and hands it
 * to the int version, and the C-string SSubstring checks for null before handing over to the
 * string_view one.
 */
#include "foundation/util/StringExtensions.h"

#include <cmath>
#include <limits>
#include <stdexcept>

#include "platform/engine/TextCase.h"
#include "platform/engine/TextFormat.h"

namespace Zintar {

namespace {

// Returns a reference to the pointer itself so that the setter can reassign it. Only the address
// is kept, so an encoding set as default must outlive its use.
const Encoding*& DefaultEncodingSlot() {
    static const Encoding* encoding = &Encoding::ASCII();
    return encoding;
}

// Byte offset just past the first `count` UTF-8 characters (continuation
// bytes are not counted), or npos when the text has no more than `count`.
std::size_t OffsetAfterCharacters(std::string_view text, std::size_t count) {
    std::size_t seen = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if ((byte & 0xC0) == 0x80) continue;
        // For "aéb" and a count of 2, the bytes of é sit at 1 and 2, and b at 3 is the third
        // character, so the offset is 3. With exactly `count` characters this is not reached and
        // the text counts as short enough.
        if (seen == count) return i;
        ++seen;
    }
    return std::string_view::npos;
}

}  // namespace

const Encoding& StringExtensions::DefaultEncoding() { return *DefaultEncodingSlot(); }
void StringExtensions::SetDefaultEncoding(const Encoding& encoding) { DefaultEncodingSlot() = &encoding; }
void StringExtensions::ResetForTests() { DefaultEncodingSlot() = &Encoding::ASCII(); }

std::vector<std::uint8_t> StringExtensions::ToByteArray(std::string_view s, const Encoding& encoding) {
    return encoding.GetBytes(s);
}

std::vector<std::uint8_t> StringExtensions::ToByteArray(std::string_view s) { return DefaultEncoding().GetBytes(s); }

bool StringExtensions::IsNullOrEmpty(const char* s) { return s == nullptr || *s == '\0'; }
bool StringExtensions::IsNullOrEmpty(std::string_view s) { return s.empty(); }
bool StringExtensions::IsNullOrEmpty(const std::string& s) { return s.empty(); }
bool StringExtensions::IsNullOrEmpty(const std::optional<std::string>& s) { return !s || s->empty(); }

std::string StringExtensions::KiloFormat(int n) {
    using engine::TextFormat;
    const auto quotient = [n](float divisor) { return static_cast<float>(n) / divisor; };
    // Tested from the largest limit down, so the first match picks the unit. Values below 10 of a
    // unit get three decimals and larger ones get one: 2500 is divided to 2.5 and 12345 to 12.345.
    // Negative numbers pass every test and are formatted without a unit.
    if (n >= 1000000000) return TextFormat::FormatNumber(quotient(1000000000.0f), "0.000") + "G";
    if (n >= 10000000) return TextFormat::FormatNumber(quotient(1000000.0f), "0.0") + "M";
    if (n >= 1000000) return TextFormat::FormatNumber(quotient(1000000.0f), "0.000") + "M";
    if (n >= 10000) return TextFormat::FormatNumber(quotient(1000.0f), "0.0") + "K";
    if (n >= 1000) return TextFormat::FormatNumber(quotient(1000.0f), "0.000") + "K";
    return TextFormat::FormatNumber(n, "0");
}

std::string StringExtensions::KiloFormat(float n) {
    // NaN fails both range comparisons below and would reach the cast to int, which is undefined
    // for it.
    if (std::isnan(n)) throw std::invalid_argument("KiloFormat: the number is NaN");
    const double floored = std::floor(static_cast<double>(n));
    // Limits are held as doubles because a float cannot represent the highest int exactly.
    // Clamping before the cast also covers the infinities; -0.5 floors to -1.
    constexpr double lowest = std::numeric_limits<int>::min();
    constexpr double highest = std::numeric_limits<int>::max();
    const int whole = floored <= lowest ? std::numeric_limits<int>::min()
                      : floored >= highest ? std::numeric_limits<int>::max()
                                           : static_cast<int>(floored);
    return KiloFormat(whole);
}

std::string StringExtensions::SSubstring(std::string_view str, int maxSize) {
    // Must come before the cast to size_t, which would turn a negative size into a huge count and
    // return the text uncut.
    if (maxSize < 0) throw std::invalid_argument("SSubstring: maxSize is negative (" + std::to_string(maxSize) + ")");
    const std::size_t cut = OffsetAfterCharacters(str, static_cast<std::size_t>(maxSize));
    if (cut == std::string_view::npos) return std::string(str);
    // The marker is added on top of maxSize, so a cut result is longer than maxSize characters.
    return engine::TextFormat::Format("{0}{1}", str.substr(0, cut), "... TRUNCATED");
}

std::string StringExtensions::SSubstring(const char* str, int maxSize) {
    // Building a string_view from a null pointer is undefined, so the check comes first.
    if (str == nullptr) throw std::invalid_argument("SSubstring: the string is absent");
    return SSubstring(std::string_view(str), maxSize);
}

std::string StringExtensions::ToTitle(std::string_view value) {
    return engine::TextCase::ToTitleCase(engine::TextCase::ToLower(value));
}

}  // namespace Zintar
