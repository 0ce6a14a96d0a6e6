/*
 * Links the scene parts of the two rate-us popups by name, so a template holding either component
 * type can fill its toggle and animator references when built.
 */
#include "popups/rateus/RateUsComponentTypes.h"

#include "popups/frame/FrameComponentTypes.h"
#include "popups/rateus/ModalPopupRateUs.h"
#include "popups/rateus/RateUsView.h"

namespace Zintar {

void RateUsComponentTypes::Register() {
    using R = ModalPopupRateUs;
    PopupLinks<R>().Ref("NeverShowToggle", &R::NeverShowToggle).Ref("animator", &R::animator).Register("ModalPopupRateUs");
    PopupLinks<RateUsView>().Ref("neverShowToggle", &RateUsView::neverShowToggle).Register("RateUsView");
}

}  // namespace Zintar
