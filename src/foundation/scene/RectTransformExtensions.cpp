#include "foundation/scene/RectTransformExtensions.h"

#include "platform/engine/SceneObject.h"

namespace Zintar {

using engine::RectTransform;
using engine::Vector2;

void RectTransformExtensions::SetSize(RectTransform& rect, Vector2 newSize) {
    const Vector2 delta = newSize - GetSize(rect);
    const Vector2 pivot = rect.pivot();
    rect.SetOffsetMin(rect.offsetMin() - Vector2::Scale(delta, pivot));
    rect.SetOffsetMax(rect.offsetMax() + Vector2::Scale(delta, Vector2::one() - pivot));
}

void RectTransformExtensions::SetWidth(RectTransform& rect, float newWidth) {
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

}  // namespace Zintar
