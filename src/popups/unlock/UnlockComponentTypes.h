#pragma once
// The unlock popups' component types for templates: "ModalPopupUnlockDoor"
// (the door's texts, play button, tutorial hand, picture holder and animator)
// and "ModalUnlockPopup" (the gift box and graduation cap popup: its texts, tap
// area, box and holders, reveal effect, animators and the elements of each
// mode), their parts linked by path. Registering twice replaces the factories
// with the same ones.
namespace Zintar {

class UnlockComponentTypes {
public:
    static void Register();
};

}  // namespace Zintar
