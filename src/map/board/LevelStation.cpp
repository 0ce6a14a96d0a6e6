/*
 * Finds a station's parts, routes its taps and paints its look. ResolveParts adds the click
 * listener, so a tap does nothing until it has run. A tap then goes from the button to the stored
 * map controller, which opens the popup for a gate or a level. Parts that are missing are passed
 * over silently.
 */
#include "map/board/LevelStation.h"

#include "map/board/MapUI.h"

namespace Zintar {

// The header only forward-declares MapUI, so the reference is held as a plain Component and the
// click handler casts it back.
void LevelStation::SetMapUI(MapUI* ui) { mapUI = engine::Ref<engine::Component>(ui); }

void LevelStation::ResolveParts() {
    if (partsResolved_) return;
    // Set even when parts are missing, so there is no second search. It also keeps a second call
    // from adding the click listener again, which would open the popup twice for one tap.
    partsResolved_ = true;
    auto& t = transform();
    auto child = [&t](const char* path) -> engine::SceneObject* {
        auto* found = t.Find(path);
        return found ? &found->sceneObject() : nullptr;
    };
    auto image = [&child](const char* path) -> engine::Image* {
        auto* o = child(path);
        return o ? o->GetComponent<engine::Image>() : nullptr;
    };
    if (!button) button = GetComponent<engine::Button>();
    if (!buttonText)
        if (auto* o = child("Label")) buttonText = o->GetComponent<engine::Text>();
    if (!stars) stars = child("Stars");
    if (!star1) star1 = image("Stars/Star1");
    if (!star2) star2 = image("Stars/Star2");
    if (!star3) star3 = image("Stars/Star3");
    if (!unlockGiftBoxSpawnPoint) unlockGiftBoxSpawnPoint = child("Spawn");
    if (!threeStarLights) threeStarLights = child("Lights");
    if (auto* b = button.Get()) {
        // The listener holds a Ref instead of a raw pointer and asks it on each click, so a click
        // after the station is gone does nothing.
        engine::Ref<LevelStation> self(this);
        b->onClick.AddListener([self] {
            if (auto* station = self.Get()) station->OnClickHandlerShowPreLevelPopup();
        });
    }
}

void LevelStation::OnClickHandlerShowPreLevelPopup() {
    auto* ui = dynamic_cast<MapUI*>(mapUI.Get());
    if (!ui) return;
    if (isGate)
        ui->ShowGatePopup(this);
    else
        ui->ShowPreLevelPopup(this);
}

void LevelStation::DisplayGateNumbers() {
    if (auto* s = stars.Get()) s->SetActive(false);
    if (auto* label = buttonText.Get()) {
        label->text = std::to_string(gateStars) + "/" + std::to_string(gateRequirements);
        label->resizeTextForBestFit = true;
        label->resizeTextMaxSize = 65;
        label->transform().SetLocalPosition({0, 85, 0});
    }
}

bool LevelStation::IsGateUnlocked(int levelProgress, const std::vector<int>& gateIndexes) const {
    if (levelindex < 0 || levelindex >= static_cast<int>(gateIndexes.size())) return false;
    // Both conditions must hold. With positions {20, 40}, gate 1 and 30 of 25 stars, a progress of
    // 39 keeps the gate shut and 40 opens it.
    return gateStars >= gateRequirements && levelProgress >= gateIndexes[static_cast<size_t>(levelindex)];
}

engine::Image* LevelStation::ButtonImage() const {
    auto* b = button.Get();
    return b ? b->GetComponent<engine::Image>() : nullptr;
}

void LevelStation::SetLook(const std::shared_ptr<engine::Sprite>& sprite, bool interactable) {
    if (auto* image = ButtonImage()) image->sprite = sprite;
    if (auto* b = button.Get()) b->interactable = interactable;
}

void LevelStation::RemapReferences(const engine::CloneMap& map) {
    map.Remap(button);
    map.Remap(buttonText);
    map.Remap(stars);
    map.Remap(star1);
    map.Remap(star2);
    map.Remap(star3);
    map.Remap(unlockGiftBoxSpawnPoint);
    map.Remap(threeStarLights);
    map.Remap(unlockGiftBox);
    map.Remap(mapUI);
}

}  // namespace Zintar
