#pragma once
// Shows or hides the privacy-settings button under it ("PrivacySettingsButton",
// the last one found) by the consent service's rule, at start and once more
// when the SDK reports ready; a tap opens the native privacy settings.
// Without the SDK manager or its consent service the button is hidden.
#include <cstdint>

#include "platform/engine/Button.h"
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

class PrivacySettingsCanvas final : public engine::Component {
public:
    static constexpr const char* ButtonName = "PrivacySettingsButton";

    void ShowPrivacySettingsButton();
    void HidePrivacySettingsButton();
    void OnClickPrivacySettings();
    engine::Button* Button() const { return privacySettingsButton_.Get(); }

protected:
    void OnStart() override;
    void OnDestroyed() override;

private:
    void OnVexaReady();
    bool ShouldShow() const;

    engine::Ref<engine::Button> privacySettingsButton_;
    std::int64_t readyListener_ = 0;
};
