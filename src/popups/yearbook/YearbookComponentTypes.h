#pragma once
// The component types the yearbook's templates name, each with its links
// (popups/frame's PopupLinks): "ModalAllCharactersPopUp" (every scene part
// but the scroll view, which a template may leave out: the rows then stay
// where the template lays them) and "AllCharactersProperty", a character's
// entry (its background, the two picture holders and its two texts).
namespace Zintar {

struct YearbookComponentTypes {
    static void Register();
};

}  // namespace Zintar
