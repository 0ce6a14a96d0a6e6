/*
 * Holds one scene object as a brush, positions it under the mouse and gives it up again. Taking an
 * object switches its colliders off and records its extents and table, which the positioning code
 * then reads. Whether the object is destroyed or handed back depends on isMoveMode, so code that
 * drops the brush must leave move mode before it calls ClearBrush. Layer masks are built on first
 * use, and picking works from the last mouse position stored.
 */
#include "devtools/designer/LayoutDesignerRoot.h"

#include <cmath>
#include <limits>

#include "gameplay/config/LocatorDescription.h"
#include "gameplay/room/Table.h"
#include "platform/engine/Collider2D.h"
#include "platform/engine/LayerMask.h"
#include "platform/engine/Physics2D.h"
#include "platform/engine/Random.h"

namespace Zintar {
namespace {

// Layers 8 and 10 give 256 + 1024 = 1280. Callers take a cached mask of 0 as not built yet, so if
// none of the names is known the mask is worked out again on each call.
int MaskOf(std::initializer_list<const char*> names) {
    int mask = 0;
    for (const char* name : names) {
        const int layer = engine::LayerMask::NameToLayer(name);
        if (layer < 0) continue;  // a layer the project does not name takes no part
        mask |= 1 << (layer % 32);
    }
    return mask;
}

void SetColliders(engine::SceneObject& object, bool enabled) {
    for (auto* collider : object.GetComponentsInChildren<engine::Collider2D>(true)) collider->SetEnabled(enabled);
}

// The ray has a zero direction, so it tests the point itself; the mouse's z is ignored.
engine::SceneObject* Pick(engine::Vector3 mouse, int mask) {
    const engine::RaycastHit2D hit = engine::Physics2D::Raycast({mouse.x, mouse.y}, {0, 0}, 10000, mask);
    return hit.collider ? &hit.collider->sceneObject() : nullptr;
}

}  // namespace

// Truncation makes the cell around zero twice as wide: 0.2 and -0.2 both become 0. gridStep must
// not be zero, or the result is NaN.
float LayoutDesignerRoot::Snap(float value) const { return gridStep * std::trunc(value / gridStep); }

void LayoutDesignerRoot::TakeColliders(engine::SceneObject& object) {
    auto* own = object.GetComponent<engine::Collider2D>();
    // The bounds are read before the colliders go off. Only the object's own collider counts here,
    // although those of its children are switched off too; without one the extents are zero and
    // the limits apply to the bare position.
    brushExtents = own ? own->bounds().extents() : engine::Vector3{};
    SetColliders(object, false);
    table = object.GetComponent<Table>();
}

void LayoutDesignerRoot::SetBrush(engine::SceneObject* newBrush, const std::string& item, const std::string& variation,
                                  const LayoutConfigData* /*layout: passed on by the tool, not read*/, BrushMode mode) {
    // This must come before ClearBrush, which would otherwise destroy the room's object. It also
    // resets brushMode, which is why the new mode is stored last.
    if (isMoveMode) SetNormalMode();
    ClearBrush();
    brush_ = newBrush;
    itemName = item;
    variationName = variation;
    brushExtents = {};
    if (newBrush != nullptr) TakeColliders(*newBrush);
    brushMode = mode;
}

void LayoutDesignerRoot::SetMoveMode(engine::SceneObject* roomObject) {
    // The object under way is the room's: give it back rather than destroy it.
    if (isMoveMode) SetNormalMode();
    ClearBrush();
    brush_ = roomObject;
    // Move mode is entered even for a null object; SetNormalMode copes with that and just resets
    // the state. An object on a layer other than the three below keeps the brush mode already set.
    isMoveMode = true;
    if (roomObject == nullptr) return;
    const std::string layer = engine::LayerMask::LayerToName(roomObject->layer());
    if (layer == "Obstacles") brushMode = BrushMode::OBSTACLE;
    else if (layer == "TouchAreas") brushMode = BrushMode::TOUCH_AREA;
    else if (layer == "Decorations") brushMode = BrushMode::DECORATION;
    TakeColliders(*roomObject);
}

void LayoutDesignerRoot::SetNormalMode() {
    // Outside move mode the brush is the designer's own, and letting go of it here would leave it
    // in the scene with no owner.
    if (!isMoveMode) return;
    if (engine::SceneObject* object = brush_.Get()) {
        brushExtents = {};
        SetColliders(*object, true);
    }
    brush_.Reset();
    table = nullptr;
    isMoveMode = false;
    brushMode = BrushMode::OBSTACLE;
}

// Destroys whatever is held, without looking at isMoveMode. The table pointer leads into the brush
// object, so it is dropped together with it.
void LayoutDesignerRoot::ClearBrush() {
    if (engine::SceneObject* object = brush_.Get()) engine::DestroyImmediate(object);
    brush_.Reset();
    table = nullptr;
    itemName.clear();
    variationName.clear();
}

void LayoutDesignerRoot::SetBrushPositionFromPosition(engine::Vector3 position) {
    if (brushPositionLayerMask == 0) brushPositionLayerMask = MaskOf({"Obstacles"});
    // Stored before the null check, so that picking follows the mouse even with no brush in hand.
    mousePos = position;
    engine::SceneObject* object = brush_.Get();
    if (object == nullptr) return;
    float x = position.x;
    float y = position.y;
    if (table != nullptr) {
        // The table is first put at the raw position so that its locators show where its edges
        // would fall. With the left limit at -5.25 and the left locator at -5.75, dx becomes 0.5.
        // If both sides stick out, the right one decides.
        object->transform().SetPosition({x, y, 0});
        auto worldX = [](const engine::Ref<engine::SceneObject>& r) { return r ? r->transform().position().x : 0.0f; };
        auto worldY = [](const engine::Ref<engine::SceneObject>& r) { return r ? r->transform().position().y : 0.0f; };
        float dx = 0;
        if (table->leftBoundLocator && worldX(table->leftBoundLocator) < leftLimit)
            dx = leftLimit - worldX(table->leftBoundLocator);
        if (table->rightBoundLocator && worldX(table->rightBoundLocator) > rightLimit)
            dx = rightLimit - worldX(table->rightBoundLocator);
        x += dx;
        if (dx == 0) x = Snap(x);
        float dy = 0;
        if (table->lowerBoundLocator && worldY(table->lowerBoundLocator) < lowerLimit)
            dy = lowerLimit - worldY(table->lowerBoundLocator);
        if (table->upperBoundLocator && worldY(table->upperBoundLocator) > upperLimit)
            dy = upperLimit - worldY(table->upperBoundLocator);
        y += dy;
        // A corrected y of 0.45 stays as it is; snapping would make it 0.25, below the limit
        // again.
        if (dy == 0) y = Snap(y);
    } else {
        x = std::max(x, leftLimit + brushExtents.x);
        x = std::min(x, rightLimit - brushExtents.x);
        y = std::max(y, lowerLimit);
        // The position is the brush's bottom, so the full height is taken off: a half height of 1
        // allows y up to 9.45, which snaps to 9.25. For a brush too large for the room the later
        // min wins.
        y = std::min(y, upperLimit - 2 * brushExtents.y);
        x = Snap(x);
        y = Snap(y);
    }
    object->transform().SetPosition({x, y, 0});
    brushPos = {x, y, 0};
    if (brushMode == BrushMode::TOUCH_AREA) SeatTouchArea(x, y);
}

// Changes y only, starting from the limited and snapped position, and the result is not limited or
// snapped again. Relies on the caller having built brushPositionLayerMask. Bounds that merely
// touch the area count as overlapping.
void LayoutDesignerRoot::SeatTouchArea(float x, float y) {
    const float minX = x - 0.7f, maxX = x + 0.7f, minY = y, maxY = y + 1.8f;
    engine::Collider2D* found = nullptr;
    for (engine::Collider2D* collider : engine::Physics2D::ActiveColliders(brushPositionLayerMask)) {
        const engine::Bounds b = collider->bounds();
        if (b.max().x >= minX && b.min().x <= maxX && b.max().y >= minY && b.min().y <= maxY) {
            found = collider;
            break;
        }
    }
    if (found == nullptr) return;
    engine::SceneObject& obstacle = found->sceneObject();
    auto* obstacleTable = obstacle.GetComponent<Table>();
    if (obstacleTable != nullptr && !obstacleTable->zOffsetMarkers.empty()) {
        const engine::SceneObject* nearest = nullptr;
        float best = std::numeric_limits<float>::max();
        for (const auto& marker : obstacleTable->zOffsetMarkers) {
            engine::SceneObject* m = marker.Get();
            if (m == nullptr) continue;
            const engine::Vector3 p = m->transform().position();
            // This is a squared distance, so the cut-off of 100000 is about 316 units. The brush
            // lies at z 0, hence the bare p.z. On a tie the later marker wins.
            const float d = (p.x - x) * (p.x - x) + (p.y - y) * (p.y - y) + p.z * p.z;
            if (d < 100000 && d <= best) {
                best = d;
                nearest = m;
            }
        }
        // With a step of 0.25 a marker at y 2 seats the brush at 1.25. If no marker qualifies, y
        // stays unchanged.
        if (nearest != nullptr) y = nearest->transform().position().y - 3 * gridStep;
    } else {
        y = obstacle.transform().position().y - 3 * gridStep;
    }
    brush_->transform().SetPosition({x, y, 0});
    brushPos = {x, y, 0};
}

// The offset goes into the returned copy alone, so repeated calls do not add up. Without a brush
// the result is the zero vector, which looks the same as a brush at the origin.
engine::Vector3 LayoutDesignerRoot::GetPlacementPosition() const {
    engine::SceneObject* object = brush_.Get();
    if (object == nullptr) return {};
    const engine::Vector3 p = object->transform().position();
    return p + GameZOffset(p);
}

void LayoutDesignerRoot::RotateBrushClockwise() {
    if (engine::SceneObject* object = brush_.Get()) {
        engine::Vector3 e = object->transform().localEulerAngles();
        object->transform().SetLocalEulerAngles({e.x, e.y, e.z + 5});
    }
}

void LayoutDesignerRoot::RotateBrushAntiClockwise() {
    if (engine::SceneObject* object = brush_.Get()) {
        engine::Vector3 e = object->transform().localEulerAngles();
        object->transform().SetLocalEulerAngles({e.x, e.y, e.z - 5});
    }
}

engine::SceneObject* LayoutDesignerRoot::PickObjectUnderMouse() {
    if (layerMask == 0) layerMask = MaskOf({"Obstacles", "TouchAreas", "Decorations"});
    return Pick(mousePos, layerMask);
}

void LayoutDesignerRoot::OnDestroyed() {
    // A brush handed over for a move is the room's: only a brush of our own goes with us.
    if (isMoveMode) {
        SetNormalMode();
        return;
    }
    ClearBrush();
}

engine::SceneObject* LevelDesignerRoot::PickObjectUnderMouse() {
    if (layerMask == 0) layerMask = MaskOf({"TouchAreas"});
    return Pick(mousePos, layerMask);
}

// Only the first entry is looked at: if it is empty, no copies are made even when later entries
// are set.
void LevelCreator::OnStart() {
    if (obstacles.empty() || !obstacles.front()) return;
    const engine::SceneObject& original = *obstacles.front();
    for (int i = 0; i < 3; ++i) {
        // The cell is drawn as the prototype does, and not used: the copies stay where the template lies.
        (void)engine::Random::Range(0, gridX);
        (void)engine::Random::Range(0, gridY);
        engine::Instantiate(original, original.transform().position(), original.transform().rotation());
    }
}

}  // namespace Zintar
