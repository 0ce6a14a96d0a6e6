/*
 * Registers component types under the names that scene descriptions use, each with a way to build
 * the component. Types with settings get a factory that copies them from the description into
 * public fields; the others are registered by type alone. Register has to run before a description
 * that names these types is built.
 */
#include "map/corridor/CorridorComponentTypes.h"

#include <memory>
#include <vector>

#include "contracts/map/MapImagesHolder.h"
#include "map/corridor/CorridorNativeBackHandler.h"
#include "map/corridor/DoorsController.h"
#include "map/corridor/TiledWall.h"
#include "map/relays/MapUIAnimEvents.h"
#include "platform/engine/Camera.h"
#include "platform/engine/ResourceFiles.h"
#include "platform/engine/TouchGestures.h"

namespace Zintar {

namespace {

// A missing key gives back value, so callers pass the component's own default. Exactly three
// numbers are accepted: [1, 2] throws a TemplateError instead of being padded.
engine::Vector3 ReadVector(const engine::ComponentSettings& s, const char* key, engine::Vector3 value) {
    std::vector<float> v;
    if (!s.Read(key, v)) return value;
    if (v.size() != 3) throw engine::TemplateError(std::string("DoorsController: \"") + key + "\" takes three numbers");
    return {v[0], v[1], v[2]};
}

}  // namespace

void CorridorComponentTypes::Register() {
    using engine::ComponentSettings;
    using engine::ComponentTypes;
    ComponentTypes::Register("DoorsController", [](const ComponentSettings& s) {
        auto doors = std::make_shared<DoorsController>();
        s.Read("doorsOffset", doors->DoorsOffset);
        s.Read("speed", doors->Speed);
        s.Read("maxSpeed", doors->MaxSpeed);
        s.Read("widthScaleFactorPerDoor", doors->WidthScaleFactorPerDoor);
        doors->WatcherPosition = ReadVector(s, "watcherPosition", doors->WatcherPosition);
        doors->WatcherScale = ReadVector(s, "watcherScale", doors->WatcherScale);
        // Only the names are stored here; DoorsController::OnStart looks the objects up in the
        // scene.
        s.Read("doorsParent", doors->doorsParentName);
        s.Read("background", doors->backgroundName);
        return doors;
    });
    ComponentTypes::Register<CorridorNativeBackHandler>("CorridorNativeBackHandler");
    ComponentTypes::Register<TiledWall>("TiledWall");
    ComponentTypes::Register<MapUIAnimEvents>("MapUIAnimEvents");
    ComponentTypes::Register<MapImagesHolder>("MapImagesHolder");
    ComponentTypes::Register("TouchGestureDetector", [](const ComponentSettings& s) {
        auto detector = std::make_shared<engine::TouchGestureDetector>();
        s.Read("tapRadius", detector->tapRadius);
        s.Read("maxTapSeconds", detector->maxTapSeconds);
        return detector;
    });
    // The camera may have been registered elsewhere already; that factory is then kept.
    if (!ComponentTypes::IsRegistered("Camera"))
        ComponentTypes::Register("Camera", [](const ComponentSettings& s) {
            auto camera = std::make_shared<engine::Camera>();
            s.Read("orthographic", camera->orthographic);
            s.Read("orthographicSize", camera->orthographicSize);
            s.Read("depth", camera->depth);
            return camera;
        });
}

}  // namespace Zintar
