// The level content shipped with the game holds together: every level of the
// map has its row, and every id, seat, beam, kind and template a row names
// resolves: rows in the shipped database, templates through the resource
// registry with the parts the level build takes from them.
#include <gtest/gtest.h>

#include <set>

#include "../../data/models/ModelFixture.h"
#include "data/models/GeneralParameterConfigModel.h"
#include "gameplay/config/LayoutConfigModel.h"
#include "gameplay/config/LevelConfigModel.h"
#include "gameplay/config/PatronConfigModel.h"
#include "gameplay/config/VisualStyleConfigModel.h"
#include "gameplay/config/WatcherBeamConfigModel.h"
#include "gameplay/config/WatcherConfigModel.h"
#include "gameplay/room/Room.h"
#include "gameplay/room/RoomComponentTypes.h"
#include "gameplay/room/Seat.h"
#include "gameplay/room/Table.h"
#include "gameplay/watcher/Watcher.h"
#include "gameplay/watcher/WatcherBeam.h"
#include "gameplay/watcher/WatcherComponentTypes.h"
#include "map/config/MapConfigModel.h"
#include "platform/engine/Animator.h"
#include "platform/engine/Collider2D.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Image.h"
#include "platform/engine/LayerMask.h"
#include "platform/engine/MediaComponentTypes.h"
#include "platform/engine/ResourceFiles.h"
#include "platform/engine/WorldComponentTypes.h"

namespace Zintar::testing {
namespace {

// Follows the references in the shipped level content from row to row and on to the templates, and
// reports those that lead nowhere. Setup loads eight models from the database, and the tests share
// them as members. One test walks from the map's level names to each level row and on to its
// layout, style, watcher, patrons and beams; another walks from the styles to the templates, which
// it loads and instantiates. Two more pin the first levels and the general parameters to expected
// values. Where a later line dereferences a looked-up row in those walks, an ASSERT stops first,
// while plain value checks carry on so that one run can list several mistakes.
class ShippedLevels : public ::zintar::testing::ModelTest {
protected:
    // The base setup comes first because Loaded hands the fixture's db and configsSignal to each
    // model.
    void SetUp() override {
        ModelTest::SetUp();
        levels = Loaded<LevelConfigModel>();
        layouts = Loaded<LayoutConfigModel>();
        styles = Loaded<VisualStyleConfigModel>();
        patrons = Loaded<PatronConfigModel>();
        watchers = Loaded<WatcherConfigModel>();
        beams = Loaded<WatcherBeamConfigModel>();
        maps = Loaded<MapConfigModel>();
        parameters = Loaded<GeneralParameterConfigModel>();
    }
    // Init runs before the model is returned, so callers can look up rows straight away.
    template <class Model>
    std::shared_ptr<Model> Loaded() {
        auto model = std::make_shared<Model>(db, configsSignal);
        model->Init();
        return model;
    }

    // Held as members for the whole test, because the tests keep plain pointers to rows obtained
    // from these models.
    std::shared_ptr<LevelConfigModel> levels;
    std::shared_ptr<LayoutConfigModel> layouts;
    std::shared_ptr<VisualStyleConfigModel> styles;
    std::shared_ptr<PatronConfigModel> patrons;
    std::shared_ptr<WatcherConfigModel> watchers;
    std::shared_ptr<WatcherBeamConfigModel> beams;
    std::shared_ptr<MapConfigModel> maps;
    std::shared_ptr<GeneralParameterConfigModel> parameters;
};

// A kind with an empty list counts as missing: {"seat": []} gives false and {"seat": ["seat_a"]}
// gives true. Using find leaves the map untouched, where operator[] would insert the key and
// cannot be called on a const map.
bool HasChoices(const VisualStyleConfigData::Choices& choices, const std::string& key) {
    const auto it = choices.find(key);
    return it != choices.end() && !it->second.empty();
}

TEST_F(ShippedLevels, EveryLevelOfTheMapHasARowWhoseIdsSeatsAndBeamsResolve) {
    const auto map = maps->GetMapConfigById("Default");
    ASSERT_NE(map, nullptr);
    // Lower bound for the earliest leaving times below. The shipped value is 1, as the parameter
    // test expects, so a range starting at 0.5 fails and one starting at 1 passes.
    const float announcement = parameters->GetFloat("LeavingAnnouncementDuration", 0.0f);
    for (const auto& id : map->levelNames) {
        SCOPED_TRACE("level " + id);
        const LevelConfigData* level = levels->GetLevelConfigById(id);
        ASSERT_NE(level, nullptr);
        const LayoutConfigData* layout = layouts->GetLayoutConfigById(level->layout);
        // Despite its name, this getter on the style model returns a visual style row, looked up
        // by the level's visualStyle.
        const VisualStyleConfigData* style = styles->GetLevelConfigById(level->visualStyle);
        const WatcherConfigData* watcher = watchers->GetWatcherConfigById(level->watcher);
        ASSERT_NE(layout, nullptr) << level->layout;
        ASSERT_NE(style, nullptr) << level->visualStyle;
        ASSERT_NE(watcher, nullptr) << level->watcher;

        // The mode is stored as a plain number, so a row could hold one that matches no mode.
        // EVENT_MODE serves as the upper bound, and a mode numbered above it would need this line
        // changed.
        EXPECT_GE(static_cast<int>(level->gameMode), 0);
        EXPECT_LE(static_cast<int>(level->gameMode), static_cast<int>(GameDefinitions::GameModes::EVENT_MODE));
        EXPECT_GT(level->timer, 0.0f);
        // The first comparison is strict and the others are not: 3, 3, 9 passes, while 0, 3, 6
        // fails because a star would be due at no score.
        EXPECT_LT(0, level->oneStarScore);
        EXPECT_LE(level->oneStarScore, level->twoStarsScore);
        EXPECT_LE(level->twoStarsScore, level->threeStarsScore);
        EXPECT_GE(level->patronDisappearanceStartTime.min, announcement) << "the build would log a content error";
        EXPECT_FALSE(level->beamAppearTimes.empty()) << "a beam with no appear time stays idle";

        // The safe zone is a touch area of the layout; every patron sits on another one.
        std::set<int> seats;
        bool safeZone = false;
        for (const auto& area : layout->touchAreaDescriptions) {
            // Areas are matched by id, not by name or position. The safe zone's area is kept out
            // of the seats, so a patron placed on it fails the seat check below, and its name
            // needs no entry here because its templates come from safeZoneChoices.
            if (area.id == level->safeZoneDescription.id) {
                safeZone = true;
            } else {
                seats.insert(area.id);
                EXPECT_TRUE(HasChoices(style->touchPositionsToChoices, area.itemName)) << area.itemName;
            }
        }
        EXPECT_TRUE(safeZone) << "safe zone " << level->safeZoneDescription.id;
        EXPECT_FALSE(level->patrons.empty());
        std::set<int> taken;
        for (const auto& placed : level->patrons) {
            EXPECT_TRUE(seats.contains(placed.location.id)) << placed.patronName << " on " << placed.location.id;
            // insert reports false in second when the id is already in the set, so the second
            // patron on seat 3, say, is the one reported.
            EXPECT_TRUE(taken.insert(placed.location.id).second) << "two patrons on seat " << placed.location.id;
            const PatronConfigData* patron = patrons->GetPatronConfigById(placed.patronName);
            ASSERT_NE(patron, nullptr) << placed.patronName;
            EXPECT_TRUE(HasChoices(style->patronToChoices, patron->visual)) << patron->visual;
            // The leaving time matters only for a patron that may leave. Since canLeave defaults
            // to true and leaveTime to 0, a row that omits both fails here whenever the
            // announcement lasts longer than 0.
            if (patron->canLeave) {
                EXPECT_GE(patron->leaveTime.min, announcement) << patron->id;
            }
        }
        for (const auto& obstacle : layout->obstacleDescriptions)
            EXPECT_TRUE(HasChoices(style->obstaclesToChoices, obstacle.itemName)) << obstacle.itemName;
        for (const auto& decoration : layout->decorationDescriptions)
            EXPECT_TRUE(HasChoices(style->decorationToChoices, decoration.itemName)) << decoration.itemName;

        // The style is keyed by the watcher's visualName rather than its id, so several watchers
        // can share one look.
        EXPECT_TRUE(HasChoices(style->watcherToChoices, watcher->visualName)) << watcher->visualName;
        EXPECT_FALSE(style->background.empty());
        EXPECT_FALSE(style->safeZoneChoices.empty());
        // A style may do without principal templates as long as none of the levels using it lets
        // the principal appear.
        if (level->principalMaxAppearances > 0) {
            EXPECT_FALSE(style->principaChoices.empty());
        }
    }
    // Every watcher has beams of both kinds, each a beam row; the principal's beam is there.
    for (const auto& watcher : watchers->GetAllWatcherConfigs()) {
        // Covers all watcher rows, including any that no level names.
        EXPECT_FALSE(watcher.normalBeams.empty()) << watcher.id;
        EXPECT_FALSE(watcher.alertBeams.empty()) << watcher.id;
        // Looping over pointers to the two lists applies the same check to both without copying
        // them.
        for (const auto* list : {&watcher.normalBeams, &watcher.alertBeams})
            for (const auto& beam : *list) EXPECT_NE(beams->GetWatcherBeamConfigById(beam.itemId), nullptr) << beam.itemId;
    }
    // This beam is looked up by a fixed id, capital letter and space included, because ids match
    // exactly.
    EXPECT_NE(beams->GetWatcherBeamConfigById("Kittrel beam"), nullptr);
}

// The first levels each add one thing to a plain level: the beam, a short clock, leaving
// patrons, an objective; each clock leaves room for its stars (the winnable-levels test plays them).
TEST_F(ShippedLevels, TheFirstLevelsAddOneThingEachToAPlainLevel) {
    // firstBeam is the lower end of the first range in beamAppearTimes, and patron is the name of
    // the first patron placed in the level.
    struct Case {
        const char* id;
        GameDefinitions::GameModes mode;
        float timer;
        float firstBeam;
        const char* patron;
    };
    using M = GameDefinitions::GameModes;
    // A first beam at 1000 lies far beyond the 40 or 60 on the clock, which keeps the beam out of
    // the level's normal time; only level 2, with 3, has it early.
    for (const Case& c : {Case{"1", M::BASIC, 60, 1000, "p_calm"}, Case{"2", M::BASIC, 60, 3, "p_calm"},
                          Case{"3", M::BASIC, 40, 1000, "p_calm"}, Case{"4", M::BASIC, 60, 1000, "p_leaver"},
                          Case{"5", M::ANGER_MANAGEMENT, 60, 1000, "p_touchy"}}) {
        const LevelConfigData* level = levels->GetLevelConfigById(c.id);
        ASSERT_NE(level, nullptr) << c.id;
        EXPECT_EQ(level->gameMode, c.mode) << c.id;
        EXPECT_FLOAT_EQ(level->timer, c.timer) << c.id;
        // at(0) throws on an empty list, so a level without beam times or patrons fails the test
        // instead of reading past the end.
        EXPECT_FLOAT_EQ(level->beamAppearTimes.at(0).First.min, c.firstBeam) << c.id;
        EXPECT_EQ(level->patrons.at(0).patronName, c.patron) << c.id;
    }
    // Both values differ from the defaults, true and 3, so the p_calm row has to state them
    // itself.
    EXPECT_FALSE(patrons->GetPatronConfigById("p_calm")->canLeave);
    EXPECT_EQ(patrons->GetPatronConfigById("p_calm")->numMealsTilBlock, 0);
    EXPECT_FLOAT_EQ(beams->GetWatcherBeamConfigById("beam_normal")->startAngle, -30.0f);
}

TEST_F(ShippedLevels, TheGeneralParametersTheLevelReadsAreThereWithTheirTypes) {
    struct Case {
        const char* id;
        float value;  // read with a default that differs from it
    };
    // The fallback -1 equals none of the expected values, so a missing parameter shows up as -1.
    // The ids are the stored keys, unusual spellings included; correcting one here alone would
    // make its lookup miss.
    for (const Case& c : {Case{"scoreByMeal", 10}, Case{"additionalTimeRevive", 10}, Case{"NumBlinksBeforeLeave", 2},
                          Case{"cahnceForSoftDropInLevelFirst", 25}, Case{"cahnceForSoftDropInLevelSecond", 5},
                          Case{"softDropInLevelFirst", 10}, Case{"softDropInLevelSecond", 50},
                          Case{"bounusCoinsForWinOneStar", 10}, Case{"bounusCoinsForWinTwoStars", 20},
                          Case{"bounusCoinsForWinThreeStars", 30}, Case{"EnergyEnabledAfterLevel", 5}})
        EXPECT_EQ(parameters->GetInt(c.id, -1), static_cast<int>(c.value)) << c.id;
    for (const Case& c : {Case{"reviveTime", 5}, Case{"LeavingAnnouncementDuration", 1},
                          Case{"BlinkHiddenToShownTimeRatio", 0.3f}, Case{"mysteryBoxSponInterval", 10},
                          Case{"pickupStayTime", 6}, Case{"pickupBlinkTime", 2}})
        EXPECT_FLOAT_EQ(parameters->GetFloat(c.id, -1), c.value) << c.id;
    // These check presence, not an exact figure: the value can be tuned freely, 0 included, while
    // a missing parameter gives -1 and fails.
    for (const char* id : {"scoreByAngeredPatron", "scoreByPreventedLeaving", "scoreByRemainingSecond",
                           "mysteryBoxDropChance", "mysteryBoxPremiumWeight", "EnergyRefillCostSoftCurrency",
                           "interstitialsAfterLevel"})
        EXPECT_GE(parameters->GetInt(id, -1), 0) << id;
    // The fallback is true, so this fails when the parameter is missing as well as when it is
    // switched on.
    EXPECT_FALSE(parameters->GetBool("DynamicFUUUDeviceConsoleEnabled", true));
}

// Every template the styles and the level build name loads through the
// registry under "Prefabs/", with the parts the build takes from it.
TEST_F(ShippedLevels, EveryTemplateResolvesWithThePartsTheBuildTakes) {
    // The component types are registered before the first template is loaded, so that the parts
    // the templates name can be created and found by GetComponent.
    RoomComponentTypes::Register();
    engine::WorldComponentTypes::Register();
    engine::MediaComponentTypes::Register();
    WatcherComponentTypes::Register();
    // Capturing starts before any template is loaded, because the checks at the end of the test
    // search what loading and instantiating have logged.
    engine::LogCapture log;
    // Layers are looked up by name, so renumbering them does not affect the test.
    const int touchAreas = engine::LayerMask::NameToLayer("TouchAreas");
    const int obstacles = engine::LayerMask::NameToLayer("Obstacles");

    // Records a failure itself when a name does not resolve and then returns null. Callers only
    // have to skip a null result, and one bad name does not hide the others.
    auto copy = [](const std::string& name) -> engine::SceneObject* {
        EXPECT_TRUE(engine::ResourceFiles::IsValidPath("Prefabs/" + name)) << name;
        engine::SceneObject* original = engine::ResourceFiles::LoadTemplate("Prefabs/" + name);
        EXPECT_NE(original, nullptr) << name;
        return original ? engine::Instantiate(*original) : nullptr;
    };
    // An ASSERT inside this lambda leaves only the lambda, so the remaining names are still
    // checked. It has to return void for that, as ASSERT returns without a value.
    auto seatOf = [&](const std::string& name) {
        auto* object = copy(name);
        if (!object) return;
        auto* seat = object->GetComponent<Seat>();
        ASSERT_NE(seat, nullptr) << name;
        EXPECT_NE(seat->visual.Get(), nullptr) << name;
        EXPECT_NE(seat->sittingSpot.Get(), nullptr) << name;
        EXPECT_NE(seat->standupSpot.Get(), nullptr) << name;
        EXPECT_FALSE(seat->hotSpots.empty()) << name;
        EXPECT_EQ(object->layer(), touchAreas) << name;
        EXPECT_NE(object->GetComponent<engine::Collider2D>(), nullptr) << name;
    };

    // Goes through all style rows, including any that no level uses; the getter's name mentions
    // levels, but it yields styles.
    for (const auto& style : styles->GetAllLevelConfigs()) {
        SCOPED_TRACE("style " + style.id);
        if (auto* room = copy(style.background)) {
            auto* component = room->GetComponent<Room>();
            ASSERT_NE(component, nullptr);
            EXPECT_NE(component->watcherPosition.Get(), nullptr);
            EXPECT_NE(component->principalPosition.Get(), nullptr);
            EXPECT_NE(component->openedDoor.Get(), nullptr);
            EXPECT_NE(component->closedDoor.Get(), nullptr);
        }
        for (const auto& [kind, names] : style.touchPositionsToChoices)
            for (const auto& name : names) seatOf(name);
        // A safe zone has to pass all the checks of a seat and also carry a marker child, which is
        // looked for on a second copy.
        for (const auto& name : style.safeZoneChoices) {
            seatOf(name);
            if (auto* zone = copy(name)) { EXPECT_NE(zone->transform().Find("SafeZoneMarkerPlane"), nullptr) << name; }
        }
        for (const auto& [kind, names] : style.obstaclesToChoices)
            for (const auto& name : names)
                if (auto* obstacle = copy(name)) {
                    EXPECT_EQ(obstacle->layer(), obstacles) << name;
                    auto* table = obstacle->GetComponent<Table>();
                    // An obstacle with a Table must have the table's visual set; one without a
                    // Table must have at least one child instead.
                    EXPECT_TRUE(table ? table->visual.Get() != nullptr : obstacle->transform().childCount() > 0) << name;
                }
        for (const auto& [kind, names] : style.decorationToChoices)
            for (const auto& name : names)
                if (auto* decoration = copy(name)) { EXPECT_GT(decoration->transform().childCount(), 0) << name; }
        // The patron's figure goes to its seat's sitting spot; a watcher's beam is prepared by name.
        for (const auto& [kind, names] : style.patronToChoices)
            for (const auto& name : names)
                if (auto* patron = copy(name)) { EXPECT_NE(patron->transform().Find("visual"), nullptr) << name; }
        // Both kinds of watcher find their beam and its cones; only the teacher has a warning bubble.
        auto watcherOf = [&](const std::string& name, bool principal) {
            auto* object = copy(name);
            // A template that failed to load gives a null watcher here, so the ASSERT below covers
            // both a missing template and a missing component.
            auto* watcher = object ? object->GetComponent<Watcher>() : nullptr;
            ASSERT_NE(watcher, nullptr) << name;
            WatcherBeam* beam = watcher->beam();
            ASSERT_NE(beam, nullptr) << name;
            EXPECT_NE(watcher->animator.Get(), nullptr) << name;
            EXPECT_NE(beam->normalBeam.Get(), nullptr) << name;
            EXPECT_NE(beam->alertBeam.Get(), nullptr) << name;
            // The two truth values must agree: with principal false the bubble's animator has to
            // exist, and with principal true it has to be absent.
            EXPECT_EQ(beam->warningAnimator.Get() == nullptr, principal) << name;
        };
        for (const auto& [kind, names] : style.watcherToChoices)
            for (const auto& name : names) watcherOf(name, false);
        for (const auto& name : style.principaChoices) watcherOf(name, true);
    }
    // These names come from no style row, so the loops above do not reach them. Here they only
    // have to load and instantiate; the heroes' parts are checked next.
    for (const char* fixed : {"hero_male", "hero_female", "Pibbo", "Checkmark", "XMark", "glow_red_patron_leaving"})
        copy(fixed);
    // The hero's own look and its three costumes, and the patron's badge with its two images.
    for (const char* hero : {"hero_male", "hero_female"}) {
        auto* object = copy(hero);
        // Unlike in the lambdas above, a failing ASSERT here ends the whole test, and the log
        // checks at the bottom do not run.
        ASSERT_NE(object, nullptr);
        // Find takes a path with slashes, so this reaches a grandchild: defaultHero below visual.
        const auto* own = object->transform().Find("visual/defaultHero");
        ASSERT_NE(own, nullptr) << hero;
        EXPECT_NE(own->sceneObject().GetComponent<engine::Animator>(), nullptr) << hero;
        for (const char* costume : {"costumes/Hero_ghost_powerup", "costumes/Hero_cute_powerup", "costumes/Hero_super_powerup"}) {
            const auto* c = object->transform().Find(costume);
            ASSERT_NE(c, nullptr) << hero << " " << costume;
            EXPECT_TRUE(c->sceneObject().activeSelf()) << costume << " starts shown";
            EXPECT_NE(c->sceneObject().GetComponent<engine::Animator>(), nullptr) << costume;
        }
        EXPECT_NE(object->GetComponent<engine::Collider2D>(), nullptr) << hero;
        // Layer 0 is expected, in contrast to the seats on TouchAreas and the obstacles on
        // Obstacles.
        EXPECT_EQ(object->layer(), 0) << "the hero's collider is on none of the touch or obstacle layers";
    }
    if (auto* badge = copy("PatronEmoticonState"))
        for (const char* icon : {"Emoticon", "BlockIcon"}) {
            const auto* child = badge->transform().Find(icon);
            ASSERT_NE(child, nullptr) << icon;
            EXPECT_NE(child->sceneObject().GetComponent<engine::Image>(), nullptr) << icon;
        }

    // Animators found their graphs; the level build's parts are all there.
    EXPECT_FALSE(log.Contains("no controller at")) << "an animator graph is missing";
    // These are pieces of message text, so they have to stay in step with the wording that is
    // logged when a template is loaded.
    EXPECT_FALSE(log.Contains("has no child")) << "a template names a part it lacks";
    EXPECT_FALSE(log.Contains("has no setting")) << "a template gives a setting nothing reads";
}

}  // namespace
}  // namespace Zintar::testing
