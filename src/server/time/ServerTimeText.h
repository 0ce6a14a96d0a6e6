#pragma once
// The date-time texts of the game clock: the server's ISO 8601 stamps and the
// clock's own stored form.
#include <optional>
#include <string>
#include <string_view>

#include "foundation/tree/DateTime.h"

namespace Zintar {

struct ParsedTime {
    Data::DateTime clock;
    // The text's offset from UTC in minutes; none when the text names no zone.
    std::optional<int> offsetMinutes;
};

class ServerTimeText {
public:
    // "yyyy-MM-dd", optionally followed by "T" (or one blank) and "HH:mm[:ss[.fraction]]",
    // optionally followed by "Z" or an offset "+hh:mm", "+hhmm", "+hh"; blanks around are ignored.
    // None for anything else, or for a date or time that does not exist.
    static std::optional<ParsedTime> Parse(std::string_view text);
    // "yyyy-MM-ddTHH:mm:ssZ" of the clock's date and time (the fraction of a second dropped).
    static std::string FormatUtc(const Data::DateTime& utc);
    // "yyyy-MM-ddTHH:mm:ss" of the clock's date and time, no zone.
    static std::string FormatPlain(const Data::DateTime& clock);
};

}  // namespace Zintar
