#pragma once
// One station of a map hill: a level button (or a gate) with its label, its
// three stars and the spawn point of a gift box or graduation cap. The map
// controller numbers and paints it; a tap opens the pre-level popup, or the
// gates-list popup for a gate.
#include <string>

#include "platform/engine/Button.h"
#include "platform/engine/Component.h"
#include "platform/engine/Image.h"
#include "platform/engine/Object.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Text.h"

namespace Zintar {

class MapUI;

class LevelStation final : public engine::CopyableComponent<LevelStation> {
public:
    // Global 0-based level index (index into the map's level names); a gate's number for a gate.
    int levelindex = 0;
    engine::Ref<engine::Button> button;
    engine::Ref<engine::Text> buttonText;
    engine::Ref<engine::SceneObject> stars;
    engine::Ref<engine::Image> star1, star2, star3;
    engine::Ref<engine::SceneObject> unlockGiftBoxSpawnPoint;
    engine::Ref<engine::SceneObject> threeStarLights;
    bool isGate = false;
    int gateStars = 0;
    int gateRequirements = 0;
    std::string unlockGiftGroupId;
    engine::Ref<engine::SceneObject> unlockGiftBox;
    // The gift box was opened once (set by the unlock popup).
    bool unlockSeen = false;
    // The map controller (a MapUI), set during the build.
    engine::Ref<engine::Component> mapUI;

    void SetMapUI(MapUI* ui);
    // Fills the references still empty from the station's own button and its
    // children by name: "Label" (text), "Stars" with "Star1".."Star3",
    // "Spawn" and "Lights", as the hill resources are laid out; the button
    // calls OnClickHandlerShowPreLevelPopup. Runs once.
    void ResolveParts();
    // The button's handler: a gate opens the gates list, a level its pre-level path.
    void OnClickHandlerShowPreLevelPopup();
    // Hides the stars; the label shows collected and required stars.
    void DisplayGateNumbers();
    // Enough stars and `levelProgress` at or past the gate's position. An index
    // outside `gateIndexes` never opens.
    bool IsGateUnlocked(int levelProgress, const std::vector<int>& gateIndexes) const;

    // The station's button image; nullptr without one.
    engine::Image* ButtonImage() const;
    void SetLook(const std::shared_ptr<engine::Sprite>& sprite, bool interactable);

    void RemapReferences(const engine::CloneMap& map) override;

private:
    bool partsResolved_ = false;
};

}  // namespace Zintar
