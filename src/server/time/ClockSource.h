#pragma once
// Where the game clock reads "now" and how it turns UTC into the device's
// local time. The system source reads the engine's UTC wall clock (which tests
// pin) and the C library's time zone; the manual source is set and advanced
// by hand (tests, tools), with a fixed zone.
#include <memory>

#include "foundation/tree/DateTime.h"

namespace Zintar {

class IClockSource {
public:
    virtual ~IClockSource() = default;
    // Now, in UTC (kind Utc).
    virtual Data::DateTime UtcNow() const = 0;
    // How far local time is ahead of UTC at that UTC instant.
    virtual Data::TimeSpan LocalOffset(const Data::DateTime& utc) const = 0;
};

class SystemClockSource final : public IClockSource {
public:
    Data::DateTime UtcNow() const override;
    Data::TimeSpan LocalOffset(const Data::DateTime& utc) const override;
};

class ManualClockSource final : public IClockSource {
public:
    explicit ManualClockSource(Data::DateTime utcNow, Data::TimeSpan localOffset = Data::TimeSpan())
        : utcNow_(utcNow.WithKind(Data::DateTimeKind::Utc)), localOffset_(localOffset) {}

    Data::DateTime UtcNow() const override { return utcNow_; }
    Data::TimeSpan LocalOffset(const Data::DateTime&) const override { return localOffset_; }

    void Set(Data::DateTime utcNow) { utcNow_ = utcNow.WithKind(Data::DateTimeKind::Utc); }
    void Advance(Data::TimeSpan span) { utcNow_ = utcNow_ + span; }
    void SetLocalOffset(Data::TimeSpan offset) { localOffset_ = offset; }

private:
    Data::DateTime utcNow_;
    Data::TimeSpan localOffset_;
};

}  // namespace Zintar
