/*
 * Decides when the player may be asked for a rating and opens the store page. Settings come from
 * the SDK's local configuration and saved state from PlayerPrefs, both read once in the
 * constructor. Game events add satisfaction points, and ShowTest weighs them against the
 * never-show flag, the cool-down and the threshold. Show restarts the cool-down, and a newer app
 * version sets the points back to zero.
 */
#include "vexa/rateus/VexaRateUsService.h"

#include <charconv>
#include <ctime>
#include <iomanip>
#include <sstream>

#include "platform/engine/Debug.h"
#include "platform/engine/PlayerPrefs.h"
#include "platform/native/JavaBridge.h"
#include "vexa/core/VexaMgr.h"
#include "vexa/core/VexaUtils.h"

namespace Zintar::Plugins::Vexa {

VexaRateUsService::VexaRateUsService(IVexaServiceManager&) {
    const VexaMgr* manager = VexaMgr::Existing();
    // Without a manager or configuration both limits keep their initial values.
    if (const VexaLocalConfig* config = manager ? manager->LocalConfig() : nullptr) {
        coolDown_ = config->GetLong({"rateUs", "coolDown"}, 0);
        threshold_ = config->GetLong({"rateUs", "satisfactionPointsThreshold"}, 0);
    }
    neverShow_ = engine::PlayerPrefs::GetInt(NeverShowKey, 0) == 1;
    points_ = engine::PlayerPrefs::GetInt(PointsKey, 0);
    const std::string last = engine::PlayerPrefs::GetString(LastDisplayedKey, "");
    // If the saved text cannot be parsed, lastDisplayed_ keeps its initial value.
    if (!last.empty()) ParseTime(last, lastDisplayed_);
}

std::string VexaRateUsService::FormatTime(Clock::time_point time) {
    const std::time_t t = Clock::to_time_t(time);
    std::tm local{};
    localtime_r(&t, &local);
    std::ostringstream out;
    out << std::put_time(&local, TimeFormat);
    return out.str();
}

// Reads what FormatTime writes, as local time. On failure it returns false and leaves time
// untouched.
bool VexaRateUsService::ParseTime(const std::string& text, Clock::time_point& time) {
    std::tm local{};
    std::istringstream in(text);
    in >> std::get_time(&local, TimeFormat);
    if (in.fail()) return false;
    // -1 lets mktime work out whether daylight saving applied; the zero from the initializer would
    // claim it did not.
    local.tm_isdst = -1;
    const std::time_t t = std::mktime(&local);
    if (t == static_cast<std::time_t>(-1)) return false;
    time = Clock::from_time_t(t);
    return true;
}

// Drops the dots and reads the rest as one number: "1.2.3" gives 123. Empty text, a leftover such
// as the "b" in "1.2b", or a value too large for 64 bits gives -1.
std::int64_t VexaRateUsService::VersionNumber(const std::string& version) {
    std::string digits;
    for (char c : version)
        if (c != '.') digits += c;
    std::int64_t value = 0;
    auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (digits.empty() || error != std::errc() || end != digits.data() + digits.size()) return -1;
    return value;
}

void VexaRateUsService::StorePoints(std::int64_t points) {
    points_ = points;
    engine::PlayerPrefs::SetInt(PointsKey, static_cast<int>(points));
}

// On a first run nothing is stored, so last is -1 and any readable version is saved and the points
// cleared. With 123 stored, 124 does the same, while an unreadable current version (-1) changes
// nothing.
void VexaRateUsService::CheckVersion() {
    const std::int64_t current = VersionNumber(VexaUtils::bundleVersion().value_or(""));
    const int last = engine::PlayerPrefs::GetInt(LastVersionKey, -1);
    if (last == -1) engine::Debug::Log("[RateUsService] Warning - Could not parse last version updated by rate us service");
    if (last < current) {
        engine::PlayerPrefs::SetInt(LastVersionKey, static_cast<int>(current));
        StorePoints(0);
    }
}

bool VexaRateUsService::SmallSatisfactionPointReached() {
    // Must come before the increment: after an update the old points are cleared first, so this
    // one counts as the new version's first.
    CheckVersion();
    ++points_;
    return ShowTest(false);
}

bool VexaRateUsService::LargeSatisfactionPointReached() {
    CheckVersion();
    // Goes past the threshold in one step, for example to 6 when it is 5. The never-show flag and
    // the cool-down can still refuse.
    points_ = threshold_ + 1;
    return ShowTest(false);
}

bool VexaRateUsService::ShouldShowRateUs() { return ShowTest(true); }

// Tests in order: never-show, cool-down, points. With reset set, a yes uses up the points, while a
// refusal leaves them for a later try.
bool VexaRateUsService::ShowTest(bool reset) {
    if (neverShow_) {
        engine::Debug::Log("ShouldShow return false since _neverShow = true");
        return false;
    }
    // Whole minutes, rounded down: with a cool-down of 10, a gap of 9 minutes 59 seconds counts as
    // 9 and is refused.
    const auto minutes = std::chrono::duration_cast<std::chrono::minutes>(Clock::now() - lastDisplayed_).count();
    if (minutes < coolDown_) {
        engine::Debug::Log("ShouldShow return false since CoolDown is not over");
        return false;
    }
    if (points_ >= threshold_) {
        if (reset) StorePoints(0);
        return true;
    }
    engine::Debug::Log("ShouldShow return false since _satisfactionPoints '" + std::to_string(points_) +
                       "' < _satisfactionPointsThreshold '" + std::to_string(threshold_) + "'");
    return false;
}

void VexaRateUsService::Show(int userAction) {
    (void)userAction;
    // Recorded and saved before the launch, so the cool-down starts even when the launcher class
    // is not found.
    lastDisplayed_ = Clock::now();
    engine::PlayerPrefs::SetString(LastDisplayedKey, FormatTime(lastDisplayed_));
    std::shared_ptr<native::JavaObject> launcher;
    try {
        launcher = native::JavaObject::New(AppLauncherClass);
    } catch (const native::JavaException&) {
        launcher = nullptr;
    }
    if (!launcher) {
        engine::Debug::Log("VexaRateUsService:: Could not initiate appLauncher - class not found");
        return;
    }
    launcher->Call("OpenAppImpl", {native::JavaValue("google"), native::JavaValue(nullptr),
                                   native::JavaValue(nullptr), native::JavaValue(VexaUtils::CurrentActivity())});
}

// Sets the flag in memory for this session and in PlayerPrefs for later ones; nothing in this
// class clears it.
void VexaRateUsService::NeverShow() {
    neverShow_ = true;
    engine::PlayerPrefs::SetInt(NeverShowKey, 1);
}

}  // namespace Zintar::Plugins::Vexa
