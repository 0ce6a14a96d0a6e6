/*
 * Binds the settings popup, the credits panel and its scrolling control to the type names that
 * templates use, so that a template's links, sprites and settings end up in the right members.
 */
#include "popups/settings/SettingsComponentTypes.h"

#include "popups/frame/FrameComponentTypes.h"
#include "popups/settings/ModalCreditsPanel.h"
#include "popups/settings/ModalPopupSettings.h"

namespace Zintar {

// The strings are the keys a template is written with and the member pointers say where each value
// lands, so renaming a member is harmless while changing a string breaks the templates that use
// it.
void SettingsComponentTypes::Register() {
    using S = ModalPopupSettings;
    // Ref entries take scene parts and Sprite entries take pictures; Read copies the plain setting
    // afterwards in the chain, into a member that already holds a default address.
    PopupLinks<S>()
        .Ref("musicButtonIcon", &S::musicButtonIcon)
        .Ref("soundButtonIcon", &S::soundButtonIcon)
        .Ref("musicButtonBg", &S::musicButtonBg)
        .Ref("soundButtonBg", &S::soundButtonBg)
        .Ref("gameCentarIcon", &S::gameCentarIcon)
        .Ref("fbButton", &S::fbButton)
        .Ref("fbCheckmark", &S::fbCheckmark)
        .Ref("GooglePlayButton", &S::GooglePlayButton)
        .Ref("GooglePlayCheck", &S::GooglePlayCheck)
        .Ref("RestorePurchasesButton", &S::RestorePurchasesButton)
        .Ref("googlePlayPanel", &S::googlePlayPanel)
        .Ref("appleGameCentarNotificationPanel", &S::appleGameCentarNotificationPanel)
        .Ref("ageGate", &S::ageGate)
        .Ref("versionLabel", &S::versionLabel)
        .Ref("animator", &S::animator)
        .Sprite("musicOn", &S::musicOn)
        .Sprite("musicOff", &S::musicOff)
        .Sprite("soundOn", &S::soundOn)
        .Sprite("soundOff", &S::soundOff)
        .Sprite("normalBlueButton", &S::normalBlueButton)
        .Sprite("darkBlueButton", &S::darkBlueButton)
        .Sprite("googleIcon", &S::googleIcon)
        .Sprite("iosIcon", &S::iosIcon)
        .Read([](S& view, const engine::ComponentSettings& s) { s.Read("privacyPolicyUrl", view.privacyPolicyUrl); })
        .Register("ModalPopupSettings");

    PopupLinks<ModalCreditsPanel>().Ref("anim", &ModalCreditsPanel::anim).Register("ModalCreditsPanel");

    using C = ModalCreditsPanelControl;
    // The setting "speed" fills the member speedOfMoving, so the two names differ on purpose here.
    PopupLinks<C>()
        .Ref("ScrollableText", &C::ScrollableText)
        .Read([](C& control, const engine::ComponentSettings& s) { s.Read("speed", control.speedOfMoving); })
        .Register("ModalCreditsPanelControl");
}

}  // namespace Zintar
