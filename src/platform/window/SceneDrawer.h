#pragma once
// Draws the engine's state into an SDL renderer: a view of the scene objects
// as they are after a frame. Of the game it keeps nothing between draws; of
// the picture it keeps the last frame's commands (DrawList): a draw records
// the frame, then redraws only the areas where it differs from the last one,
// over the target's retained picture of it, so a frame equal to the last
// draws nothing. The target must keep its pixels between draws (the window's
// surface, or a target texture) and hold nothing else.
//
// Order of one draw:
//   1. the world, for every enabled camera on an active object in depth order
//      (equal depths in creation order): the lowest camera clears to its
//      background colour; each shows, orthographically from its position and
//      size, the enabled sprite renderers of objects in its culling mask, in
//      sorting order, then from higher to lower position (what stands lower
//      on the screen is in front), then creation order. A renderer is drawn
//      as the art folder's PNG of its sprite's name (no sprite: its object's
//      name without "(Clone)"), tinted by its colour, else as a rectangle
//      filled with its colour and labelled with the name;
//      its size is the sprite texture's pixels at 100 a unit (1 x 1 unit
//      without a texture), times the object's scale, turned by its z angle;
//      then the enabled 2D trigger polygons and boxes (the watcher's cones)
//      as translucent shapes (filled inside their outline, notches left clear);
//   2. the UI: every root canvas (an enabled Canvas with none above it) in
//      root order, the scenes' roots before the persistent ones (the app's
//      popups over any scene's HUD), its elements depth first in sibling order, so later
//      siblings (popups opened later, a modal blocker and what is above it)
//      cover earlier ones. Images fill their rectangle (their PNG, else their
//      colour; Filled images only their fill amount; Sliced ones with borders
//      in the art's description keep their corners, ArtLibrary.h), texts laid out in
//      theirs as TextLayout.h says, buttons darken while pressed and fade
//      while not interactable; canvas groups multiply the alpha. A mask's
//      children and a scroll view's content (with all below them) are drawn,
//      and clicked, only inside the mask's rectangle or the scroll view's
//      viewport (its own rectangle without one); nested ones inside both.
// A canvas's own rectangle is its reference size, fitted to the window and
// centred (a canvas without a RectTransform, or with an empty one, spans the
// window); element rectangles come from their RectTransforms and positions
// relative to it.
//
// Screen points are the engine's: pixels from the lower-left corner, in the
// renderer's output size (which Screen is kept at by the window).
#include <SDL.h>

#include <functional>
#include <vector>

#include "platform/engine/SceneObject.h"
#include "platform/engine/Vector2.h"
#include "platform/window/ArtLibrary.h"
#include "platform/window/DrawList.h"
#include "platform/window/TextLayout.h"

namespace engine::window {

class SceneDrawer {
public:
    SceneDrawer(SDL_Renderer* renderer, ArtLibrary& art) : renderer_(renderer), art_(&art), texts_(art) {}

    // pressed: the UI object the finger holds down on (drawn pressed), or
    // null. Returns the areas redrawn (SDL pixels, merged): none when the
    // frame equals the last, the whole output for the first draw, after
    // RedrawAll or when the output size changed.
    const std::vector<SDL_Rect>& Draw(const SceneObject* pressed = nullptr);
    // The next draw redraws everything (the target's pixels were lost).
    void RedrawAll() { whole_ = true; }

    // The topmost UI element under the screen point that takes raycasts (an
    // image that is a raycast target or a text, reachable as UiPointer.h
    // says), or null; `scale`, when given, gets its canvas's pixels per
    // canvas unit.
    SceneObject* UiTargetAt(Vector2 screenPoint, float* scale = nullptr) const;

    // A UI element's rectangle in SDL pixels (top-left origin) and its alpha.
    struct UiElement {
        SceneObject* object;
        SDL_FRect rect;
        float alpha;
        float scale;  // canvas units to pixels
        // Where it is seen: inside every mask and scroll view above it (the
        // whole window when none is, and `clipped` false).
        SDL_FRect clip;
        bool clipped;
    };
    // Every UI element in drawing order (exposed for hit tests and tests).
    void VisitUi(const std::function<void(const UiElement&)>& visit) const;
    // How an element's text is laid out when drawn (no lines without a text).
    TextLayout LayOutText(const UiElement& element) const;

private:
    void DrawWorld(DrawList& list);
    void DrawUi(DrawList& list, const SceneObject* pressed);
    int OutputWidth() const;
    int OutputHeight() const;

    SDL_Renderer* renderer_;
    ArtLibrary* art_;
    mutable TextLayouts texts_;
    // This frame's commands and the last one's, by turns.
    DrawList frames_[2];
    int current_ = 0;
    bool whole_ = true;
    std::vector<SDL_Rect> changed_;
};

}  // namespace engine::window
