#pragma once
// The settings popup's component types for templates: "ModalPopupSettings"
// (its toggles, buttons, panels and labels linked by path, the sound and
// button sprites by name, "privacyPolicyUrl" optional), "ModalCreditsPanel"
// (its animator) and "ModalCreditsPanelControl" (the scrolled text; "speed"
// optional). Registering twice replaces the factories with the same ones.
namespace Zintar {

class SettingsComponentTypes {
public:
    static void Register();
};

}  // namespace Zintar
