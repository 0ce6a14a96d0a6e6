#pragma once
// The SDK's on-screen stand-ins for ads where no native SDK shows them (the
// desktop editor, and debug set-ups without a native video). Each is one
// scene object that survives scene loads, created on first use (one live
// object per type); its panel is a UI canvas scaled to the screen.
//
// - VexaLocationDebugButtons: Show(name) moves to the main camera, shows a box
//   with the location name and a close button, hides the banners when the
//   SDK's banners service shows them (they come back on Hide), and tells the
//   hub "OnShown" with { "location":"<name>", "attributes": 2 }. Close (the
//   button) hides it and tells the hub "OnClosed" with the same text. A show
//   while the box is up closes the location it showed first.
//   Ready for every location, status 2.
// - VexaRewardedAdsButtons: Show() marks a video as playing, blocks touches
//   and shows the caption "Should Show -> Should Reward / Should Not Reward ->
//   Close", the toggle "AdIsReady" and the buttons "X", "Will Show", "Should
//   Reward", "Should Not Reward" and "Close", each telling the hub its native
//   message ("OnRewardedAdWillShow", "OnRewardedAdShouldReward",
//   "OnRewardedAdShouldNotReward", "OnRewardedAdDidClose"; "X" and "Close" end
//   the video, "X" without a reward when none was chosen yet). When the hub joins the close and the result, it logs
//   "Rewarded:" + the result, hides and unblocks touches.
// - VexaDebugBanner: a bar at the bottom of the screen, 50 points high.
//
// The objects are found by type: no state outside the scene.
#include <cstdint>
#include <string>

#include "platform/engine/Button.h"
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/engine/Text.h"

namespace Zintar::Plugins::Vexa {

class VexaLocationDebugButtons final : public engine::Component {
public:
    static constexpr const char* ObjectName = "VexaLocationDebugButtons";
    static VexaLocationDebugButtons* Instance();
    static VexaLocationDebugButtons* Existing();

    void Show(const std::string& location);
    void Close();
    void Hide();
    bool IsVisible() const { return visible_; }
    bool IsLocationReady(const std::string&) const { return true; }
    std::int64_t LocationStatus(const std::string&) const { return 2; }
    const std::string& Location() const { return location_; }
    engine::Button* CloseButton() const { return close_.Get(); }
    // The message text of the shown location.
    static std::string Message(const std::string& location);

protected:
    void OnCreate() override;

private:
    bool visible_ = false;
    bool bannersWereActive_ = false;
    std::string location_;
    engine::Ref<engine::SceneObject> panel_;
    engine::Ref<engine::Text> caption_;
    engine::Ref<engine::Button> close_;
};

class VexaRewardedAdsButtons final : public engine::Component {
public:
    static constexpr const char* ObjectName = "VexaRewardedAdsButtons";
    static constexpr const char* Caption = "Should Show -> Should Reward / Should Not Reward -> Close";
    static VexaRewardedAdsButtons* Instance();
    static VexaRewardedAdsButtons* Existing();

    void Show();
    void Hide();
    bool IsVisible() const { return visible_; }
    bool AdIsReady() const { return adIsReady_; }
    void SetAdIsReady(bool ready) { adIsReady_ = ready; }
    bool AdIsPlaying() const { return adIsPlaying_; }
    // The button of that caption ("X", "Will Show", "Should Reward", "Should Not Reward", "Close").
    engine::Button* ButtonNamed(const std::string& caption) const;

protected:
    void OnCreate() override;
    void OnDestroyed() override;

private:
    void Send(const char* message);
    void OnClosedWithResult(bool rewarded);
    void StopListening();

    bool visible_ = false;
    bool adIsReady_ = true;
    bool adIsPlaying_ = false;
    bool resultSent_ = false;
    std::int64_t closedListener_ = 0;
    engine::Ref<engine::SceneObject> panel_;
};

class VexaDebugBanner final : public engine::Component {
public:
    static constexpr const char* ObjectName = "VexaDebugBanner";
    static constexpr float HeightPoints = 50.0f;
    static VexaDebugBanner* Instance();

    void SetVisible(bool visible);
    bool IsVisible() const { return visible_; }

protected:
    void OnCreate() override;

private:
    bool visible_ = false;
    engine::Ref<engine::SceneObject> bar_;
};

}  // namespace Zintar::Plugins::Vexa
