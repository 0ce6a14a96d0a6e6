/*
 * Ties the link name "animator" to the popup's member, then registers the type under its template
 * name.
 */
#include "popups/characters/CharacterComponentTypes.h"

#include "popups/characters/ModalSelectHeroPopup.h"
#include "popups/frame/FrameComponentTypes.h"

namespace Zintar {

void CharacterComponentTypes::Register() {
    using S = ModalSelectHeroPopup;
    PopupLinks<S>().Ref("animator", &S::animator).Register("ModalSelectHeroPopup");
}

}  // namespace Zintar
