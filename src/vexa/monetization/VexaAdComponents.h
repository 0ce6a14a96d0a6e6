#pragma once
// Scene components developers place to drive the SDK's ads from a scene:
// each subscribes to the hub while it exists (from its start to its end) and
// raises its engine events from the hub's reports; their Show, Hide and
// readiness ask the SDK manager's service (nothing, false, without one).
//
// - VexaLocationComponent: one location (an interstitial location value,
//   named by InterstitialLocationToString); loaded, failed, shown, closed and
//   shown-failed reports of that location raise OnLoaded, OnFailed, OnShown,
//   OnClosed (shown-failed raises OnClosed). For "sessionStart" with
//   handleSessionStartAutomatically it shows itself when the SDK is ready and
//   when a load is reported.
// - VexaRewardedAdsComponent: ready, not ready, will show and closed (with
//   the earned flag) raise OnLoaded, OnFailed, OnShown, OnClosed; Show plays
//   a video when one is ready.
// - VexaBannersComponent: shown and hidden raise OnShown and OnHidden; with
//   keepAlive it survives scene loads; with showAutomatically it shows the
//   banners at start and again when the SDK is ready.
#include <cstdint>
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/UIEvent.h"

namespace Zintar::Plugins::Vexa {

class VexaLocationComponent final : public engine::Component {
public:
    int locationName = 0;  // an interstitial location value; 0 is "sessionStart"
    bool handleSessionStartAutomatically = true;
    engine::UIEvent<> OnLoaded, OnFailed, OnShown, OnClosed;

    std::string Name() const;
    void Show();
    bool IsReady() const;

protected:
    void OnStart() override;
    void OnDestroyed() override;

private:
    bool Mine(const std::string& name) const { return name == Name(); }
    void ShowIfSessionStart();

    bool listening_ = false;
    std::int64_t loaded_ = 0, failed_ = 0, shown_ = 0, closed_ = 0, shownFailed_ = 0, ready_ = 0;
};

class VexaRewardedAdsComponent final : public engine::Component {
public:
    engine::UIEvent<> OnLoaded, OnFailed, OnShown;
    engine::UIEvent<bool> OnClosed;

    void Show();
    bool IsReady() const;
    bool IsPlaying() const;

protected:
    void OnStart() override;
    void OnDestroyed() override;

private:
    bool listening_ = false;
    std::int64_t ready_ = 0, notReady_ = 0, willShow_ = 0, closed_ = 0;
};

class VexaBannersComponent final : public engine::Component {
public:
    bool keepAlive = true;
    bool showAutomatically = false;
    engine::UIEvent<> OnShown, OnHidden;

    void Show();
    void Hide();

protected:
    void OnStart() override;
    void OnDestroyed() override;

private:
    bool listening_ = false;
    std::int64_t shown_ = 0, hidden_ = 0, ready_ = 0;
};

}  // namespace Zintar::Plugins::Vexa
