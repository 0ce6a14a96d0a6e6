/*
 * Turns one level's configuration rows into placed and wired scene objects, collected in a
 * BuiltLevel. Build runs the private steps in a fixed order, because later steps read what earlier
 * ones left there: the touch areas give the patrons their seats and the safe zone its position,
 * the room gives the watcher and principal their anchors, and the safe zone's seat is where the
 * hero starts. Template names mostly come from the style's lists through PickFor and Pick, then go
 * to Place, whose nullptr means that the element is left out.
 */
#include "gameplay/building/LevelBuilder.h"

#include <exception>

#include "contracts/gameplay/GameDefinitions.h"
#include "contracts/gameplay/LevelSignals.h"
#include "data/models/GeneralParameterConfigModel.h"
#include "gameplay/config/LayoutConfigModel.h"
#include "gameplay/config/LevelConfigModel.h"
#include "gameplay/config/PatronConfigModel.h"
#include "gameplay/config/VisualStyleConfigModel.h"
#include "gameplay/config/WatcherBeamConfigModel.h"
#include "gameplay/config/WatcherConfigModel.h"
#include "gameplay/room/Table.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Random.h"
#include "platform/engine/ResourceFiles.h"

namespace Zintar {

namespace {

using engine::Debug;
using engine::SceneObject;
using engine::Vector3;

const std::string who = "LevelBuilder: ";

// A name from configuration is one plain resource name below "Prefabs/":
// nothing that could climb out of it or name another store.
bool IsPlainName(const std::string& name) {
    // A slash inside the name is allowed, so "Sub/Chair" passes, while "/Chair", "../Chair" and
    // "x:Chair" do not. Two dots are refused anywhere, even in "a..b".
    return !name.empty() && name.front() != '/' && name.find("..") == std::string::npos &&
           name.find('\\') == std::string::npos && name.find(':') == std::string::npos;
}

const std::vector<std::string>* ChoicesFor(const VisualStyleConfigData::Choices& choices, const std::string& key) {
    const auto it = choices.find(key);
    return it == choices.end() ? nullptr : &it->second;
}

// The template drawn from the style's choices for `key` (none offered when the key is missing).
std::optional<std::string> PickFor(const VisualStyleConfigData::Choices& choices, const std::string& key,
                                   const std::string& what) {
    const auto* offered = ChoicesFor(choices, key);
    // A missing key is passed on as an empty list, so Pick logs it and returns none just as it
    // does for a key with no choices.
    return LevelBuilder::Pick(offered ? *offered : std::vector<std::string>{}, what);
}

void DestroyAll(std::vector<engine::Ref<SceneObject>>& objects) {
    for (auto& object : objects) engine::Destroy(object.Get());
    objects.clear();
}

void DestroyOne(engine::Ref<SceneObject>& object) {
    engine::Destroy(object.Get());
    // The reference is cleared at once, so a step that returns early afterwards leaves no
    // reference to the removed object in the result.
    object = nullptr;
}

SceneObject* Child(SceneObject& object, const char* name) {
    engine::Transform* found = object.transform().Find(name);
    return found ? &found->sceneObject() : nullptr;
}

// The world position with its depth replaced.
void SetWorldDepth(SceneObject& object, float z) {
    Vector3 p = object.transform().position();
    p.z = z;
    object.transform().SetPosition(p);
}

}  // namespace

const std::vector<std::string>& LevelBuilder::LoadingSteps() {
    // Build addresses these texts by position, Step(0) to Step(10), so adding, removing or moving
    // an entry means renumbering its Step calls too.
    static const std::vector<std::string> steps = {"create background", "create obstacles", "create touch areas",
                                                   "create decorations", "create patrons", "create safe zone",
                                                   "create hero", "create watcher", "create principal",
                                                   "create distraction", "load level data"};
    return steps;
}

void LevelBuilder::Step(int index) const {
    if (onLoadingStep) onLoadingStep(LoadingSteps()[static_cast<std::size_t>(index)]);
}

std::optional<std::string> LevelBuilder::Pick(const std::vector<std::string>& choices, const std::string& what) {
    if (choices.empty()) {
        Debug::LogWarning(who + "no template is offered for " + what + "; it is left out");
        return std::nullopt;
    }
    // The result indexes the list, so the upper bound must be exclusive: three choices give
    // Range(0, 3) and an index of 0, 1 or 2. An empty list has no valid index and has already
    // returned above.
    const int index = engine::Random::Range(0, static_cast<int>(choices.size()));
    return choices[static_cast<std::size_t>(index)];
}

SceneObject* LevelBuilder::Place(const std::string& name, Vector3 position, const std::string& what) {
    if (!IsPlainName(name)) {
        Debug::LogWarning(who + "the template name \"" + name + "\" of " + what + " is not a plain resource name; skipped");
        return nullptr;
    }
    SceneObject* original = engine::ResourceFiles::LoadTemplate("Prefabs/" + name);
    if (!original) {
        Debug::LogWarning(who + "there is no template \"Prefabs/" + name + "\" for " + what + "; skipped");
        return nullptr;
    }
    try {
        // The copy starts unrotated; callers that have a configured rotation set it afterwards.
        return engine::Instantiate(*original, position, engine::Quaternion::identity());
    } catch (const std::exception& e) {
        // A template registered in code may hold a component that cannot be copied.
        Debug::LogWarning(who + "the template \"Prefabs/" + name + "\" for " + what + " cannot be copied (" + e.what() +
                          "); skipped");
        return nullptr;
    }
}

// On a false return, whatever the earlier steps placed stays in the scene and in the result. Each
// Step call reports that its stage is over, not that it made anything: a level without a watcher
// still reports "create watcher".
bool LevelBuilder::Build(const std::string& levelId, BuiltLevel& scene) {
    LayoutConfigData layout;
    VisualStyleConfigData style;
    if (!ReadRows(levelId, scene, layout, style)) return false;
    if (!BuildBackground(levelId, style, scene)) return false;
    Step(0);
    BuildObstacles(layout, style, scene);
    Step(1);
    BuildTouchAreas(layout, style, scene);
    Step(2);
    BuildDecorations(layout, style, scene);
    Step(3);
    BuildPatrons(style, scene);
    Step(4);
    Seat* safeSeat = BuildSafeZone(levelId, style, scene);
    if (!safeSeat) return false;
    Step(5);
    if (!BuildHero(*safeSeat, scene)) return false;
    Step(6);
    // The clearing is done here and not in BuildWatcher and BuildPrincipal, because those two may
    // be skipped while the actors of an earlier build still have to go.
    const WatcherConfigData* watcher = ClearWatchersAndReadRow(levelId, scene);
    if (watcher) BuildWatcher(*watcher, style, scene);
    Step(7);
    // The principal takes its beams from the watcher's row, so a level without that row gets no
    // principal, whatever its number of appearances.
    if (watcher && scene.level.principalMaxAppearances > 0) BuildPrincipal(*watcher, style, scene);
    Step(8);
    BuildDog(scene);
    Step(9);
    MakeRecord(scene);
    Step(10);
    ReadPrincipalBeam(scene);
    CheckLeavingAnnouncement(scene.level);
    return true;
}

bool LevelBuilder::ReadRows(const std::string& levelId, BuiltLevel& scene, LayoutConfigData& layout,
                            VisualStyleConfigData& style) const {
    const LevelConfigData* levelRow = levelConfigModel ? levelConfigModel->GetLevelConfigById(levelId) : nullptr;
    if (!levelRow) {
        Debug::LogError(who + "there is no level \"" + levelId + "\"; the level cannot be built");
        return false;
    }
    // The scene gets its own clone of the row, renewed on every build even when the room and
    // furniture are kept. The later steps read the level from this clone.
    scene.level = levelRow->CloneRow();
    const LevelConfigData& level = scene.level;
    if (const auto* row = layoutConfigModel ? layoutConfigModel->GetLayoutConfigById(level.layout) : nullptr)
        layout = *row;
    else
        Debug::LogError(who + "level " + levelId + " names the layout \"" + level.layout + "\", which has no row");
    if (const auto* row = visualStyleConfigModel ? visualStyleConfigModel->GetLevelConfigById(level.visualStyle) : nullptr)
        style = *row;
    else
        Debug::LogError(who + "level " + levelId + " names the visual style \"" + level.visualStyle +
                        "\", which has no row");
    // A missing layout or style row is not fatal here: the caller's default-constructed value
    // stays, and the build goes on until a step lacks a part it cannot do without.
    return true;
}

bool LevelBuilder::BuildBackground(const std::string& levelId, const VisualStyleConfigData& style,
                                   BuiltLevel& scene) const {
    if (scene.room.Get()) return true;
    SceneObject* background = nullptr;
    // An unset background skips Place, so it is reported once, by the error below, without a
    // warning about the name as well.
    if (!style.background.empty()) background = Place(style.background, Vector3(0, 0, 100), "the background");
    Room* room = background ? background->GetComponent<Room>() : nullptr;
    if (!room) {
        // A template without a Room is removed again; it is not recorded in the result, so no
        // later build could find it to clean it up.
        if (background) engine::Destroy(background);
        Debug::LogError(who + "level " + levelId + " has no background with a Room; the level cannot be built");
        return false;
    }
    scene.room = room;
    // The principal's anchor doubles as the depth reference for the background; BuildSafeZone puts
    // its marker plane at that depth.
    scene.backgroundTransform = room->principalPosition;
    return true;
}

void LevelBuilder::BuildObstacles(const LayoutConfigData& layout, const VisualStyleConfigData& style,
                                  BuiltLevel& scene) const {
    // Any recorded obstacle makes the step keep the whole list. An empty list, whether from a
    // first build or from one that made nothing, is built again.
    if (!scene.allObstacels.empty()) return;
    for (const auto& d : layout.obstacleDescriptions) {
        const auto name = PickFor(style.obstaclesToChoices, d.itemName, "the obstacle \"" + d.itemName + "\"");
        SceneObject* object = name ? Place(*name, d.localPosition, "an obstacle") : nullptr;
        if (!object) continue;
        // A table's visual is offset by its highest marker, any other's by its floor position.
        Vector3 offset = GameZOffset(d.localPosition);
        // The object itself stays at its layout position and the offset goes to its visual part. A
        // highest marker at world height 2 gives (0, 0, 10), so a taller table gets a larger z;
        // without a marker the floor offset stands. A table without a visual is left as it is,
        // since the first-child rule is for objects that are not tables.
        if (auto* table = object->GetComponent<Table>()) {
            if (SceneObject* marker = table->GetHighestMarker())
                offset = Vector3(0, 0, marker->transform().position().y * 5.0f);
            if (auto* visual = table->visual.Get()) visual->transform().SetLocalPosition(offset);
        } else if (object->transform().childCount() > 0) {
            object->transform().GetChild(0)->SetLocalPosition(offset);
        }
        // Rotating comes last: the marker's height above is read while the object is still
        // unrotated, and turning it first could change that height and with it the depth.
        object->transform().SetRotation(d.localRotation);
        scene.allObstacels.emplace_back(object);
    }
}

void LevelBuilder::BuildTouchAreas(const LayoutConfigData& layout, const VisualStyleConfigData& style,
                                   BuiltLevel& scene) const {
    // On this early return the seats, both id maps, the safe zone's description and its found flag
    // all stay as the earlier build left them; BuildPatrons depends on them when it seats the new
    // patrons.
    if (!scene.allTouchAreas.empty()) return;
    scene.touchAreaDescriptionToSeat.clear();
    scene.allSeats.clear();
    scene.safeZoneFound = false;
    for (const auto& d : layout.touchAreaDescriptions) {
        // The safe zone's touch area is kept for the safe zone's step, not seated.
        if (d.id == scene.level.safeZoneDescription.id) {
            scene.safeZoneDescription = d;
            // The safe zone's area enters neither id map, so a patron assigned to it is turned
            // away in BuildPatrons by the warning about a missing chair or safe zone.
            scene.safeZoneFound = true;
            continue;
        }
        // Recorded before the seat is attempted, so that BuildPatrons can tell an area the layout
        // does not have from an area whose seat could not be made.
        scene.touchAreaIdToDescription[d.id] = d;
        const auto name = PickFor(style.touchPositionsToChoices, d.itemName, "the touch area \"" + d.itemName + "\"");
        SceneObject* object = name ? Place(*name, d.localPosition, "a seat") : nullptr;
        if (!object) continue;
        object->transform().SetRotation(d.localRotation);
        Seat* seat = object->GetComponent<Seat>();
        if (!seat) {
            Debug::LogWarning(who + "the seat template \"" + *name + "\" has no Seat; skipped");
            engine::Destroy(object);
            continue;
        }
        const Vector3 offset = GameZOffset(d.localPosition);
        // The visual's position is replaced by the offset, whereas the sitting spot below adds the
        // offset to its place in the template: a spot at (0, 1, 0) with an offset of (0, 0, 3)
        // ends at (0, 1, 3). The addition is right for a fresh copy; repeated on a kept seat it
        // would shift the spot again.
        if (auto* visual = seat->visual.Get()) visual->transform().SetLocalPosition(offset);
        if (auto* sitting = seat->sittingSpot.Get())
            sitting->transform().SetLocalPosition(sitting->transform().localPosition() + offset);
        // The hot spots take the depth of the seat's visual.
        if (auto* visual = seat->visual.Get()) {
            // Read after the visual has been moved, and in world space, because the hot spots need
            // not share the visual's parent. Their x and y stay as they are.
            const float depth = visual->transform().position().z;
            for (auto& spot : seat->hotSpots)
                if (auto* s = spot.Get()) SetWorldDepth(*s, depth);
        }
        // If two areas share an id, the map ends with the seat made last, while the lists below
        // hold both.
        scene.touchAreaDescriptionToSeat[d.id] = seat;
        scene.allTouchAreas.emplace_back(object);
        scene.allSeats.emplace_back(seat);
    }
}

void LevelBuilder::BuildDecorations(const LayoutConfigData& layout, const VisualStyleConfigData& style,
                                    BuiltLevel& scene) const {
    if (!scene.allDecorations.empty()) return;
    for (const auto& d : layout.decorationDescriptions) {
        const auto name = PickFor(style.decorationToChoices, d.itemName, "the decoration \"" + d.itemName + "\"");
        SceneObject* object = name ? Place(*name, d.localPosition, "a decoration") : nullptr;
        if (!object) continue;
        // The first child is taken as the visible part and shifted in depth; a decoration without
        // children is placed without the shift.
        if (object->transform().childCount() > 0)
            object->transform().GetChild(0)->SetLocalPosition(GameZOffset(d.localPosition));
        object->transform().SetRotation(d.localRotation);
        scene.allDecorations.emplace_back(object);
    }
}

void LevelBuilder::BuildPatrons(const VisualStyleConfigData& style, BuiltLevel& scene) const {
    // Seats outlive a rebuild while patrons do not, so each seat's patron is cleared together with
    // the objects. Otherwise a seat whose patron is left out this time would still refer to the
    // old one.
    DestroyAll(scene.allPatrons);
    for (auto& seat : scene.allSeats)
        if (auto* s = seat.Get()) s->patron = nullptr;
    for (const auto& p : scene.level.patrons) {
        const auto description = scene.touchAreaIdToDescription.find(p.location.id);
        if (description == scene.touchAreaIdToDescription.end()) {
            Debug::LogWarning("Patron: " + p.patronName +
                              " is connected to an unexisting chair or a safe zone. Maybe layout was changed?");
            continue;
        }
        // The area is known to the layout at this point; a missing entry means that its seat was
        // skipped in BuildTouchAreas.
        const auto seatEntry = scene.touchAreaDescriptionToSeat.find(p.location.id);
        Seat* seat = seatEntry == scene.touchAreaDescriptionToSeat.end() ? nullptr : seatEntry->second.Get();
        if (!seat) {
            Debug::LogWarning("seat not found for touch area " + std::to_string(p.location.id));
            continue;
        }
        const PatronConfigData* row = patronConfigModel ? patronConfigModel->GetPatronConfigById(p.patronName) : nullptr;
        if (!row) {
            Debug::LogWarning(who + "the patron \"" + p.patronName + "\" has no row; it is left out");
            continue;
        }
        // A clone per patron, later moved into the binder, so two patrons with the same row do not
        // share one configuration.
        PatronConfigData config = row->CloneRow();
        const auto name = PickFor(style.patronToChoices, config.visual, "the patron look \"" + config.visual + "\"");
        SceneObject* object = name ? Place(*name, description->second.localPosition, "a patron") : nullptr;
        if (!object) continue;
        // The patron sits half a unit in front of its seat's sitting spot.
        SceneObject* visual = Child(*object, "visual");
        if (visual) {
            // Without a sitting spot the seat's visual serves as the base, and without either the
            // base is zero. A spot at (0, 1, 3) puts the visual at (0, 1, 3.5). The seat's local
            // coordinates can be reused because the patron's object was placed at the same
            // touch-area position as the seat.
            const SceneObject* spot = seat->sittingSpot.Get() ? seat->sittingSpot.Get() : seat->visual.Get();
            const Vector3 base = spot ? spot->transform().localPosition() : Vector3();
            visual->transform().SetLocalPosition(base + Vector3(0, 0, 0.5f));
        }
        SceneObject* markers[3] = {};
        const char* markerNames[3] = {"Checkmark", "XMark", "glow_red_patron_leaving"};
        // Markers hang on the visual, which was just moved to the sitting spot, so that they go
        // with it; a patron without a "visual" child carries them itself.
        SceneObject& holder = visual ? *visual : *object;
        for (int i = 0; i < 3; ++i) {
            markers[i] = Place(markerNames[i], object->transform().position(), "a patron marker");
            // A marker without a template stays nullptr and is passed to the binder like that.
            if (!markers[i]) continue;
            markers[i]->transform().SetParent(&holder.transform());
            // The world position is set after the parent, which puts the marker exactly on its
            // holder whatever position it had before.
            markers[i]->transform().SetPosition(holder.transform().position());
            markers[i]->SetActive(false);
        }
        if (binder) {
            // When the binder returns nullptr the seat stays empty, yet the object is still listed
            // below, so that the next build removes it.
            if (engine::Component* patron =
                    binder->BindPatron(*object, *seat, std::move(config), markers[0], markers[1], markers[2]))
                seat->patron = patron;
        }
        scene.allPatrons.emplace_back(object);
    }
}

Seat* LevelBuilder::BuildSafeZone(const std::string& levelId, const VisualStyleConfigData& style,
                                  BuiltLevel& scene) const {
    // A kept safe zone is returned before the layout is consulted, and it keeps its position. The
    // object is recorded only after its Seat has been found.
    if (Seat* kept = scene.safeZoneTransform.Get() ? scene.safeZoneTransform->GetComponent<Seat>() : nullptr)
        return kept;
    const LevelConfigData& level = scene.level;
    if (!scene.safeZoneFound) {
        Debug::LogError(who + "the layout \"" + level.layout + "\" has no touch area with the safe-zone id " +
                        std::to_string(level.safeZoneDescription.id) + "; the level cannot be built");
        return nullptr;
    }
    const auto name = Pick(style.safeZoneChoices, "the safe zone");
    // The safe zone has one list for the whole style, hence Pick without a key. It is placed at
    // the origin and moved to its touch area once the Seat is confirmed.
    SceneObject* object = name ? Place(*name, Vector3(), "the safe zone") : nullptr;
    Seat* safeSeat = object ? object->GetComponent<Seat>() : nullptr;
    if (!safeSeat) {
        if (object) engine::Destroy(object);
        Debug::LogError(who + "level " + levelId + " has no safe zone with a Seat; the level cannot be built");
        return nullptr;
    }
    object->SetName("SafeZone");
    scene.safeZoneTransform = object;
    object->transform().SetLocalPosition(scene.safeZoneDescription.localPosition);
    // Unlike the seats, the offset here comes from the visual's own local position, not from the
    // touch area's.
    if (auto* visual = safeSeat->visual.Get())
        visual->transform().SetLocalPosition(GameZOffset(visual->transform().localPosition()));
    // The marker plane lies on the floor, at the background's depth.
    if (SceneObject* plane = Child(*object, "SafeZoneMarkerPlane"); plane && scene.backgroundTransform.Get())
        SetWorldDepth(*plane, scene.backgroundTransform->transform().position().z);
    return safeSeat;
}

bool LevelBuilder::BuildHero(Seat& safeSeat, BuiltLevel& scene) const {
    // The old hero goes before the new one is attempted, so a failed build leaves no hero of an
    // earlier one behind.
    DestroyOne(scene.heroObject);
    scene.hero = nullptr;
    std::string heroName = "hero_male";
    // DUSKO changes the outfit but keeps "hero_male"; VOSSA changes both. NONE keeps "hero_male"
    // and does not touch the outfit.
    switch (GameDefinitions::selectedCheater()) {
        case GameDefinitions::Cheaters::DUSKO: scene.chosenOutfit = "CostumeClassicDusko"; break;
        case GameDefinitions::Cheaters::VOSSA:
            heroName = "hero_female";
            scene.chosenOutfit = "CostumeQuilloClassic";
            break;
        case GameDefinitions::Cheaters::NONE: break;
    }
    scene.selectedHeroPrefabName = heroName;
    // The hero waits at height 1000 until it is bound; the move to the start spot comes after the
    // binder has run, so the binder must not take the hero's position at that time for its start.
    SceneObject* heroObject = Place(heroName, Vector3(0, 1000, 0), "the hero");
    if (!heroObject) {
        Debug::LogError(who + "there is no hero \"" + heroName + "\"; the level cannot be built");
        return false;
    }
    scene.heroObject = heroObject;
    if (binder) {
        // BuildSafeZone has set safeZoneTransform by now, which this dereference needs. Unlike the
        // other actors, a hero without its component ends the build; its object stays recorded,
        // and the next build removes it.
        engine::Component* hero = binder->BindHero(*heroObject, *scene.safeZoneTransform.Get());
        if (!hero) {
            Debug::LogError(who + "the hero \"" + heroName + "\" has no Hero; the level cannot be built");
            return false;
        }
        scene.hero = hero;
    }
    // The hero starts on the safe zone's sitting spot.
    const SceneObject* start = safeSeat.sittingSpot.Get() ? safeSeat.sittingSpot.Get() : scene.safeZoneTransform.Get();
    heroObject->transform().SetPosition(start->transform().position());
    // The visual is centred on the hero's object, so that it stands on the start spot without any
    // offset from the template.
    if (SceneObject* visual = Child(*heroObject, "visual")) visual->transform().SetLocalPosition(Vector3());
    return true;
}

const WatcherConfigData* LevelBuilder::ClearWatchersAndReadRow(const std::string& levelId, BuiltLevel& scene) const {
    DestroyOne(scene.watcherTransform);
    scene.watcherBeam = nullptr;
    DestroyOne(scene.principalTransform);
    scene.principalBeam = nullptr;
    const LevelConfigData& level = scene.level;
    const WatcherConfigData* watcher = watcherConfigModel ? watcherConfigModel->GetWatcherConfigById(level.watcher) : nullptr;
    if (!watcher)
        Debug::LogWarning(who + "level " + levelId + " names the watcher \"" + level.watcher +
                          "\", which has no row; the level has no watcher");
    return watcher;
}

engine::Component* LevelBuilder::PrepareWatcher(SceneObject& object, const WatcherConfigData& watcher,
                                                bool principal) const {
    // The beam is moved 1000 along +z; the binder gets where it stood.
    SceneObject* beam = Child(object, "WatcherBeam");
    // World positions are used, so the caller must have parented and placed the object already. A
    // beam at (2, 3, 1) is moved to (2, 3, 1001) and (2, 3, 1) is passed on; without a beam the
    // object's own position is passed.
    Vector3 original = object.transform().position();
    if (beam) {
        original = beam->transform().position();
        beam->transform().SetPosition(original + Vector3(0, 0, 1000));
    }
    std::vector<WatcherBeamDescription> normal, alert;
    // One loop fills both lists, so normal and alert beams follow the same rule: an item without a
    // row is dropped, and the others keep their order and weight.
    for (auto [items, into] : {std::pair{&watcher.normalBeams, &normal}, std::pair{&watcher.alertBeams, &alert}}) {
        for (const auto& item : *items) {
            const auto* row =
                watcherBeamConfigModel ? watcherBeamConfigModel->GetWatcherBeamConfigById(item.itemId) : nullptr;
            if (!row) {
                Debug::LogWarning(who + "the watcher \"" + watcher.id + "\" names the beam \"" + item.itemId +
                                  "\", which has no row; skipped");
                continue;
            }
            into->push_back(WatcherBeamDescription{item.weight, *row});
        }
    }
    return binder ? binder->BindWatcher(object, beam, original, std::move(normal), std::move(alert), principal)
                  : nullptr;
}

void LevelBuilder::BuildWatcher(const WatcherConfigData& watcher, const VisualStyleConfigData& style,
                                BuiltLevel& scene) const {
    const auto name = PickFor(style.watcherToChoices, watcher.visualName, "the watcher \"" + watcher.visualName + "\"");
    SceneObject* object = name ? Place(*name, Vector3(), "the watcher") : nullptr;
    if (!object) return;
    scene.watcherTransform = object;
    // The room is set here, because Build stops when BuildBackground fails. With an anchor the
    // watcher sits exactly on it; without one it stays unparented at the origin.
    if (auto* anchor = scene.room->watcherPosition.Get()) {
        object->transform().SetParent(&anchor->transform(), false);
        object->transform().SetLocalPosition(Vector3());
    }
    // Bound last, once the final position is known, since PrepareWatcher records where the beam
    // stands.
    scene.watcherBeam = PrepareWatcher(*object, watcher, false);
}

void LevelBuilder::BuildPrincipal(const WatcherConfigData& watcher, const VisualStyleConfigData& style,
                                  BuiltLevel& scene) const {
    const auto name = Pick(style.principaChoices, "the principal");
    SceneObject* object = name ? Place(*name, Vector3(), "the principal") : nullptr;
    if (!object) return;
    scene.principalTransform = object;
    // The principal hangs under the room itself and takes the anchor's world position, whereas the
    // watcher becomes a child of its anchor. Moving the principal's anchor later therefore does
    // not by itself move the principal.
    object->transform().SetParent(&scene.room->sceneObject().transform(), false);
    if (auto* anchor = scene.room->principalPosition.Get())
        object->transform().SetPosition(anchor->transform().position());
    scene.principalBeam = PrepareWatcher(*object, watcher, true);
}

void LevelBuilder::BuildDog(BuiltLevel& scene) const {
    DestroyOne(scene.pibboObject);
    // Cleared before placing, so without a template or a binder the result holds no dog component
    // from an earlier build.
    scene.pibbo = nullptr;
    if (SceneObject* dog = Place("Pibbo", Vector3(-13, 0, 0), "the dog")) {
        scene.pibboObject = dog;
        if (binder) scene.pibbo = binder->BindDog(*dog);
    }
}

void LevelBuilder::MakeRecord(BuiltLevel& scene) const {
    // A new record on each build, so the running state of an earlier start is not carried over.
    // The tutorial gets a LevelConfigData object of its own rather than a reference to the scene's
    // row.
    scene.levelData = std::make_shared<LevelData>(scene.level);
    if (setupTutorialInLevel) setupTutorialInLevel->Dispatch(std::make_shared<LevelConfigData>(scene.level));
}

void LevelBuilder::ReadPrincipalBeam(BuiltLevel& scene) const {
    // Read whether or not the principal comes.
    if (const auto* kittrel = watcherBeamConfigModel ? watcherBeamConfigModel->GetWatcherBeamConfigById("Kittrel beam")
                                                     : nullptr)
        scene.principalBeamConfig = *kittrel;
    else
        scene.principalBeamConfig.reset();
}

void LevelBuilder::CheckLeavingAnnouncement(const LevelConfigData& level) const {
    // A content error, reported only: the level still plays.
    const float announcement =
        generalParameterConfigModel ? generalParameterConfigModel->GetFloat("LeavingAnnouncementDuration", 0.0f) : 0.0f;
    // With an announcement of 5, a start minimum of 3 is reported while 5 itself passes. Without
    // the parameter model the limit is 0, so only a negative minimum is reported.
    if (level.patronDisappearanceStartTime.min < announcement)
        Debug::LogError(
            "ERROR: Patron DisappearanceStartTime cannot be less than LeavingAnnouncementDuration in GeneralEditor!");
}

}  // namespace Zintar
