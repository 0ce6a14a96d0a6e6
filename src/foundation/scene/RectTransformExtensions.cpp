/*
 * Sizes and places UI rectangles by working from their pivot. The size setters all go through
 * SetSize, which spreads a change over the two offsets. The corner setters turn a wanted corner
 * into the pivot's local position and pass it to SetLocalPosition, which keeps z. PlaceOverWorld
 * instead maps a world point through the main camera to an anchored position on the element's
 * canvas.
 */
#include "foundation/scene/RectTransformExtensions.h"

#include <algorithm>

#include "platform/engine/Camera.h"
#include "platform/engine/Canvas.h"
#include "platform/engine/SceneObject.h"

namespace Zintar {

using engine::RectTransform;
using engine::Vector2;

void RectTransformExtensions::SetSize(RectTransform& rect, Vector2 newSize) {
    // Growing a width from 100 to 140 with pivot x 0.25 gives a delta of 40: the left offset moves
    // by -10 and the right one by +30, so the pivot stays put.
    const Vector2 delta = newSize - GetSize(rect);
    const Vector2 pivot = rect.pivot();
    rect.SetOffsetMin(rect.offsetMin() - Vector2::Scale(delta, pivot));
    rect.SetOffsetMax(rect.offsetMax() + Vector2::Scale(delta, Vector2::one() - pivot));
}

void RectTransformExtensions::SetWidth(RectTransform& rect, float newWidth) {
    // Passing the current height makes the vertical delta zero, so the vertical offsets keep their
    // values.
    SetSize(rect, {newWidth, GetHeight(rect)});
}

void RectTransformExtensions::SetHeight(RectTransform& rect, float newHeight) {
    SetSize(rect, {GetWidth(rect), newHeight});
}

void RectTransformExtensions::SetDefaultScale(RectTransform& rect) {
    rect.transform().SetLocalScale(engine::Vector3::one());
}

void RectTransformExtensions::SetPivotAndAnchors(RectTransform& rect, Vector2 point) {
    rect.SetPivot(point);
    rect.SetAnchorMin(point);
    rect.SetAnchorMax(point);
}

void RectTransformExtensions::SetPivotX(RectTransform& rect, float x) {
    rect.SetPivot({x, rect.pivot().y});
}

void RectTransformExtensions::SetLocalPosition(RectTransform& rect, Vector2 point) {
    rect.transform().SetLocalPosition({point.x, point.y, rect.transform().localPosition().z});
}

void RectTransformExtensions::SetLeftBottomPosition(RectTransform& rect, Vector2 point) {
    const Vector2 pivot = rect.pivot();
    // The corner lies pivot times size before the pivot: for a left edge at 10 with width 200 and
    // pivot x 0.5, the local x becomes 110.
    SetLocalPosition(rect, {point.x + pivot.x * GetWidth(rect), point.y + pivot.y * GetHeight(rect)});
}

void RectTransformExtensions::SetLeftTopPosition(RectTransform& rect, Vector2 point) {
    const Vector2 pivot = rect.pivot();
    SetLocalPosition(rect, {point.x + pivot.x * GetWidth(rect), point.y - (1 - pivot.y) * GetHeight(rect)});
}

void RectTransformExtensions::SetRightBottomPosition(RectTransform& rect, Vector2 point) {
    const Vector2 pivot = rect.pivot();
    SetLocalPosition(rect, {point.x - (1 - pivot.x) * GetWidth(rect), point.y + pivot.y * GetHeight(rect)});
}

void RectTransformExtensions::SetRightTopPosition(RectTransform& rect, Vector2 point) {
    const Vector2 pivot = rect.pivot();
    SetLocalPosition(rect,
                     {point.x - (1 - pivot.x) * GetWidth(rect), point.y - (1 - pivot.y) * GetHeight(rect)});
}

void RectTransformExtensions::PlaceOverWorld(engine::SceneObject& element, engine::Vector3 world) {
    auto* rect = element.GetComponent<engine::RectTransform>();
    auto* canvas = engine::Canvas::Of(element);
    auto* canvasRect = canvas ? canvas->sceneObject().GetComponent<engine::RectTransform>() : nullptr;
    auto* camera = engine::Camera::main();
    const float width = camera ? static_cast<float>(camera->pixelWidth()) : 0;
    const float height = camera ? static_cast<float>(camera->pixelHeight()) : 0;
    // The sizes checked here are divisors or factors below; a zero canvas size would make the
    // scale infinite or undefined.
    if (!rect || !canvasRect || !camera || width <= 0 || height <= 0 || canvasRect->sizeDelta().x <= 0 ||
        canvasRect->sizeDelta().y <= 0) {
        element.transform().SetPosition(world);
        return;
    }
    const float halfHeight = camera->orthographicSize;
    const float halfWidth = halfHeight * camera->aspect();
    const auto eye = camera->transform().position();
    // The smaller ratio fits the whole canvas on screen: a 960 by 600 canvas on 1920 by 1080
    // pixels gives min(2, 1.8) = 1.8.
    const float scale = std::min(width / canvasRect->sizeDelta().x, height / canvasRect->sizeDelta().y);
    rect->SetAnchorMin({0.5f, 0.5f});
    rect->SetAnchorMax({0.5f, 0.5f});
    // World offset becomes a fraction of the view, then pixels, then canvas units. With
    // orthographicSize 5, height 1080 and scale 1.8, a point 2.5 above the camera gives 2.5 / 10 *
    // 1080 / 1.8 = 150.
    rect->SetAnchoredPosition({(world.x - eye.x) / (2 * halfWidth) * width / scale,
                               (world.y - eye.y) / (2 * halfHeight) * height / scale});
}

}  // namespace Zintar
