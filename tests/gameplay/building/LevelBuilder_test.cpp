// The level build on the shipped database and templates: where each part of
// the room goes and at what depth, what a second build keeps, what incomplete
// content leaves out, and the four parts without which a level is not built.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "../../economy/catalogue/CatalogueFixture.h"
#include "contracts/gameplay/GameDefinitions.h"
#include "contracts/gameplay/LevelSignals.h"
#include "data/models/GeneralParameterConfigModel.h"
#include "gameplay/building/LevelBuilder.h"
#include "gameplay/config/LayoutConfigModel.h"
#include "gameplay/config/LevelConfigModel.h"
#include "gameplay/config/PatronConfigModel.h"
#include "gameplay/config/VisualStyleConfigModel.h"
#include "gameplay/config/WatcherBeamConfigModel.h"
#include "gameplay/config/WatcherConfigModel.h"
#include "gameplay/room/RoomComponentTypes.h"
#include "gameplay/room/Table.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/MediaComponentTypes.h"
#include "platform/engine/Resources.h"
#include "platform/engine/WorldComponentTypes.h"

namespace Zintar::testing {
namespace {

using engine::SceneObject;
using engine::Vector3;
using nlohmann::json;

// Stand-ins for the actors' components: the binder puts one on each actor.
struct FakeActor : engine::CopyableComponent<FakeActor> {
    // Tells which Bind method made the actor: "patron", "hero", "watcher", "principal" or "dog".
    // The fields below are filled only for the roles that receive them and keep their defaults
    // otherwise.
    std::string role;
    Seat* seat = nullptr;
    PatronConfigData config;
    // In the order check, x, glow, as BindPatron receives them.
    std::vector<SceneObject*> markers;
    SceneObject* startMarker = nullptr;
    SceneObject* beam = nullptr;
    Vector3 originalPosition;
    std::vector<WatcherBeamDescription> beams, alertBeams;
};

// A component that cannot be copied, as a template registered in code may hold.
struct Uncopyable : engine::Component {};

// Plays the part of the actors' code: each Bind method puts a FakeActor on the object the builder
// hands over, notes the arguments on it and returns it as the actor's component. The tests then
// read from these actors what the builder passed.
class RecordingBinder : public ILevelActorBinder {
public:
    // When false, BindHero returns null and adds nothing, which stands for a hero template that
    // lacks its component.
    bool heroHasComponent = true;
    // Both lists grow in the order of binding and are not cleared between builds. After two builds
    // of a level with four patrons, the second build's patrons are entries 4 to 7. The principal
    // goes into watchers too.
    std::vector<FakeActor*> patrons, watchers;

    // The row arrives by value and is moved into the actor, so a later change to one patron's
    // config cannot reach another's.
    engine::Component* BindPatron(SceneObject& object, Seat& seat, PatronConfigData config, SceneObject* check,
                                  SceneObject* x, SceneObject* glow) override {
        auto* actor = Add(object, "patron");
        actor->seat = &seat;
        actor->config = std::move(config);
        actor->markers = {check, x, glow};
        patrons.push_back(actor);
        return actor;
    }
    engine::Component* BindHero(SceneObject& object, SceneObject& startMarker) override {
        if (!heroHasComponent) return nullptr;
        auto* actor = Add(object, "hero");
        actor->startMarker = &startMarker;
        return actor;
    }
    // The principal flag changes nothing but the role; the teacher and the principal are told
    // apart by it, or by their place in the list.
    engine::Component* BindWatcher(SceneObject& object, SceneObject* beam, Vector3 original,
                                   std::vector<WatcherBeamDescription> normal,
                                   std::vector<WatcherBeamDescription> alert, bool principal) override {
        auto* actor = Add(object, principal ? "principal" : "watcher");
        actor->beam = beam;
        actor->originalPosition = original;
        actor->beams = std::move(normal);
        actor->alertBeams = std::move(alert);
        watchers.push_back(actor);
        return actor;
    }
    // The dog is not kept in a list; the tests reach it through the scene's pibboObject.
    engine::Component* BindDog(SceneObject& object) override { return Add(object, "dog"); }

private:
    static FakeActor* Add(SceneObject& object, const char* role) {
        auto* actor = object.AddComponent<FakeActor>();
        actor->role = role;
        return actor;
    }
};

// Gives each test a builder wired to models over the shipped database, a recording binder and
// listeners that note the loading steps and the tutorial signal. A test that needs other content
// replaces rows with Rows, calls Reload so that the builder gets models made from them, and then
// calls Build, which fills a BuiltLevel for the checks.
class LevelBuild : public ::zintar::testing::CatalogueTest {
protected:
    void SetUp() override {
        // The base goes first, since Reload builds the models over the database and signal that
        // the fixture gets from it.
        CatalogueTest::SetUp();
        RoomComponentTypes::Register();
        engine::WorldComponentTypes::Register();
        engine::MediaComponentTypes::Register();
        // The selected hero lives outside the fixture and one test changes it. Without the reset
        // that choice could reach a later test, such as the first-level one, which expects no hero
        // to be selected.
        GameDefinitions::ResetForTests();
        Reload();
        builder.setupTutorialInLevel = tutorial;
        // The builder holds a plain pointer. The binder is declared before the builder, so it is
        // destroyed after it and the pointer stays valid for the builder's whole life.
        builder.binder = &binder;
        builder.onLoadingStep = [this](const std::string& step) { steps.push_back(step); };
        // Notes the id of every level the signal is sent for, so a test can see both that it was
        // sent and how often.
        tutorial->AddListener([this](const std::shared_ptr<LevelConfigData>& level) { tutorialLevels.push_back(level->id); });
    }
    // Models over the database as it is now.
    void Reload() {
        // All seven models are replaced together. Changing rows without this leaves the builder
        // with the models it was given before.
        builder.levelConfigModel = Loaded<LevelConfigModel>();
        builder.layoutConfigModel = Loaded<LayoutConfigModel>();
        builder.visualStyleConfigModel = Loaded<VisualStyleConfigModel>();
        builder.patronConfigModel = Loaded<PatronConfigModel>();
        builder.watcherConfigModel = Loaded<WatcherConfigModel>();
        builder.watcherBeamConfigModel = Loaded<WatcherBeamConfigModel>();
        builder.generalParameterConfigModel = Loaded<GeneralParameterConfigModel>();
    }
    // Construction and Init are separate steps; the builder gets a model only after both.
    template <class Model>
    std::shared_ptr<Model> Loaded() {
        auto model = std::make_shared<Model>(db, configsSignal);
        model->Init();
        return model;
    }
    // A level row: shipped level "1" with the given keys replaced.
    static json LevelLike1(const json& changes) {
        // The base row has no "id", so the caller must give one among the changes.
        json row = {{"visualStyle", "vs_test"},
                    {"layout", "lay_test"},
                    {"timer", 60},
                    {"oneStarScore", 3},
                    {"twoStarsScore", 6},
                    {"threeStarsScore", 9},
                    {"patronDisappearanceStartTime", {{"min", 30}, {"max", 30}}},
                    {"patrons", {{{"patronName", "p_calm"}, {"location", {{"id", 1}}}}}},
                    {"safeZoneDescription", {{"id", 0}}},
                    {"watcher", "teacher"}};
        // The update replaces top-level keys whole and does not merge inside them: a change of
        // "patrons" drops the shipped list, and a new "patronDisappearanceStartTime" must bring
        // both its min and its max.
        row.update(changes);
        return row;
    }

    std::shared_ptr<SetupTutorialInLevel> tutorial = std::make_shared<SetupTutorialInLevel>();
    RecordingBinder binder;
    LevelBuilder builder;
    // Kept for the whole test, so building into it twice exercises a rebuild; tests that want an
    // untouched result declare their own BuiltLevel.
    BuiltLevel scene;
    std::vector<std::string> steps;
    std::vector<std::string> tutorialLevels;
};

// Follows the reference without a check, so it must hold an object.
Vector3 World(const engine::Ref<SceneObject>& object) { return object->transform().position(); }

// The text names the part in a failure message, as one test compares many positions this way.
void ExpectNear(Vector3 actual, Vector3 expected, const std::string& what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-4) << what;
    EXPECT_NEAR(actual.z, expected.z, 1e-4) << what;
}

// Follows one complete build from the room through seats, patrons, safe zone, hero, teacher and
// dog to the level data and loading steps. The ASSERT lines stand before the places that follow a
// pointer or index a list.
TEST_F(LevelBuild, TheFirstLevelStandsWhereItsLayoutSaysAtTheDepthOfItsHeight) {
    ASSERT_TRUE(builder.Build("1", scene));

    ASSERT_NE(scene.room.Get(), nullptr);
    ExpectNear(scene.room->sceneObject().transform().position(), Vector3(0, 0, 100), "room");
    // The background reference is the room's principal anchor itself, not a separate object.
    EXPECT_EQ(scene.backgroundTransform.Get(), scene.room->principalPosition.Get());

    // Four seats (the safe zone's touch area is none of them), each drawn at five times its height.
    ASSERT_EQ(scene.allSeats.size(), 4u);
    // Id 0 is the safe zone's, so it must be missing from the map that the seats are read from.
    EXPECT_EQ(scene.touchAreaIdToDescription.count(0), 0u);
    for (int id : {1, 2, 3, 4}) {
        Seat* seat = scene.touchAreaDescriptionToSeat.at(id).Get();
        ASSERT_NE(seat, nullptr) << id;
        const float y = scene.touchAreaIdToDescription.at(id).localPosition.y;
        // A touch area at height -1 puts both the figure of the seat and its sitting spot at a
        // depth of -5.
        EXPECT_FLOAT_EQ(seat->visual->transform().localPosition().z, 5 * y) << id;
        EXPECT_FLOAT_EQ(seat->sittingSpot->transform().localPosition().z, 5 * y) << id;
        // The hot spots are compared in world space, since their parent need not be the seat's
        // visual.
        for (const auto& spot : seat->hotSpots)
            EXPECT_FLOAT_EQ(spot->transform().position().z, seat->visual->transform().position().z) << id;
    }
    // The z of -5 is five times the height of -1, the same depth as the seat's visual.
    ExpectNear(World(scene.touchAreaDescriptionToSeat.at(2)->hotSpots[0]), Vector3(3.5f, -1, -5), "seat 2's left spot");

    // Two patrons on seats 1 and 2, each wired both ways, with its own row and hidden markers.
    ASSERT_EQ(scene.allPatrons.size(), 2u);
    ASSERT_EQ(binder.patrons.size(), 2u);
    for (FakeActor* patron : binder.patrons) {
        // The seat handed to BindPatron must point back to the component that call returned, so
        // the link is checked from the patron to its seat and back.
        EXPECT_EQ(patron->seat->patron.Get(), patron);
        EXPECT_EQ(patron->config.id, "p_calm");
        ASSERT_NE(patron->sceneObject().transform().Find("visual"), nullptr);
        SceneObject& visual = patron->sceneObject().transform().Find("visual")->sceneObject();
        // The figure sits half a unit in z from the sitting spot, so the two do not share a depth:
        // at a height of -1 the spot is at -5 and the figure at -4.5.
        ExpectNear(visual.transform().localPosition(),
                   patron->seat->sittingSpot->transform().localPosition() + Vector3(0, 0, 0.5f), "patron figure");
        // The markers must hang under the figure, which carries the depth, and start inactive.
        for (SceneObject* marker : patron->markers) {
            ASSERT_NE(marker, nullptr);
            EXPECT_FALSE(marker->activeSelf());
            EXPECT_EQ(marker->transform().parent(), &visual.transform());
        }
    }
    // The patron's root stays at z 0; the depth is on its "visual" child.
    ExpectNear(binder.patrons[0]->sceneObject().transform().position(), Vector3(-5, -1, 0), "first patron");
    // Changing the first patron's score must leave the second at 1, which would fail if both
    // shared one row.
    binder.patrons[0]->config.scorePerMeal = 7;
    EXPECT_EQ(binder.patrons[1]->config.scorePerMeal, 1) << "each patron owns its copy of the row";

    // The safe zone at its touch area; the hero on its sitting spot, told its start.
    ASSERT_NE(scene.safeZoneTransform.Get(), nullptr);
    EXPECT_EQ(scene.safeZoneTransform->name(), "SafeZone");
    ExpectNear(World(scene.safeZoneTransform), Vector3(0, -6, 0), "safe zone");
    // The marker plane lies at the depth of the background, although the safe zone itself is at z
    // 0.
    EXPECT_FLOAT_EQ(scene.safeZoneTransform->transform().Find("SafeZoneMarkerPlane")->position().z,
                    World(scene.backgroundTransform).z);
    ASSERT_NE(scene.hero.Get(), nullptr);
    // The cast holds because the hero's component comes from RecordingBinder, which makes nothing
    // but FakeActor.
    auto* hero = static_cast<FakeActor*>(scene.hero.Get());
    EXPECT_EQ(hero->startMarker, scene.safeZoneTransform.Get());
    // The safe zone carries a Seat as well, and the hero stands on that seat's sitting spot.
    Seat* safe = scene.safeZoneTransform->GetComponent<Seat>();
    ExpectNear(World(scene.heroObject), safe->sittingSpot->transform().position(), "hero");
    // With no hero selected the template falls back to "hero_male".
    EXPECT_EQ(scene.selectedHeroPrefabName, "hero_male");
    EXPECT_EQ(scene.chosenOutfit, "") << "no hero selected leaves the outfit as it was";

    // The teacher under its anchor; its beam out of view with where it stood, and its beams resolved.
    ASSERT_EQ(binder.watchers.size(), 1u) << "level 1 has no principal";
    FakeActor* teacher = binder.watchers[0];
    EXPECT_EQ(teacher->sceneObject().transform().parent(), &scene.room->watcherPosition->transform());
    ASSERT_NE(teacher->beam, nullptr);
    // The binder is told where the beam stood before it was moved: z 100 here, and 1100 once it is
    // 1000 further away.
    ExpectNear(teacher->originalPosition, Vector3(0, 8.5f, 100), "beam origin");
    ExpectNear(teacher->beam->transform().position(), Vector3(0, 8.5f, 1100), "beam out of view");
    // The builder turns the beam ids of the watcher's row into whole beam rows, each with the
    // weight from the watcher's list.
    ASSERT_EQ(teacher->beams.size(), 1u);
    EXPECT_EQ(teacher->beams[0].config.id, "beam_normal");
    EXPECT_FLOAT_EQ(teacher->beams[0].weight, 1);
    EXPECT_EQ(teacher->alertBeams.at(0).config.id, "beam_alert");
    EXPECT_EQ(scene.principalTransform.Get(), nullptr);
    ASSERT_TRUE(scene.principalBeamConfig.has_value()) << "read even without a principal";
    EXPECT_EQ(scene.principalBeamConfig->id, "Kittrel beam");

    ExpectNear(World(scene.pibboObject), Vector3(-13, 0, 0), "dog");
    ASSERT_NE(scene.levelData, nullptr);
    EXPECT_EQ(scene.levelData->config.id, "1");
    EXPECT_EQ(scene.levelData->currentTime, 60);
    EXPECT_EQ(tutorialLevels, std::vector<std::string>{"1"});
    // The whole list is compared, so a step that is skipped, repeated or out of order fails here.
    EXPECT_EQ(steps, LevelBuilder::LoadingSteps());
}

TEST_F(LevelBuild, ATableTakesTheDepthOfItsHighestMarkerAndThePrincipalStandsAtItsAnchor) {
    ASSERT_TRUE(builder.Build("10", scene));
    ASSERT_EQ(scene.allObstacels.size(), 1u);
    auto* table = scene.allObstacels[0]->GetComponent<Table>();
    ASSERT_NE(table, nullptr);
    // The table at (0, 1); its front marker 0.75 below: depth 5 × 0.25.
    EXPECT_FLOAT_EQ(table->visual->transform().localPosition().z, 1.25f);
    ASSERT_EQ(scene.allDecorations.size(), 1u);
    EXPECT_FLOAT_EQ(scene.allDecorations[0]->transform().GetChild(0)->localPosition().z, 35.0f);

    ASSERT_NE(scene.principalTransform.Get(), nullptr);
    // Unlike the teacher, who hangs under the watcher anchor, the principal is a child of the room
    // itself and merely takes the anchor's position.
    EXPECT_EQ(scene.principalTransform->transform().parent(), &scene.room->sceneObject().transform());
    ExpectNear(World(scene.principalTransform), World(scene.room->principalPosition), "principal");
    // The teacher is bound first and the principal second, hence index 1 below.
    ASSERT_EQ(binder.watchers.size(), 2u);
    EXPECT_EQ(binder.watchers[1]->role, "principal");
    EXPECT_EQ(binder.watchers[1]->beams.at(0).config.id, "beam_normal") << "the teacher's lists serve the principal";
    ASSERT_EQ(binder.patrons.size(), 4u);
    // The third patron has another type than the "p_calm" ones, which shows that each is given the
    // row it names.
    EXPECT_EQ(binder.patrons[2]->config.type, PatronConfigData::Type::BABY);
}

TEST_F(LevelBuild, ASecondBuildKeepsTheRoomAndMakesTheActorsAnew) {
    ASSERT_TRUE(builder.Build("10", scene));
    // These addresses are only compared after the rebuild, never followed, since the objects of
    // the actors may be gone by then.
    const SceneObject* room = &scene.room->sceneObject();
    const SceneObject* seat = scene.allTouchAreas[0].Get();
    const SceneObject* obstacle = scene.allObstacels[0].Get();
    const SceneObject* safeZone = scene.safeZoneTransform.Get();
    const SceneObject* firstPatron = scene.allPatrons[0].Get();
    const SceneObject* firstHero = scene.heroObject.Get();
    const SceneObject* firstWatcher = scene.watcherTransform.Get();

    // The same BuiltLevel goes in again; that is how the builder finds the room it should keep.
    ASSERT_TRUE(builder.Build("10", scene));
    // A step runs before the checks, so that the replaced objects are gone when the hero is looked
    // up by name.
    engine::Engine::Instance().Tick(1.0f / 60);
    EXPECT_EQ(&scene.room->sceneObject(), room);
    EXPECT_EQ(scene.allTouchAreas[0].Get(), seat);
    // Still four and not eight: the rebuild must not append the kept touch areas a second time.
    // The obstacle count below guards the same rule.
    EXPECT_EQ(scene.allTouchAreas.size(), 4u);
    EXPECT_EQ(scene.allObstacels[0].Get(), obstacle);
    EXPECT_EQ(scene.allObstacels.size(), 1u);
    EXPECT_EQ(scene.safeZoneTransform.Get(), safeZone);
    ASSERT_EQ(scene.allPatrons.size(), 4u);
    EXPECT_NE(scene.allPatrons[0].Get(), firstPatron);
    EXPECT_NE(scene.heroObject.Get(), firstHero);
    EXPECT_NE(scene.watcherTransform.Get(), firstWatcher);
    // Old and new hero would have the same name, so a leftover could be found in place of the new
    // one.
    EXPECT_EQ(engine::SceneObject::Find("hero_male(Clone)"), scene.heroObject.Get()) << "the old hero is gone";
    // Each seat holds its new patron.
    for (std::size_t i = 0; i < 4; ++i) EXPECT_EQ(binder.patrons[4 + i]->seat->patron.Get(), binder.patrons[4 + i]);
}

TEST_F(LevelBuild, TheSelectedHeroDecidesTemplateAndOutfit) {
    struct Case {
        GameDefinitions::Cheaters hero;
        const char* prefab;
        const char* outfit;
    };
    using C = GameDefinitions::Cheaters;
    // The two heroes differ in both template and outfit, so neither value can pass by being fixed.
    for (const Case& c : {Case{C::DUSKO, "hero_male", "CostumeClassicDusko"},
                          Case{C::VOSSA, "hero_female", "CostumeQuilloClassic"}}) {
        // Writes through a reference to the shared selection; the reset in SetUp undoes it for the
        // next test.
        GameDefinitions::selectedCheater() = c.hero;
        // A new BuiltLevel per hero, so nothing is kept from the hero before.
        BuiltLevel built;
        ASSERT_TRUE(builder.Build("1", built));
        EXPECT_EQ(built.selectedHeroPrefabName, c.prefab);
        EXPECT_EQ(built.chosenOutfit, c.outfit);
        // An instance is named after its template with "(Clone)" added.
        EXPECT_EQ(built.heroObject->name(), std::string(c.prefab) + "(Clone)");
    }
}

TEST_F(LevelBuild, IncompleteContentIsLoggedAndLeftOut) {
    // The six patrons fail in turn but for the last: id 0 is the safe zone, id 9 is not in the
    // layout, "p_nobody" has no row, seat 2 has a refused template name, seat 3 has no choice at
    // all, and seat 4 is complete. The times of 0.5 and 1 are chosen to be too short for the
    // leaving announcement.
    Rows("level_config",
         json::array({LevelLike1({{"id", "gaps"},
                                  {"layout", "lay_gaps"},
                                  {"visualStyle", "vs_gaps"},
                                  {"watcher", "w_gaps"},
                                  {"patronDisappearanceStartTime", {{"min", 0.5}, {"max", 1}}},
                                  {"patrons",
                                   {{{"patronName", "p_calm"}, {"location", {{"id", 0}}}},
                                    {{"patronName", "p_calm"}, {"location", {{"id", 9}}}},
                                    {{"patronName", "p_nobody"}, {"location", {{"id", 1}}}},
                                    {{"patronName", "p_calm"}, {"location", {{"id", 2}}}},
                                    {{"patronName", "p_calm"}, {"location", {{"id", 3}}}},
                                    {{"patronName", "p_calm"}, {"location", {{"id", 4}}}}}}})}));
    // Touch areas 1 and 4 are ordinary seats, while "climb" and "nothing" take their trouble from
    // the style below. The obstacle "table" gets no choices there at all.
    Rows("layout_config",
         json::array({{{"id", "lay_gaps"},
                       {"touchAreaDescriptions",
                        {{{"itemName", "safe"}, {"id", 0}},
                         {{"itemName", "seat"}, {"id", 1}},
                         {{"itemName", "climb"}, {"id", 2}},
                         {{"itemName", "nothing"}, {"id", 3}},
                         {{"itemName", "seat"}, {"id", 4}, {"localPosition", {{"x", 5}, {"y", 4}}}}}},
                       {"obstacleDescriptions", {{{"itemName", "table"}}}},
                       {"decorationDescriptions", {{{"itemName", "web"}}, {{"itemName", "back"}}, {{"itemName", "odd"}}}}}}));
    // The template names are bad in four ways: a step to the parent folder, a web address, a
    // backslash and a leading slash. Background, safe zone and patron stay usable, so the build
    // can still finish.
    Rows("visual_style_config",
         json::array({{{"id", "vs_gaps"},
                       {"background", "room_test"},
                       {"touchPositionsToChoices", {{"seat", {"seat_test"}}, {"climb", {"../seat_test"}}, {"nothing", json::array()}}},
                       {"decorationToChoices",
                        {{"web", {"http://example.com/plant"}}, {"back", {"plants\\plant_test"}}, {"odd", {"odd_plant"}}}},
                       {"patronToChoices", {{"student", {"patron_test"}}}},
                       {"watcherToChoices", {{"teacher_look", {"/Prefabs/watcher_test"}}}},
                       {"safeZoneChoices", {"safezone_test"}}}}));
    Rows("watcher_config", json::array({{{"id", "w_gaps"},
                                         {"visualName", "teacher_look"},
                                         {"normalBeams", {{{"itemId", "beam_missing"}, {"weight", 1}}}}}}));
    // This template is found under its name and has a "visual" child; what keeps it out is the
    // component that cannot be copied.
    engine::Resources::AddTemplate("Prefabs/odd_plant", "odd", [](SceneObject& root) {
        root.AddComponent<Uncopyable>();
        SceneObject::Create("visual", &root.transform());
    });
    Reload();

    // The capture starts after Reload, so the messages checked below come from the build and not
    // from loading the models.
    engine::LogCapture log;
    ASSERT_TRUE(builder.Build("gaps", scene)) << "nothing essential is missing";
    EXPECT_TRUE(log.Contains(engine::LogChannel::Warning, "the template \"Prefabs/odd_plant\" for a decoration cannot be copied"));
    // The same message covers both the safe zone and the unknown id 9. One match is enough for
    // this check, so it does not show that both patrons were reported.
    EXPECT_TRUE(log.Contains(engine::LogChannel::Warning,
                             "Patron: p_calm is connected to an unexisting chair or a safe zone. Maybe layout was changed?"));
    EXPECT_TRUE(log.Contains(engine::LogChannel::Warning, "the patron \"p_nobody\" has no row"));
    // Seat 2 is missing because its template name is refused, seat 3 because its list of choices
    // is empty; both end in the same message.
    EXPECT_TRUE(log.Contains(engine::LogChannel::Warning, "seat not found for touch area 2"));
    EXPECT_TRUE(log.Contains(engine::LogChannel::Warning, "seat not found for touch area 3"));
    EXPECT_TRUE(log.Contains(engine::LogChannel::Warning, "no template is offered for the obstacle \"table\""));
    // The check stops right after the name, so it holds whatever reason the message goes on to
    // give.
    for (const char* name : {"../seat_test", "http://example.com/plant", "plants\\plant_test", "/Prefabs/watcher_test"})
        EXPECT_TRUE(log.Contains(engine::LogChannel::Warning, std::string("the template name \"") + name)) << name;
    // Logged as an error, yet the build still returns true: a short disappearance time is not one
    // of the essential parts.
    EXPECT_TRUE(log.Contains(engine::LogChannel::Error,
                             "ERROR: Patron DisappearanceStartTime cannot be less than LeavingAnnouncementDuration in GeneralEditor!"));

    // Only the seats with a usable template, only the patron on one of them.
    EXPECT_EQ(scene.allSeats.size(), 2u);
    EXPECT_TRUE(scene.allObstacels.empty());
    EXPECT_TRUE(scene.allDecorations.empty());
    ASSERT_EQ(binder.patrons.size(), 1u);
    EXPECT_EQ(binder.patrons[0]->seat, scene.touchAreaDescriptionToSeat.at(4).Get());
    EXPECT_EQ(scene.watcherTransform.Get(), nullptr) << "the watcher's one template is refused";
    EXPECT_NE(scene.heroObject.Get(), nullptr);
}

TEST_F(LevelBuild, ABeamWithoutRowsStaysWithoutCandidates) {
    // Only the watcher is changed; the rest of the level is shipped content, so the beams alone
    // make the difference.
    Rows("level_config", json::array({LevelLike1({{"id", "nobeam"}, {"watcher", "w_nobeam"}})}));
    // The normal beam names a row that does not exist and the alert beam one that does, so the two
    // lists must be resolved apart from each other.
    Rows("watcher_config", json::array({{{"id", "w_nobeam"},
                                         {"visualName", "teacher_look"},
                                         {"normalBeams", {{{"itemId", "beam_missing"}, {"weight", 1}}}},
                                         {"alertBeams", {{{"itemId", "beam_alert"}, {"weight", 2}}}}}}));
    Reload();
    engine::LogCapture log;
    ASSERT_TRUE(builder.Build("nobeam", scene));
    // The watcher is still bound; an unresolved beam costs its entry in the list, not the watcher.
    ASSERT_EQ(binder.watchers.size(), 1u);
    EXPECT_TRUE(binder.watchers[0]->beams.empty());
    ASSERT_EQ(binder.watchers[0]->alertBeams.size(), 1u);
    EXPECT_FLOAT_EQ(binder.watchers[0]->alertBeams[0].weight, 2);
    EXPECT_TRUE(log.Contains(engine::LogChannel::Warning, "names the beam \"beam_missing\", which has no row"));
}

// Without a level row, a background, the safe-zone touch area, a safe zone or
// a hero the level is not built: an error, and false for the caller to leave.
TEST_F(LevelBuild, WithoutAnEssentialPartTheBuildFails) {
    // Each row breaks a single part of an otherwise buildable level. "no_style" and "no_layout"
    // name rows that do not exist, while the others point to content that exists but is not
    // enough.
    Rows("level_config",
         json::array({LevelLike1({{"id", "no_background"}, {"visualStyle", "vs_no_background"}}),
                      LevelLike1({{"id", "no_style"}, {"visualStyle", "vs_missing"}}),
                      LevelLike1({{"id", "no_safe_area"}, {"safeZoneDescription", {{"id", 7}}}}),
                      LevelLike1({{"id", "no_safe_zone"}, {"visualStyle", "vs_no_safe_zone"}}),
                      LevelLike1({{"id", "no_layout"}, {"layout", "lay_missing"}})}));
    // A style that builds; the two copies below each spoil one key, so a failure can be put down
    // to that key.
    json style = {{"background", "room_test"},
                  {"touchPositionsToChoices", {{"seat", {"seat_test"}}}},
                  {"patronToChoices", {{"student", {"patron_test"}}}},
                  {"watcherToChoices", {{"teacher_look", {"watcher_test"}}}},
                  {"safeZoneChoices", {"safezone_test"}}};
    json noBackground = style, noSafeZone = style;
    noBackground["id"] = "vs_no_background";
    noBackground["background"] = "no_such_room";
    noSafeZone["id"] = "vs_no_safe_zone";
    noSafeZone["safeZoneChoices"] = {"seat_without_seat"};
    Rows("visual_style_config", json::array({noBackground, noSafeZone}));
    // The template exists, so its name resolves; the safe zone is turned down because the object
    // has no Seat.
    engine::Resources::AddTemplate("Prefabs/seat_without_seat", "bare", [](SceneObject&) {});
    Reload();

    struct Case {
        const char* level;
        const char* error;
    };
    // A missing style ends in the same error as a missing background, since no room can be taken
    // from it. A missing layout has no touch areas, so the id 0 from LevelLike1 is not found, just
    // as id 7 is not found in a layout that has others.
    for (const Case& c : {Case{"unknown", "there is no level \"unknown\""},
                          Case{"no_background", "has no background with a Room"},
                          Case{"no_style", "has no background with a Room"},
                          Case{"no_safe_area", "has no touch area with the safe-zone id 7"},
                          Case{"no_layout", "has no touch area with the safe-zone id 0"},
                          Case{"no_safe_zone", "has no safe zone with a Seat"}}) {
        // The log capture and the BuiltLevel are new for each case, so a message or object from
        // one cannot satisfy the next.
        engine::LogCapture log;
        BuiltLevel built;
        EXPECT_FALSE(builder.Build(c.level, built)) << c.level;
        EXPECT_TRUE(log.Contains(engine::LogChannel::Error, c.error)) << c.level;
        // A failed build in these cases must leave no hero in the result.
        EXPECT_EQ(built.heroObject.Get(), nullptr) << c.level;
    }

    // A hero template without its component is no hero either.
    binder.heroHasComponent = false;
    // Level "1" builds in the other tests, so the null returned by BindHero is the one thing that
    // fails it here. The error names "hero_male" because no hero is selected.
    engine::LogCapture log;
    BuiltLevel built;
    EXPECT_FALSE(builder.Build("1", built));
    EXPECT_TRUE(log.Contains(engine::LogChannel::Error, "the hero \"hero_male\" has no Hero"));
}

}  // namespace
}  // namespace Zintar::testing
