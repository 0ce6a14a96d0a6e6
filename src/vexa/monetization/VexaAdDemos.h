#pragma once
// Developer demos of the SDK's ads (in no game scene). Each sets the SDK up
// at start (configuration from file) and logs the hub's reports it listens
// to, until it is destroyed.
// - LocationMgrDemo: logs every location report ("LocationMgrDemo - " + the
//   report + ": " + the location); its actions report, test and show the
//   location "moreApps"; a load report of "sessionStart" shows it.
// - DemoRewardedAds: logs the rewarded-video reports ("DemoRewardedAds - " +
//   the report); its actions show a video and tell whether one is ready.
#include <cstdint>
#include <string>

#include "platform/engine/Component.h"

namespace Zintar::Plugins::Vexa {

class LocationMgrDemo final : public engine::CopyableComponent<LocationMgrDemo> {
public:
    static constexpr const char* Location = "moreApps";

    LocationMgrDemo() = default;
    LocationMgrDemo(const LocationMgrDemo& other) : CopyableComponent(other) {}

    void Report();
    bool IsReady();
    void Show();

protected:
    void OnStart() override;
    void OnDestroyed() override;

private:
    bool listening_ = false;
    std::int64_t loaded_ = 0, failed_ = 0, shown_ = 0, shownFailed_ = 0, closed_ = 0;
};

class DemoRewardedAds final : public engine::CopyableComponent<DemoRewardedAds> {
public:
    DemoRewardedAds() = default;
    DemoRewardedAds(const DemoRewardedAds& other) : CopyableComponent(other) {}

    void Show();
    bool IsReady();

protected:
    void OnStart() override;
    void OnDestroyed() override;

private:
    bool listening_ = false;
    std::int64_t ready_ = 0, notReady_ = 0, willShow_ = 0, closed_ = 0;
};

}  // namespace Zintar::Plugins::Vexa
