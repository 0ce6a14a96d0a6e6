#pragma once
// What the meta-game's timers ask of the timed events: when an event ends
// (the event configuration's end date of that event).
#include <optional>
#include <string>

#include "foundation/tree/DateTime.h"

namespace Zintar {

class IEventSystemService {
public:
    virtual ~IEventSystemService() = default;
    // The end date of the event's configuration row; none when there is no such event.
    virtual std::optional<Data::DateTime> GetEventEndDate(const std::string& eventId) const = 0;
};

// No events: no event has an end date.
class NullEventSystemService final : public IEventSystemService {
public:
    std::optional<Data::DateTime> GetEventEndDate(const std::string&) const override { return std::nullopt; }
};

}  // namespace Zintar
