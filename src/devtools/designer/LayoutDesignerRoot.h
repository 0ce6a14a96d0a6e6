#pragma once
// The level layout designer's scene components, driven by the editor tool
// that feeds them mouse positions and brushes (the tool itself is outside the
// game). A developer tool: no scene of the game names these components.
//
// LayoutDesignerRoot holds the brush (the object being placed or moved):
//   - The brush is kept inside the room's limits and snapped to a grid of
//     `gridStep` (0.25), a coordinate truncated toward zero (1.37 -> 1.25,
//     -1.37 -> -1.25). A brush with a Table keeps the table's four bound
//     locators inside the limits instead: a coordinate that had to be
//     corrected is not snapped. Without a table the horizontal limits keep
//     half the brush on each side, the vertical ones take the position as the
//     brush's bottom.
//   - In TOUCH_AREA mode the brush is seated 3 grid steps below the first
//     obstacle whose bounds overlap the area (x - 0.7, y)..(x + 0.7, y + 1.8):
//     below the table's nearest z-offset marker when it has markers, else
//     below the obstacle's own position.
//   - The brush belongs to this component once handed over with SetBrush:
//     ClearBrush, a new brush and the component's destruction destroy it. An
//     object handed over with SetMoveMode belongs to the room; SetNormalMode
//     gives it back with its colliders on. A move started while another is
//     under way first gives the earlier object back (it is not destroyed).
//   - Picking finds the collider under the mouse on the layers "Obstacles",
//     "TouchAreas" and "Decorations".
//
// LevelDesignerRoot picks touch areas under the mouse. LevelCreator copies
// its first obstacle template three times at start.
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Vector3.h"

namespace Zintar {

class LayoutConfigData;
class Table;

class LayoutDesignerRoot final : public engine::Component {
public:
    enum class BrushMode { OBSTACLE = 0, TOUCH_AREA = 1, SAFE_ZONE = 2, DECORATION = 3 };

    Table* table = nullptr;
    engine::Vector3 brushPos{};
    BrushMode brushMode = BrushMode::OBSTACLE;
    std::string itemName;
    std::string variationName;
    engine::Vector3 brushExtents{};
    bool isMoveMode = false;
    float leftLimit = -5.25f;
    float rightLimit = 5.25f;
    float upperLimit = 11.45f;
    float lowerLimit = 0.45f;
    int layerMask = 0;
    engine::Vector3 mousePos{};
    float gridStep = 0.25f;
    float maxZ = 1;  // not used
    int brushPositionLayerMask = 0;

    engine::SceneObject* brush() const { return brush_.Get(); }

    void SetBrush(engine::SceneObject* newBrush, const std::string& itemName, const std::string& variationName,
                  const LayoutConfigData* layout, BrushMode mode);
    void SetMoveMode(engine::SceneObject* roomObject);
    void SetNormalMode();
    void ClearBrush();
    void SetBrushPositionFromPosition(engine::Vector3 position);
    engine::Vector3 GetPlacementPosition() const;
    void RotateBrushClockwise();
    void RotateBrushAntiClockwise();
    engine::SceneObject* PickObjectUnderMouse();

    float Snap(float value) const;

protected:
    void OnDestroyed() override;

private:
    void TakeColliders(engine::SceneObject& object);
    void SeatTouchArea(float x, float y);
    engine::Ref<engine::SceneObject> brush_;
};

class LevelDesignerRoot final : public engine::Component {
public:
    int layerMask = 0;
    engine::Vector3 mousePos{};
    float gridStep = 0.25f;  // not used
    float maxZ = 1;          // not used

    void SetMousePositionFromPosition(engine::Vector3 position) { mousePos = position; }
    engine::SceneObject* PickObjectUnderMouse();
};

class LevelCreator final : public engine::Component {
public:
    std::vector<engine::Ref<engine::SceneObject>> obstacles;
    int gridX = 3;
    int gridY = 3;

protected:
    void OnStart() override;
};

}  // namespace Zintar
