#include "server/time/ClockSource.h"

#include <chrono>
#include <ctime>

#include "platform/engine/Time.h"

namespace Zintar {

namespace {

// Ticks of 1970-01-01 00:00:00 counted from 0001-01-01.
constexpr std::int64_t UnixEpochTicks = 621'355'968'000'000'000;

}  // namespace

Data::DateTime SystemClockSource::UtcNow() const {
    const auto sinceEpoch = engine::Time::UtcNow().time_since_epoch();
    const auto ticks = std::chrono::duration_cast<std::chrono::nanoseconds>(sinceEpoch).count() / 100;
    return Data::DateTime(UnixEpochTicks + ticks, Data::DateTimeKind::Utc);
}

Data::TimeSpan SystemClockSource::Monotonic() const {
    // The engine's game time: advanced by the frame loop from the steady clock and scaled by the
    // time scale, so it stands still while the game is paused; stepped by tests.
    return Data::TimeSpan(static_cast<std::int64_t>(engine::Time::timeAsDouble() * Data::TimeSpan::TicksPerSecond));
}

Data::TimeSpan SystemClockSource::LocalOffset(const Data::DateTime& utc) const {
    const std::time_t seconds =
        static_cast<std::time_t>((utc.Ticks() - UnixEpochTicks) / Data::TimeSpan::TicksPerSecond);
    std::tm local{};
    if (localtime_r(&seconds, &local) == nullptr) return Data::TimeSpan();
    return Data::TimeSpan::FromSeconds(local.tm_gmtoff);
}

}  // namespace Zintar
