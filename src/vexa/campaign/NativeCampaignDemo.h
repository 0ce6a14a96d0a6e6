#pragma once
// The SDK package's native campaign demo scene (not used by the game; it acts
// in development builds only): at start it activates its canvas (the
// scene's "Canvas", set in the scene as it starts hidden) and sets the SDK up; its two buttons show and hide the native view
// for the location typed in its input field (default "homeScreen") over the
// rectangle `area` seen by `uiCamera`. The cube rotator turns its object about
// its own y axis by `speed` degrees per second of game time.
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/InputField.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Object.h"
#include "platform/engine/RectTransform.h"

namespace Zintar::Plugins::Vexa {

class NativeCampaignDemoScene final : public engine::Component {
public:
    engine::Ref<engine::SceneObject> canvas;
    engine::Ref<engine::InputField> locationInput;
    engine::Ref<engine::RectTransform> area;
    engine::Ref<engine::Camera> uiCamera;

    // The location typed, "homeScreen" when none.
    std::string Location() const;
    // False (logged) outside development builds or without the SDK's native campaign.
    bool OnShowClicked();
    bool OnHideClicked();

protected:
    void OnStart() override;
};

class NativeCampaignDemoSceneCubeRotator final : public engine::Component {
public:
    float speed = 2;

protected:
    void OnUpdate() override;
};

}  // namespace Zintar::Plugins::Vexa
