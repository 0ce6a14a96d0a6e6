#include "popups/mysterybox/MysteryBoxComponentTypes.h"

#include "platform/engine/ResourceFiles.h"
#include "popups/mysterybox/ModalMysteryBoxRewardView.h"

namespace Zintar {

void MysteryBoxComponentTypes::Register() {
    engine::ComponentTypes::Register<MysteryBoxAnimatorDispatch>("MysteryBoxAnimatorDispatch");
}

}  // namespace Zintar
