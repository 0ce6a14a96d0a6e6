#include "map/board/LevelStation.h"

#include "map/board/MapUI.h"

namespace Zintar {

void LevelStation::SetMapUI(MapUI* ui) { mapUI = engine::Ref<engine::Component>(ui); }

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
        // Our text has no best fit: the largest size it may take is used.
        label->fontSize = 65;
        label->transform().SetLocalPosition({0, 85, 0});
    }
}

bool LevelStation::IsGateUnlocked(int levelProgress, const std::vector<int>& gateIndexes) const {
    if (levelindex < 0 || levelindex >= static_cast<int>(gateIndexes.size())) return false;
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
