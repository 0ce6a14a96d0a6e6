// The mystery boxes on stepped frames: the pools, the spawn countdown with its
// drop and premium chances read from the real general parameters, the free
// seats, a box's stay and its collection, and the level's pauses.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "../../data/models/ModelFixture.h"
#include "data/models/GeneralParameterConfigModel.h"
#include "gameplay/pickups/PickupManager.h"
#include "gameplay/room/Seat.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Random.h"
#include "platform/engine/Time.h"

namespace Zintar::testing {
namespace {

// Every step has this length, so tests count time in whole frames: 0.9 s is 54 of them.
constexpr float dt = 1.0f / 60;

// Tells the manager which seats exist and which one is the hero's. It owns none of them, and a
// null hero leaves every seat free for a box.
class Room final : public PickupHost {
public:
    std::vector<Seat*> seats;
    Seat* hero = nullptr;
    std::vector<Seat*> allSeats() const override { return seats; }
    const Seat* heroSeat() const override { return hero; }
};

// Runs the manager without a context: the parameters go through the test database and the signals
// are the fixture's own. A test must therefore write its parameters before Build, which reads them
// into the model.
class Pickups : public ::zintar::testing::ModelTest {
protected:
    void SetUp() override {
        ModelTest::SetUp();
        // A fixed seed makes the draws and the choice of seats the same on each run.
        engine::Random::InitState(5);
        PickupHost::SetCurrent(&room);
        for (int i = 0; i < 3; ++i) {
            auto* object = engine::SceneObject::Create("seat" + std::to_string(i));
            object->transform().SetPosition({-4.0f + 4 * i, -1.0f, 0});
            room.seats.push_back(object->AddComponent<Seat>());
        }
        // One box a second with a certain drop, unless a test writes other values over these.
        Parameter("mysteryBoxSponInterval", "float", "1");
        Parameter("mysteryBoxDropChance", "int", "100");
    }
    void TearDown() override {
        engine::Engine::ResetForTests();
        // The time scale is global and one test leaves it at 0, which would freeze the tests after
        // it.
        engine::Time::SetTimeScale(1);
        // The room is a member of this fixture and is about to be destroyed, so it must not remain
        // the current host.
        PickupHost::ClearCurrent(&room);
        ModelTest::TearDown();
    }
    void Parameter(const std::string& id, const std::string& type, const std::string& value) {
        // Deleting first lets a test replace a value that SetUp has already written under the same
        // id.
        Sql(Local(), "DELETE FROM general_parameter_config WHERE general_parameter_config_id = '" + id + "'");
        Sql(Local(), "INSERT INTO general_parameter_config VALUES ('" + id + "', '" +
                         nlohmann::json{{"id", id}, {"type", type}, {"value", value}, {"description", ""}}.dump() + "')");
    }
    ObjectPooler* Pool(engine::SceneObject& on, const char* type, int amount, bool grow, float stay = 2) {
        auto* box = engine::SceneObject::Create(std::string("box_") + type);
        box->AddComponent<PickupPoolObject>()->stayDuration = stay;
        // The box is only the pattern for the pool's copies; switched off, it does not lie in the
        // scene itself.
        box->SetActive(false);
        auto* pool = on.AddComponent<ObjectPooler>();
        pool->pooledObject = engine::Ref<engine::SceneObject>(box);
        pool->pooledAmount = amount;
        pool->willGrow = grow;
        pool->poolType = type;
        return pool;
    }
    // Order matters: the pools are on the object before the manager is added, and parameters and
    // signals are in place before OnRegister. One frame then runs before the level is announced.
    void Build(int amount = 3, bool grow = false) {
        parameters = std::make_shared<GeneralParameterConfigModel>(db, configsSignal);
        parameters->Init();
        auto* object = engine::SceneObject::Create("Game");
        normal = Pool(*object, "mystery", amount, grow);
        premium = Pool(*object, "mysteryPremium", amount, grow);
        manager = object->AddComponent<PickupManager>();
        manager->requiresContext = false;
        manager->autoRegisterWithContext = false;
        manager->generalParameters = parameters;
        manager->levelInitialized = levelInitialized;
        manager->levelFailed = levelFailed;
        manager->reviveSuccess = reviveSuccess;
        manager->OnRegister();
        Frame();
        levelInitialized->Dispatch(nullptr);
    }
    static void Frame() { engine::Engine::Instance().Tick(dt); }
    static void Seconds(float s) {
        // Rounded, because the division may come out just under a whole number and a plain cast
        // would then drop a frame.
        for (int i = 0; i < static_cast<int>(std::lround(s / dt)); ++i) Frame();
    }
    // Asks the seats and not the pools, so a box counts only while its seat refers to it; a pickup
    // of another kind is passed over.
    std::vector<PickupPoolObject*> Lying() const {
        std::vector<PickupPoolObject*> boxes;
        for (Seat* seat : room.seats)
            if (auto* box = seat->GetPickup<PickupPoolObject>()) boxes.push_back(box);
        return boxes;
    }

    Room room;
    std::shared_ptr<GeneralParameterConfigModel> parameters;
    ObjectPooler* normal = nullptr;
    ObjectPooler* premium = nullptr;
    PickupManager* manager = nullptr;
    std::shared_ptr<LevelInitialized> levelInitialized = std::make_shared<LevelInitialized>();
    std::shared_ptr<LevelFailed> levelFailed = std::make_shared<LevelFailed>();
    std::shared_ptr<ReviveSuccess> reviveSuccess = std::make_shared<ReviveSuccess>();
};

// Boxes fall due at about 1, 2 and 3 s and stay for 2 s. At 3.1 s the first has gone and the third
// lies on its seat, so there are still two, as many as the seats not taken by the hero.
TEST_F(Pickups, ABoxComesEachIntervalOnAFreeSeatAndLeavesAfterItsStay) {
    room.hero = room.seats[0];
    Build();
    EXPECT_EQ(normal->pooledObjects.size(), 3u);
    for (auto& copy : normal->pooledObjects) EXPECT_FALSE(copy->activeSelf());
    Seconds(0.9f);
    EXPECT_TRUE(Lying().empty());
    Seconds(0.2f);
    ASSERT_EQ(Lying().size(), 1u);
    PickupPoolObject* box = Lying()[0];
    EXPECT_NE(box->seat.Get(), room.seats[0]);
    EXPECT_EQ(box->pickupType, "mystery");
    EXPECT_TRUE(box->sceneObject().activeSelf());
    const auto at = box->seat->transform().position();
    // With y = -1 and z = 0 the box lies at 0 - 5 - 2 = -7: seats lower on the screen put their
    // boxes further forward.
    EXPECT_FLOAT_EQ(box->transform().position().z, at.z + 5 * at.y - 2);
    Seconds(1);
    ASSERT_EQ(Lying().size(), 2u);  // the other free seat
    Seconds(1);
    EXPECT_EQ(Lying().size(), 2u);  // the first left after 2 s; its seat took the third
    Seconds(3);
    for (PickupPoolObject* b : Lying()) EXPECT_NE(b->seat.Get(), room.seats[0]);
}

TEST_F(Pickups, CollectingABoxCancelsItsRemovalAndFreesTheSeat) {
    Build();
    Seconds(1.1f);
    ASSERT_EQ(Lying().size(), 1u);
    PickupPoolObject* box = Lying()[0];
    Seat* seat = box->seat.Get();
    box->Kill();
    EXPECT_FALSE(box->sceneObject().activeSelf());
    EXPECT_FALSE(seat->pickup);
    EXPECT_FALSE(box->seat);
    // Reused from the pool: the cancelled removal does not cut the next stay short.
    manager->mistBoxSponCounter = 100;
    // The counter was set far ahead so that the countdown adds no box of its own. The first stay
    // would have ended about 1.9 s from now and the new one ends after 2 s, so the checks at 1.9 s
    // and 2.1 s tell them apart.
    manager->SponMysteryBox(false);
    ASSERT_EQ(Lying().size(), 1u);
    EXPECT_EQ(Lying()[0], box);
    Seconds(1.9f);
    EXPECT_EQ(Lying().size(), 1u);
    Seconds(0.2f);
    EXPECT_TRUE(Lying().empty());
}

// A weight of 100 must give only premium boxes and a weight of 0 none.
TEST_F(Pickups, ThePremiumWeightDecidesTheKindOfBox) {
    for (const char* weight : {"100", "0"}) {
        SCOPED_TRACE(weight);
        Parameter("mysteryBoxPremiumWeight", "int", weight);
        Build();
        Seconds(3.1f);
        ASSERT_FALSE(Lying().empty());
        for (PickupPoolObject* box : Lying()) EXPECT_EQ(box->pickupType, weight[0] == '1' ? "mysteryPremium" : "mystery");
        engine::Engine::ResetForTests();
        // The reset took the old seats along with the scene. The loop variable is a reference to
        // the pointer, so the room's list receives the new seats in place.
        for (Seat*& seat : room.seats) {
            auto* object = engine::SceneObject::Create("seat");
            seat = object->AddComponent<Seat>();
        }
    }
}

TEST_F(Pickups, NoChanceNoSeatOrAnExhaustedPoolPlacesNothing) {
    Parameter("mysteryBoxDropChance", "int", "0");
    Build();
    Seconds(5);
    EXPECT_TRUE(Lying().empty());

    // Any component in the pickup slot occupies a seat, so the seat itself will do.
    for (Seat* seat : room.seats) seat->pickup = engine::Ref<engine::Component>(seat);  // power-ups lie everywhere
    manager->SponMysteryBox(false);
    for (Seat* seat : room.seats) seat->pickup = {};

    normal->pooledObjects.resize(1);  // one box and no growth
    // Called by hand, the spawn does not ask for the drop chance of 0. Of these two calls the
    // first uses the only box and the second finds the pool empty, though two seats are still
    // free.
    manager->SponMysteryBox(false);
    manager->SponMysteryBox(false);
    EXPECT_EQ(Lying().size(), 1u);
    normal->willGrow = true;
    // Now the pool may add a copy, so it holds two boxes and both lie on seats.
    manager->SponMysteryBox(false);
    EXPECT_EQ(Lying().size(), 2u);
    EXPECT_EQ(normal->pooledObjects.size(), 2u);
}

TEST_F(Pickups, ALevelEndStopsTheCountdownAndARevivesResumesItWhereItStood) {
    Build();
    Seconds(0.5f);
    levelFailed->Dispatch(LevelEndCause::FAIL_CAUGHT);
    Seconds(5);
    EXPECT_TRUE(Lying().empty());
    reviveSuccess->Dispatch(0);
    Seconds(0.4f);
    EXPECT_TRUE(Lying().empty());
    Seconds(0.2f);
    ASSERT_EQ(Lying().size(), 1u);

    engine::Time::SetTimeScale(0);  // a paused level: no countdown, no stay runs out
    // Ten intervals and five stays long at normal speed, with two seats free, so running time
    // would have changed the boxes.
    Seconds(10);
    EXPECT_EQ(Lying().size(), 1u);
}

}  // namespace
}  // namespace Zintar::testing
