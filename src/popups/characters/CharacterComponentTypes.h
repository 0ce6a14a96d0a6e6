#pragma once
// The component types the character popups' templates name: the select-hero
// popup, "ModalSelectHeroPopup", with its animator linked (popups/frame's
// PopupLinks; "" is its own object). The character selection builds its
// template in code (CharacterSelectionLayout).
namespace Zintar {

struct CharacterComponentTypes {
    static void Register();
};

}  // namespace Zintar
