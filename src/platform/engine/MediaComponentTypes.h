#pragma once
// The UI, animator and audio components by type name, for template and scene
// descriptions (ComponentTypes). Whoever composes the program calls Register.
//
// Types and settings (all optional; vectors are [x, y]):
//   Canvas, EventTrigger, EventSystem   none
//   RectTransform "anchorMin", "anchorMax" (fractions 0..1 of the parent's
//                 rectangle, min not above or right of max; default the
//                 centre), "pivot" (default [0.5, 0.5]), "sizeDelta"
//                 (default [100, 100]), "anchoredPosition" (default [0, 0]).
//                 It places its object: the anchored position is set once
//                 the object is built, against the parent's rectangle as
//                 built, and overrides a template's "position" x and y
//   Image         "color", "sprite" (a sprite name, as the art names it),
//                 "type" ("Simple", "Sliced", "Tiled", "Filled"),
//                 "fillMethod" ("Horizontal", "Vertical", "Radial90",
//                 "Radial180", "Radial360"), "fillAmount" (0..1),
//                 "fillOrigin", "fillClockwise", "raycastTarget"
//   CanvasGroup   "alpha", "interactable", "blocksRaycasts", "ignoreParentGroups"
//   Text          "text", "fontSize", "color" ([r, g, b] or [r, g, b, a],
//                 as for every colour here)
//   Button        "interactable"
//   LayoutGroup   "axis" ("horizontal", the default, or "vertical"), "spacing"
//   Toggle        "isOn", "interactable"
//   ToggleGroup   "allowSwitchOff"
//   Animator      "controller" (a controller path, AnimatorControllers; one
//                 that cannot be loaded leaves the animator out),
//                 "updateMode" ("Normal" or "UnscaledTime"), "keepAnimatorStateOnDisable"
//   AudioSource   "clip" (a clip path, AudioResources; a missing clip is
//                 warned about and the source has none), "loop", "mute",
//                 "volume", "playOnAwake"
// Listeners and references to other objects are set up in code. A value of
// the wrong kind or out of its range is refused (TemplateError).
namespace engine {

class MediaComponentTypes {
public:
    static void Register();
};

}  // namespace engine
