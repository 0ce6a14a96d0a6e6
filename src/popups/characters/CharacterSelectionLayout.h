#pragma once
// The character selection popup's default layout and its costume cell, made
// in code until they are drawn in an editor: every scene reference the popup
// reads, its buttons bound to the popup's handlers by name, the carousel's
// centre trigger, and a cell (picture holders, button, spot light, checkmark,
// call-to-action mark, collider for the centre trigger). A costume group
// names the cell with its "prefabPath" asset. Every part has its size, place,
// colour and font on the 1080 x 1920 popup canvas: the popup covers the
// canvas (the scene behind hides its camera while it is open), the header
// holds the coins and the close button, then the hero tabs, the preview with
// its buy part, and the carousel at the foot.
#include "platform/engine/SceneObject.h"
#include "popups/characters/ModalPopupCharacterSelection.h"

namespace Zintar {

class CharacterSelectionLayout {
public:
    static constexpr const char* CellPath = "Prefabs/Popup/Map/CharacterSelectionCell";
    static constexpr float CellWidth = 300;

    // Builds the popup on `root` (a template's root) and returns it.
    static ModalPopupCharacterSelection* Build(engine::SceneObject& root);
    // Builds a cell on `root`.
    static ItemCharacter* BuildCell(engine::SceneObject& root);
    // Registers the popup as "Prefabs/Popup/Map/CharacterSelectionPopup" and
    // the cell as CellPath, each unless the content already has one.
    static void RegisterTemplates();
};

}  // namespace Zintar
