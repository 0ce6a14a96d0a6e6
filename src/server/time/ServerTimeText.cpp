/*
 * Reads and writes the clock's date-time texts without using the locale or the device's zone.
 * Parse walks a trimmed text once from left to right with a Cursor and gives up at the first
 * mismatch, so nothing is ever rewound. It returns the date and time as written, with the zone
 * offset beside them and not applied; ServerTime::ToLocal does that. Both format functions share
 * one layout and differ only in the suffix.
 */
#include "server/time/ServerTimeText.h"

#include <cctype>
#include <cstdio>
#include <stdexcept>

namespace Zintar {

namespace {

// Peek gives '\0' at the end, which is neither a digit nor a character Parse asks for, so the
// readers stop there without a bounds check of their own. The cursor only views the text, which
// has to outlive it.
class Cursor {
public:
    explicit Cursor(std::string_view text) : text_(text) {}
    bool AtEnd() const { return pos_ >= text_.size(); }
    char Peek() const { return AtEnd() ? '\0' : text_[pos_]; }
    bool Take(char c) {
        if (Peek() != c) return false;
        ++pos_;
        return true;
    }
    // Exactly `count` decimal digits.
    bool Digits(int count, int& value) {
        value = 0;
        for (int i = 0; i < count; ++i) {
            // Digits read before a failure stay consumed; callers must give up on false, as Parse
            // does.
            if (!std::isdigit(static_cast<unsigned char>(Peek()))) return false;
            value = value * 10 + (text_[pos_++] - '0');
        }
        return true;
    }
    // One or more digits of a fraction of a second, as ticks (digits past the seventh dropped).
    bool Fraction(std::int64_t& ticks) {
        ticks = 0;
        int count = 0;
        while (std::isdigit(static_cast<unsigned char>(Peek()))) {
            if (count < 7) ticks = ticks * 10 + (text_[pos_] - '0');
            ++pos_;
            ++count;
        }
        // Pads to seven digits, since a tick is a ten-millionth of a second: ".5" reads 5 and
        // becomes 5,000,000 ticks.
        for (int i = count; i < 7; ++i) ticks *= 10;
        return count > 0;
    }

private:
    std::string_view text_;
    std::size_t pos_ = 0;
};

std::string_view Trim(std::string_view text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
    return text;
}

}  // namespace

std::optional<ParsedTime> ServerTimeText::Parse(std::string_view text) {
    Cursor in(Trim(text));
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    std::int64_t fraction = 0;
    if (!in.Digits(4, year) || !in.Take('-') || !in.Digits(2, month) || !in.Take('-') || !in.Digits(2, day))
        return std::nullopt;
    // With no time part the clock stays at 00:00:00, and a zone may still follow the date.
    if (in.Take('T') || in.Take(' ')) {
        if (!in.Digits(2, hour) || !in.Take(':') || !in.Digits(2, minute)) return std::nullopt;
        if (in.Take(':')) {
            if (!in.Digits(2, second)) return std::nullopt;
            if (in.Take('.') && !in.Fraction(fraction)) return std::nullopt;
        }
    }
    // Stays empty when no zone is named, which callers treat differently from "Z" with its offset
    // of 0.
    std::optional<int> offset;
    if (in.Take('Z')) {
        offset = 0;
    } else if (in.Peek() == '+' || in.Peek() == '-') {
        const int sign = in.Take('-') ? -1 : 1;
        in.Take('+');
        int hours = 0, minutes = 0;
        if (!in.Digits(2, hours)) return std::nullopt;
        if (in.Take(':')) {
            if (!in.Digits(2, minutes)) return std::nullopt;
        } else if (!in.AtEnd() && !in.Digits(2, minutes)) {
            return std::nullopt;
        }
        if (hours > 14 || minutes > 59) return std::nullopt;
        // The sign covers hours and minutes alike: "-03:30" gives -210.
        offset = sign * (hours * 60 + minutes);
    }
    // Rejects trailing characters, so a valid start is not enough.
    if (!in.AtEnd()) return std::nullopt;
    try {
        // The digits are only counted above; a date such as 30 February is caught by this
        // constructor's throw and becomes none.
        Data::DateTime clock(year, month, day, hour, minute, second);
        return ParsedTime{Data::DateTime(clock.Ticks() + fraction), offset};
    } catch (const std::out_of_range&) {
        return std::nullopt;
    }
}

namespace {

std::string Format(const Data::DateTime& t, const char* suffix) {
    // The longest form for a four-digit year is 20 characters and the terminator, so n is the full
    // length of the text.
    char buf[40];
    const int n = std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d%s", t.Year(), t.Month(), t.Day(),
                                t.Hour(), t.Minute(), t.Second(), suffix);
    return std::string(buf, static_cast<std::size_t>(n));
}

}  // namespace

std::string ServerTimeText::FormatUtc(const Data::DateTime& utc) { return Format(utc, "Z"); }

std::string ServerTimeText::FormatPlain(const Data::DateTime& clock) { return Format(clock, ""); }

}  // namespace Zintar
