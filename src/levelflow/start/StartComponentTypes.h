#pragma once
// The start scene's components by type name, for scene descriptions
// (engine::ComponentTypes). Whoever composes the program calls Register.
//
// References to other objects are paths below the component's object
// ("Bar/Fill"), found once the object's subtree is built; a path that finds
// nothing, or an object without the component the reference needs, is
// refused (logged; the component keeps the references found before it).
//
// Types and settings (all optional):
//   StartingLoader             "links": { "loadingTip" (a Text), "loadingBar",
//                              "loadingFill" (an Image), "fbButton",
//                              "soundButton", "tapToPlayButton" (a Button,
//                              whose click becomes the loader's tap),
//                              "underAgeScreen" }
//   TapToPlayController        "musicOn", "musicOff" (sprite names)
//   StartingSelectScreen       "selectScreen", "duskoButton", "vossaButton"
//                              (Buttons whose clicks pick the heroes)
//   LoadingDefinitions         none
//   ModalUnderAgeScreenPopup   "okButton" (a Button whose click is the answer)
//   ModalUnderAgeScrollControl "itemTemplate", "list" (a RectTransform: the
//                              scrolled content), "upAnchor", "centreAnchor",
//                              "downAnchor" (each given a trigger of its
//                              rectangle and its anchor component when it has
//                              none), "arrowUpButton", "arrowDownButton"
//                              (Buttons), "scrollSensitivity" (canvas units a
//                              wheel notch, above 0). The wheel's object
//                              becomes a vertical scroll view of the list
//                              unless it already has one.
namespace Zintar {

class StartComponentTypes {
public:
    static void Register();
};

}  // namespace Zintar
