/*
 * Ties the names used in templates to member pointers of the two yearbook components, so that a
 * template can name a type and fill its links by text. Each chain ends in Register, which enters
 * the collected links under the type name.
 */
#include "popups/yearbook/YearbookComponentTypes.h"

#include "data/records/AllCharactersProperty.h"
#include "platform/engine/Image.h"
#include "platform/engine/Text.h"
#include "popups/frame/FrameComponentTypes.h"
#include "popups/yearbook/ModalAllCharactersPopUp.h"

namespace Zintar {

void YearbookComponentTypes::Register() {
    using Y = ModalAllCharactersPopUp;
    // The quoted keys are what a template is matched against, so they keep the exact spelling of
    // the fields, as in "desriptionContainer" and "itemTamplate".
    PopupLinks<Y>()
        .Ref("itemContainer", &Y::itemContainer)
        .Ref("titleContainer", &Y::titleContainer)
        .Ref("desriptionContainer", &Y::desriptionContainer)
        .Ref("patronButton", &Y::patronButton)
        .Ref("patronTitleEnable", &Y::patronTitleEnable)
        .Ref("patronTitleDisable", &Y::patronTitleDisable)
        .Ref("watcherButton", &Y::watcherButton)
        .Ref("watcherTitleEnable", &Y::watcherTitleEnable)
        .Ref("watcherTitleDisable", &Y::watcherTitleDisable)
        .Ref("scrollGridPanel", &Y::scrollGridPanel)
        .Ref("listOfItemsObj", &Y::listOfItemsObj)
        .Ref("itemTamplate", &Y::itemTamplate)
        .Ref("anim", &Y::anim)
        .Register("ModalAllCharactersPopUp");
    using E = AllCharactersProperty;
    // RefAs names the engine type for the background and the two texts, while the holders use
    // plain Ref.
    PopupLinks<E>()
        .RefAs<engine::Image>("backGround", &E::backGround)
        .Ref("IconImgHolder", &E::IconImgHolder)
        .Ref("UnlockImgHolder", &E::UnlockImgHolder)
        .RefAs<engine::Text>("AmountText", &E::AmountText)
        .RefAs<engine::Text>("TitleText", &E::TitleText)
        .Register("AllCharactersProperty");
}

}  // namespace Zintar
