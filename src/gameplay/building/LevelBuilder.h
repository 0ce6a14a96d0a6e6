#pragma once
// The level build: turns a level's configuration (its level, layout and
// visual-style rows) into the scene: room background, obstacles, seats,
// decorations, patrons, safe zone, hero, watcher, principal and dog, and the
// running level record. The level controller runs it once per level start and
// keeps the result (BuiltLevel); a second build into the same result keeps the
// room, obstacles, seats, decorations and safe zone and makes the rest anew.
//
// Rules:
// - Templates are loaded only through the resource registry, as "Prefabs/"
//   followed by the configured name; a name with "..", a leading "/", a "\"
//   or a scheme ("x:") is logged and skipped, as is a name the registry lacks.
//   Where a list offers several, one is drawn uniformly (engine random).
// - Incomplete content never stops the build, except for the four parts a
//   level cannot be played without: a level row, the background with its
//   Room, the safe zone (a layout touch area with the level's safe-zone id,
//   and a template with a Seat) and the hero. Without one of them Build logs
//   an error and returns false; the caller leaves the level. Everything else
//   missing (a row, an entry, a template) is logged and that element skipped.
// - The actors' own components (patron, hero, watcher beam, dog) are wired
//   through ILevelActorBinder, which their owners implement; without a binder
//   the objects are placed and nothing is wired.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "gameplay/config/LevelData.h"
#include "gameplay/config/LocatorDescription.h"
#include "gameplay/config/WatcherConfigData.h"
#include "gameplay/room/Room.h"
#include "gameplay/room/Seat.h"
#include "platform/engine/Object.h"
#include "platform/engine/SceneObject.h"

namespace Zintar {

class LevelConfigModel;
class LayoutConfigModel;
class VisualStyleConfigModel;
class PatronConfigModel;
class WatcherConfigModel;
class WatcherBeamConfigModel;
class GeneralParameterConfigModel;
class LayoutConfigData;
class VisualStyleConfigData;
struct SetupTutorialInLevel;

// How the build hands the actors their parts.
class ILevelActorBinder {
public:
    virtual ~ILevelActorBinder() = default;
    // A patron placed at its seat, with its own copy of its row and its three
    // markers (hidden, under its "visual"). The patron's component, which the
    // seat then holds; nullptr when the object has none (the seat stays empty).
    virtual engine::Component* BindPatron(engine::SceneObject& patron, Seat& seat, PatronConfigData config,
                                          engine::SceneObject* checkMark, engine::SceneObject* xMark,
                                          engine::SceneObject* redGlowWhenLeaving) = 0;
    // The hero placed on its start seat; `startMarker` is the safe zone's object.
    virtual engine::Component* BindHero(engine::SceneObject& hero, engine::SceneObject& startMarker) = 0;
    // A watcher (or the principal) with its beam object ("WatcherBeam", already
    // moved 1000 along +z; `originalPosition` is where it stood) and the beam
    // lists drawn from by weight. The beam's component.
    virtual engine::Component* BindWatcher(engine::SceneObject& watcher, engine::SceneObject* beam,
                                           engine::Vector3 originalPosition, std::vector<WatcherBeamDescription> beams,
                                           std::vector<WatcherBeamDescription> alertBeams, bool principal) = 0;
    virtual engine::Component* BindDog(engine::SceneObject& dog) = 0;
};

// What the build made, kept by the level controller between builds.
class BuiltLevel {
public:
    LevelConfigData level;
    std::shared_ptr<LevelData> levelData;
    engine::Ref<Room> room;
    // The room's principal anchor: the background's depth.
    engine::Ref<engine::SceneObject> backgroundTransform;
    std::vector<engine::Ref<engine::SceneObject>> allObstacels;
    std::vector<engine::Ref<engine::SceneObject>> allTouchAreas;
    std::vector<engine::Ref<Seat>> allSeats;
    std::vector<engine::Ref<engine::SceneObject>> allDecorations;
    std::vector<engine::Ref<engine::SceneObject>> allPatrons;
    // Touch-area id -> its description (the later of two with one id); seat built for it.
    std::map<int, LocatorDescription> touchAreaIdToDescription;
    std::map<int, engine::Ref<Seat>> touchAreaDescriptionToSeat;
    LocatorDescription safeZoneDescription;
    // Whether the layout had the level's safe-zone touch area.
    bool safeZoneFound = false;
    engine::Ref<engine::SceneObject> safeZoneTransform;
    engine::Ref<engine::SceneObject> heroObject;
    engine::Ref<engine::Component> hero;
    std::string selectedHeroPrefabName;
    std::string chosenOutfit;
    engine::Ref<engine::SceneObject> watcherTransform;
    engine::Ref<engine::Component> watcherBeam;
    engine::Ref<engine::SceneObject> principalTransform;
    engine::Ref<engine::Component> principalBeam;
    engine::Ref<engine::SceneObject> pibboObject;
    engine::Ref<engine::Component> pibbo;
    std::optional<WatcherBeamConfigData> principalBeamConfig;
};

class LevelBuilder {
public:
    // The loading steps, in order, as the first-level funnel reports them.
    static const std::vector<std::string>& LoadingSteps();

    std::shared_ptr<LevelConfigModel> levelConfigModel;
    std::shared_ptr<LayoutConfigModel> layoutConfigModel;
    std::shared_ptr<VisualStyleConfigModel> visualStyleConfigModel;
    std::shared_ptr<PatronConfigModel> patronConfigModel;
    std::shared_ptr<WatcherConfigModel> watcherConfigModel;
    std::shared_ptr<WatcherBeamConfigModel> watcherBeamConfigModel;
    std::shared_ptr<GeneralParameterConfigModel> generalParameterConfigModel;
    // Optional: dispatched with the level's row once its record is made.
    std::shared_ptr<SetupTutorialInLevel> setupTutorialInLevel;
    // Optional: the actors' wiring.
    ILevelActorBinder* binder = nullptr;
    // Optional: called after each loading step with its text.
    std::function<void(const std::string& step)> onLoadingStep;

    // Builds the level `levelId` into `scene` (see the rules above). True when
    // the level can be played; false, with an error logged, when it cannot.
    bool Build(const std::string& levelId, BuiltLevel& scene);

    // The template name drawn from `choices` (uniform), or none when the list
    // is empty; `what` names the element in the log line.
    static std::optional<std::string> Pick(const std::vector<std::string>& choices, const std::string& what);
    // A copy of the template "Prefabs/<name>", or nullptr (logged) for a name
    // that is unsafe or that the registry lacks.
    static engine::SceneObject* Place(const std::string& name, engine::Vector3 position, const std::string& what);

private:
    void Step(int index) const;

    // The build's steps, in Build's order. Each one that returns false (or
    // nullptr) has logged why the level cannot be built.
    // The level's row (copied into the scene), its layout and visual style.
    bool ReadRows(const std::string& levelId, BuiltLevel& scene, LayoutConfigData& layout,
                  VisualStyleConfigData& style) const;
    // Kept from an earlier build: the room, obstacles, touch areas, decorations and safe zone.
    bool BuildBackground(const std::string& levelId, const VisualStyleConfigData& style, BuiltLevel& scene) const;
    void BuildObstacles(const LayoutConfigData& layout, const VisualStyleConfigData& style, BuiltLevel& scene) const;
    void BuildTouchAreas(const LayoutConfigData& layout, const VisualStyleConfigData& style, BuiltLevel& scene) const;
    void BuildDecorations(const LayoutConfigData& layout, const VisualStyleConfigData& style, BuiltLevel& scene) const;
    // Anew on every build: the patrons, hero, watcher, principal and dog.
    void BuildPatrons(const VisualStyleConfigData& style, BuiltLevel& scene) const;
    // The safe zone's seat.
    Seat* BuildSafeZone(const std::string& levelId, const VisualStyleConfigData& style, BuiltLevel& scene) const;
    bool BuildHero(Seat& safeSeat, BuiltLevel& scene) const;
    // Takes away the watcher and principal of an earlier build; the level's watcher row, if any.
    const WatcherConfigData* ClearWatchersAndReadRow(const std::string& levelId, BuiltLevel& scene) const;
    void BuildWatcher(const WatcherConfigData& watcher, const VisualStyleConfigData& style, BuiltLevel& scene) const;
    void BuildPrincipal(const WatcherConfigData& watcher, const VisualStyleConfigData& style, BuiltLevel& scene) const;
    // Hides the beam and binds the watcher (or principal) with its beam rows; the beam's component.
    engine::Component* PrepareWatcher(engine::SceneObject& object, const WatcherConfigData& watcher,
                                      bool principal) const;
    void BuildDog(BuiltLevel& scene) const;
    // The running level record, and the tutorial told of the level.
    void MakeRecord(BuiltLevel& scene) const;
    void ReadPrincipalBeam(BuiltLevel& scene) const;
    void CheckLeavingAnnouncement(const LevelConfigData& level) const;
};

}  // namespace Zintar
