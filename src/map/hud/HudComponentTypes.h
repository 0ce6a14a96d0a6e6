#pragma once
// The component type the corridor's HUD scene names: "UIMap", with its
// references as paths below its object and its HUD buttons
// ({"kind": <UIMapButtons value>, "button": path, "hasParent": bool}) and the
// buttons' clicks ("clicks": {path: handler name}).
namespace Zintar {

struct HudComponentTypes {
    static void Register();
};

}  // namespace Zintar
