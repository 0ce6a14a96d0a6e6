// The room's components built from template descriptions: references found by
// descendant name and carried into each copy, the door shown closed at
// creation, and the table's highest depth marker.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "gameplay/room/Room.h"
#include "gameplay/room/RoomComponentTypes.h"
#include "gameplay/room/Seat.h"
#include "gameplay/room/Table.h"
#include "platform/engine/Debug.h"
#include "platform/engine/ResourceFiles.h"

namespace Zintar {
namespace {

using nlohmann::json;

json Child(const std::string& name, json children = json::array()) {
    // In nlohmann's initializer lists, a list made up only of pairs that start with a string
    // becomes an object, and other lists become arrays. This one is therefore an object, while a
    // list of Child results is an array.
    return {{"name", name}, {"children", std::move(children)}};
}

class RoomParts : public ::testing::Test {
protected:
    // The descriptions name their components as text, such as "Seat", so the types have to be
    // registered before a template is loaded.
    void SetUp() override { RoomComponentTypes::Register(); }

    // Goes the whole way from description to template to instance, so the checks see what a copy
    // carries over. The null check is an EXPECT because ASSERT cannot be used in a function that
    // returns a value. Each test uses its own path.
    static engine::SceneObject* Copy(const std::string& path, const json& description) {
        engine::ResourceFiles::AddTemplate(path, description);
        auto* original = engine::ResourceFiles::LoadTemplate(path);
        EXPECT_NE(original, nullptr);
        return engine::Instantiate(*original);
    }
};

// The settings list right, nowhere, left, while the children stand as left, right. The expected
// result of right, left shows that the order comes from the settings and that the missing name
// leaves no empty slot.
TEST_F(RoomParts, ASeatCopyRefersToItsOwnSpotsInListOrderAndSkipsNamesThatAreMissing) {
    // Must exist before Copy runs, because the warning about the missing child is logged during
    // that call.
    engine::LogCapture log;
    auto* copy = Copy("Prefabs/seat_t",
                      {{"name", "seat_t"},
                       {"components",
                        {{{"type", "Seat"},
                          {"settings",
                           {{"visual", "visual"},
                            {"sittingSpot", "sittingSpot"},
                            {"standupSpot", "standupSpot"},
                            {"hotSpots", {"hotSpots/right", "hotSpots/nowhere", "hotSpots/left"}}}}}}},
                       {"children",
                        {Child("visual"), Child("sittingSpot"), Child("standupSpot"),
                         Child("hotSpots", {Child("left"), Child("right")})}}});
    auto* seat = copy->GetComponent<Seat>();
    ASSERT_NE(seat, nullptr);
    ASSERT_NE(seat->visual.Get(), nullptr);
    EXPECT_EQ(seat->visual->transform().parent(), &copy->transform()) << "the copy's child, not the template's";
    EXPECT_EQ(seat->sittingSpot->name(), "sittingSpot");
    EXPECT_EQ(seat->standupSpot->name(), "standupSpot");
    ASSERT_EQ(seat->hotSpots.size(), 2u);
    EXPECT_EQ(seat->hotSpots[0]->name(), "right");
    EXPECT_EQ(seat->hotSpots[1]->name(), "left");
    EXPECT_TRUE(seat->hotSpots[0]->transform().IsChildOf(copy->transform()));
    EXPECT_TRUE(log.Contains(engine::LogChannel::Warning, "has no child \"hotSpots/nowhere\""));
    EXPECT_FALSE(seat->hasPickup);
    EXPECT_EQ(seat->patron.Get(), nullptr);

    // A second copy of the copy keeps its own references too.
    auto* again = engine::Instantiate(*copy);
    EXPECT_TRUE(again->GetComponent<Seat>()->visual->transform().IsChildOf(again->transform()));
}

// The Room component is given no settings, yet its doors and positions are expected to be found
// through the names of the children.
TEST_F(RoomParts, ARoomStartsWithTheDoorClosedAndItsComponentDisabled) {
    auto* copy = Copy("Prefabs/room_t",
                      {{"name", "room_t"},
                       {"components", {{{"type", "Room"}}}},
                       {"children", {Child("openedDoor"), Child("closedDoor"), Child("watcherPosition"),
                                     Child("principalPosition")}}});
    auto* room = copy->GetComponent<Room>();
    ASSERT_NE(room, nullptr);
    EXPECT_FALSE(room->enabled());
    EXPECT_TRUE(room->closedDoor->activeSelf());
    EXPECT_FALSE(room->openedDoor->activeSelf());
    EXPECT_EQ(room->watcherPosition->name(), "watcherPosition");
    EXPECT_EQ(room->principalPosition->name(), "principalPosition");

    // Both doors are checked after each call, because opening or closing has to switch the two
    // together.
    room->OpenDoor();
    EXPECT_FALSE(room->closedDoor->activeSelf());
    EXPECT_TRUE(room->openedDoor->activeSelf());
    room->CloseDoor();
    EXPECT_TRUE(room->closedDoor->activeSelf());
    EXPECT_FALSE(room->openedDoor->activeSelf());
}

// World heights are 11, 12 and 12, so the second and third markers tie and the second, which comes
// first in the list, must win. Their x values of 5 and -5 differ to show that only height counts.
TEST_F(RoomParts, TheHighestMarkerIsTheFirstOfTheGreatestWorldHeight) {
    auto* copy = Copy("Prefabs/table_t",
                      {{"name", "table_t"},
                       {"components", {{{"type", "Table"}, {"settings", {{"zOffsetMarkers", {"a", "b", "c"}}}}}}},
                       {"children", {Child("visual"), Child("a"), Child("b"), Child("c")}}});
    auto* table = copy->GetComponent<Table>();
    ASSERT_NE(table, nullptr);
    ASSERT_EQ(table->zOffsetMarkers.size(), 3u);
    EXPECT_EQ(table->visual->name(), "visual");
    copy->transform().SetPosition(engine::Vector3(0, 10, 0));
    table->zOffsetMarkers[0]->transform().SetLocalPosition(engine::Vector3(0, 1, 0));
    table->zOffsetMarkers[1]->transform().SetLocalPosition(engine::Vector3(5, 2, 0));
    table->zOffsetMarkers[2]->transform().SetLocalPosition(engine::Vector3(-5, 2, 0));
    EXPECT_EQ(table->GetHighestMarker(), table->zOffsetMarkers[1].Get());

    // A table that belongs to no scene object and has no markers must answer null.
    Table bare;
    EXPECT_EQ(bare.GetHighestMarker(), nullptr);
}

}  // namespace
}  // namespace Zintar
