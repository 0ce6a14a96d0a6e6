/*
 * Ties the link names used in scene data to the fields of CanvasGeneralDialog.
 */
#include "popups/frame/FrameComponentTypes.h"

#include "presentation/dialog/CanvasGeneralDialog.h"

namespace Zintar {

void FrameComponentTypes::Register() {
    using D = CanvasGeneralDialog;
    // The builder is a temporary; Register copies it into shared storage held by the callbacks, so
    // they stay valid after this statement.
    PopupLinks<D>()
        .Ref("closeBtn", &D::closeBtn)
        .Ref("titleContainer", &D::titleContainer)
        .Ref("messageContainer", &D::messageContainer)
        .Ref("imageContainer", &D::imageContainer)
        .Ref("buttonsContainer", &D::buttonsContainer)
        .Ref("buttonsLayeout", &D::buttonsLayeout)
        .Ref("buttonTemplate", &D::buttonTemplate)
        .Register("CanvasGeneralDialog");
}

}  // namespace Zintar
