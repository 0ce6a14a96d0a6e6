#pragma once
// Immediate-mode interface drawing, recorded: components that draw over the
// screen implement IGuiDrawer. There is no per-frame render phase, so an
// interface pass runs only when something asks for one (GUI::DrawPass, called
// by the runner or a test after a frame); each DrawTexture call of the pass
// is recorded with the colour and depth in force.
#include <memory>
#include <vector>

#include "platform/engine/Color.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/Texture.h"

namespace engine {

// A component that draws in the interface pass.
class IGuiDrawer {
public:
    virtual ~IGuiDrawer() = default;
    virtual void OnGUI() = 0;
};

class GUI {
public:
    struct DrawTextureCall {
        Rect position;
        std::shared_ptr<const Texture> texture;
        Color color;  // the interface colour at the call (the texture is tinted by it)
        int depth = 0;
    };

    // The tint of later draws; white at the start of every pass.
    static Color color();
    static void SetColor(Color color);
    // The drawing depth (lower draws on top); 0 at the start of every pass.
    static int depth();
    static void SetDepth(int depth);

    // Records a drawing of the texture over the rectangle (in screen pixels).
    // Throws std::invalid_argument without a texture.
    static void DrawTexture(Rect position, std::shared_ptr<const Texture> texture);

    // One interface pass: forgets the previous pass's draws, resets colour and
    // depth, then calls OnGUI of every enabled drawer component on an object
    // active in the hierarchy, in object creation order. A drawer's exception
    // is logged on the engine's error channel; the others still draw.
    static void DrawPass();
    // What the last pass drew (and draws made outside a pass since).
    static const std::vector<DrawTextureCall>& draws();
    static int passCount();

    static void ResetForTests();
};

}  // namespace engine
