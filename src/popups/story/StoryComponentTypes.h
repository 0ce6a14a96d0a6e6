#pragma once
// The component type the story intro's scene data names: "ModalStoryIntro"
// with its two picture holders linked ("frameHolder", popups/frame's
// PopupLinks), the story's pictures by sprite name ("frames", in order) and
// optionally the hold of a picture ("waitTime", seconds). The holders'
// animators are taken from the holders' objects.
namespace Zintar {

struct StoryComponentTypes {
    static void Register();
};

}  // namespace Zintar
