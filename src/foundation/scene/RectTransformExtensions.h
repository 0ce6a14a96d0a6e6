#pragma once
// Sizing and placing UI rectangles.
#include "platform/engine/RectTransform.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Vector2.h"
#include "platform/engine/Vector3.h"

namespace Zintar {

class RectTransformExtensions {
public:
    static float GetWidth(const engine::RectTransform& rect) { return rect.rect().width; }
    static float GetHeight(const engine::RectTransform& rect) { return rect.rect().height; }
    static engine::Vector2 GetSize(const engine::RectTransform& rect) { return rect.rect().size(); }

    // Resizes around the pivot, whatever the anchors: the lower-left corner
    // moves by the change times the pivot, the upper-right one by the change
    // times one minus the pivot.
    static void SetSize(engine::RectTransform& rect, engine::Vector2 newSize);
    static void SetWidth(engine::RectTransform& rect, float newWidth);
    static void SetHeight(engine::RectTransform& rect, float newHeight);

    // Local scale (1, 1, 1).
    static void SetDefaultScale(engine::RectTransform& rect);
    // Pivot and both anchors set to the point.
    static void SetPivotAndAnchors(engine::RectTransform& rect, engine::Vector2 point);
    static void SetPivotX(engine::RectTransform& rect, float x);

    // Local position (point, current z).
    static void SetLocalPosition(engine::RectTransform& rect, engine::Vector2 point);
    // Local positions that put the named corner on the point (current z).
    static void SetLeftBottomPosition(engine::RectTransform& rect, engine::Vector2 point);
    static void SetLeftTopPosition(engine::RectTransform& rect, engine::Vector2 point);
    static void SetRightBottomPosition(engine::RectTransform& rect, engine::Vector2 point);
    static void SetRightTopPosition(engine::RectTransform& rect, engine::Vector2 point);

    // Puts a UI element over a point of the world, as the main camera shows
    // it. A canvas is drawn fitted into the screen (its reference size scaled
    // by the smaller ratio, centred), so the point's offset from the screen's
    // centre, over that scale, is the element's offset from a centre anchor.
    // Without a rectangle, a canvas rectangle or a camera the element takes
    // the world position itself.
    static void PlaceOverWorld(engine::SceneObject& element, engine::Vector3 world);
};

}  // namespace Zintar
