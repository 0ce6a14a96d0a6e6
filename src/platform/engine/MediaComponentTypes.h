#pragma once
// The UI, animator and audio components by type name, for template and scene
// descriptions (ComponentTypes). Whoever composes the program calls Register.
//
// Types and settings (all optional):
//   Canvas, EventTrigger, Image   none (an image's sprite is set in code)
//   CanvasGroup   "alpha", "interactable", "blocksRaycasts", "ignoreParentGroups"
//   Text          "text", "fontSize", "color" ([r, g, b] or [r, g, b, a])
//   Button        "interactable"
//   Toggle        "isOn", "interactable"
//   ToggleGroup   "allowSwitchOff"
//   Animator      "controller" (a controller path, AnimatorControllers; one
//                 that cannot be loaded leaves the animator out),
//                 "updateMode" ("Normal" or "UnscaledTime"), "keepAnimatorStateOnDisable"
//   AudioSource   "clip" (a clip path, AudioResources; a missing clip is
//                 warned about and the source has none), "loop", "mute",
//                 "volume", "playOnAwake"
// Listeners and references to other objects are set up in code.
namespace engine {

class MediaComponentTypes {
public:
    static void Register();
};

}  // namespace engine
