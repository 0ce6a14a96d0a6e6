#pragma once
// The SDK's rate-us service: satisfaction points against a threshold, a
// cool-down in minutes since the popup was last shown, a never-show flag,
// and the store page opened through the Java app launcher. The SDK manager
// creates it ("VexaRateUsService", VexaMgr::GetRateUs).
//
// Rules:
// - Its stored preferences are "neverShow", "satisfactionPoints",
//   "lastDisplayed" (local date and time as text, "%m/%d/%Y %H:%M:%S"; an
//   empty or unreadable text leaves the earliest time) and
//   "lastUpdatedVersion"; they are not the game's "NeverShow".
// - A new app version (its number without the dots) resets the points to 0
//   before the next point is counted.
// - Points added by the two satisfaction calls stay in memory; only a reset
//   is stored. ShouldShowRateUs resets the points when it answers true.
// - Show stores the display time before it tries the store page; a missing
//   Java class is logged and opens nothing.
#include <chrono>
#include <cstdint>
#include <string>

#include "vexa/core/IVexaService.h"
#include "vexa/core/IVexaServiceManager.h"

namespace Zintar::Plugins::Vexa {

class VexaRateUsService final : public IVexaRateUs {
public:
    using Clock = std::chrono::system_clock;
    static constexpr const char* NeverShowKey = "neverShow";
    static constexpr const char* PointsKey = "satisfactionPoints";
    static constexpr const char* LastDisplayedKey = "lastDisplayed";
    static constexpr const char* LastVersionKey = "lastUpdatedVersion";
    static constexpr const char* AppLauncherClass = "com.zintar.vexakit.core.AppLauncher";
    static constexpr const char* TimeFormat = "%m/%d/%Y %H:%M:%S";

    explicit VexaRateUsService(IVexaServiceManager& manager);

    bool SmallSatisfactionPointReached() override;
    bool LargeSatisfactionPointReached() override;
    bool ShouldShowRateUs() override;
    void Show(int userAction) override;
    void NeverShow() override;
    void vexaStartedEvent() override {}
    IVexaRateUs* GetImplementation() { return this; }
    static void DisplayRateUsModal(const std::string& applicationId, int userAction) {
        (void)applicationId;
        (void)userAction;
    }

    std::int64_t coolDown() const { return coolDown_; }
    std::int64_t satisfactionPointsThreshold() const { return threshold_; }
    std::int64_t satisfactionPoints() const { return points_; }
    bool neverShow() const { return neverShow_; }
    Clock::time_point lastDisplayed() const { return lastDisplayed_; }

    // The local time as the service stores it, and back (none when unreadable).
    static std::string FormatTime(Clock::time_point time);
    static bool ParseTime(const std::string& text, Clock::time_point& time);
    // The app version with every "." removed, as a number; -1 when it is not one.
    static std::int64_t VersionNumber(const std::string& version);

private:
    void CheckVersion();
    bool ShowTest(bool reset);
    void StorePoints(std::int64_t points);

    std::int64_t coolDown_ = 0;
    std::int64_t threshold_ = 0;
    std::int64_t points_ = 0;
    bool neverShow_ = false;
    Clock::time_point lastDisplayed_{};
};

}  // namespace Zintar::Plugins::Vexa
