#pragma once
// The level end screen's default layout, made in code until the popup is drawn
// in an editor: the popup's root (its rectangle, state machine and animator)
// and every scene reference the screen reads, with placeholder sprites named
// after their roles (the window draws a sprite by its name), and the buttons
// of each face (next and replay after a win, retry and the map after a
// failure, close on both), placed and labelled, calling the screen's handlers.
#include "levelflow/endscreen/ModalPopupEndScreen.h"
#include "platform/engine/SceneObject.h"

namespace Zintar {

class EndScreenLayout {
public:
    // Builds the popup on `root` (a template's root) and returns its screen.
    static ModalPopupEndScreen* Build(engine::SceneObject& root);
    // Registers the layout as the template "Prefabs/Popup/Level/EndScreen"
    // unless the content already has one.
    static void RegisterTemplate();
};

}  // namespace Zintar
