#pragma once
// Where the game clock reads "now" and how it turns UTC into the device's
// local time. A source has two clocks: the wall clock (UTC, which the player
// may set back and forth) and a monotonic one that only counts time passing;
// the game clock takes the wall clock once, when it is set, and counts on the
// monotonic one from then. The system source reads the engine's UTC wall clock
// (which tests pin), the engine's game time as its monotonic clock (advanced
// by the frame loop from the steady clock and scaled, so it stands still at
// time scale 0) and the C library's time zone; the manual source is set and
// advanced by hand (tests, tools), with a fixed zone: Set moves only its wall
// clock (a device clock changed), Advance both.
#include <memory>

#include "foundation/tree/DateTime.h"

namespace Zintar {

class IClockSource {
public:
    virtual ~IClockSource() = default;
    // Now, in UTC (kind Utc).
    virtual Data::DateTime UtcNow() const = 0;
    // Time passed since some fixed start; never goes back, whatever the wall clock does.
    virtual Data::TimeSpan Monotonic() const = 0;
    // How far local time is ahead of UTC at that UTC instant.
    virtual Data::TimeSpan LocalOffset(const Data::DateTime& utc) const = 0;
};

class SystemClockSource final : public IClockSource {
public:
    Data::DateTime UtcNow() const override;
    Data::TimeSpan Monotonic() const override;
    Data::TimeSpan LocalOffset(const Data::DateTime& utc) const override;
};

class ManualClockSource final : public IClockSource {
public:
    explicit ManualClockSource(Data::DateTime utcNow, Data::TimeSpan localOffset = Data::TimeSpan())
        : utcNow_(utcNow.WithKind(Data::DateTimeKind::Utc)), localOffset_(localOffset) {}

    Data::DateTime UtcNow() const override { return utcNow_; }
    Data::TimeSpan Monotonic() const override { return monotonic_; }
    Data::TimeSpan LocalOffset(const Data::DateTime&) const override { return localOffset_; }

    // The device clock is changed: no time passes.
    void Set(Data::DateTime utcNow) { utcNow_ = utcNow.WithKind(Data::DateTimeKind::Utc); }
    // Time passes (a negative span is taken as none).
    void Advance(Data::TimeSpan span) {
        if (span.Ticks() <= 0) return;
        utcNow_ = utcNow_ + span;
        monotonic_ = monotonic_ + span;
    }
    void SetLocalOffset(Data::TimeSpan offset) { localOffset_ = offset; }

private:
    Data::DateTime utcNow_;
    Data::TimeSpan monotonic_;
    Data::TimeSpan localOffset_;
};

}  // namespace Zintar
