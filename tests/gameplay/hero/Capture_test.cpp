// A capture as the level makes one: a watcher cone's trigger polygon over the
// hero's circle collider, found in the fixed step, asks the hero's capture
// test; the hero reports Caught only away from safety.
#include <gtest/gtest.h>

#include "../support/ActorWorld.h"
#include "gameplay/watcher/WatcherBeamCone.h"
#include "gameplay/watcher/WatcherBeamHost.h"
#include "platform/engine/Time.h"

namespace Zintar::testing {
namespace {

// The beam's view of the level: the hero's object and its capture test.
class BeamHost final : public WatcherBeamHost {
public:
    explicit BeamHost(Hero* hero) : hero_(hero) { SetCurrent(this); }
    ~BeamHost() override { ClearCurrent(this); }
    const LevelConfigData* levelConfig() const override { return nullptr; }
    std::vector<Seat*> allSeats() const override { return {}; }
    Room* room() const override { return nullptr; }
    const WatcherBeamConfigData* principalBeamConfig() const override { return nullptr; }
    CaughtBy coughtBy() const override { return CaughtBy::NONE; }
    void SetCoughtBy(CaughtBy) override {}
    engine::SceneObject* heroObject() const override { return &hero_->sceneObject(); }
    void ReactToBeamHit(bool isPrincipalBeam) override { hero_->ReactToBeamHit(isPrincipalBeam); }
    bool heroFeedingAtAngryPatron() const override { return false; }
    engine::Vector2 patronPosition(const Patron&) const override { return {}; }
    int powerTypeOf(const Powerup*) const override { return 0; }

private:
    Hero* hero_;
};

class CaptureTest : public ActorWorld {
protected:
    void SetUp() override {
        ActorWorld::SetUp();
        Start();
        Room();
        safe = MakeSeat("safe", 0, -6, true);
        MakeSeat("seat2", 5, -1);
        hero = MakeHero(safe);
        beamHost = std::make_unique<BeamHost>(hero);
        // A cone from above the room, 6 wide and 16 long, pointing down at x = 5.
        auto* object = engine::SceneObject::Create("cone");
        object->transform().SetPosition({5, 8.5f, 0});
        object->AddComponent<engine::PolygonCollider2D>(std::vector<engine::Vector2>{{0, 0}, {-3, -16}, {3, -16}})
            ->isTrigger = true;
        cone = object->AddComponent<WatcherBeamCone>();
        cone->beamActive = true;
        StartLevel();
    }
    Seat* safe = nullptr;
    Hero* hero = nullptr;
    WatcherBeamCone* cone = nullptr;
    std::unique_ptr<BeamHost> beamHost;
};

TEST_F(CaptureTest, TheConeOverTheHerosColliderCatchesItAtTheSeatNotOnTheStartSeat) {
    Heard<Caught> caught(Signal<Caught>());
    Seconds(0.5f);
    EXPECT_EQ(caught.count, 0) << "the cone misses the start seat";

    Touch(5, -1);
    for (int i = 0; i < 300 && !caught.count; ++i) Frame();
    EXPECT_EQ(caught.count, 1) << "caught on the way into the cone or at the seat";
    EXPECT_FALSE(hero->isSafe());
    EXPECT_EQ(host.caughtBy, LevelActorHost::CaughtBy::WATCHER);

    // The level's answer ends the hero's play: staying in the cone catches nothing more.
    Signal<LevelFailed>()->Dispatch(LevelEndCause::FAIL_CAUGHT);
    Seconds(0.5f);
    EXPECT_EQ(caught.count, 1);
}

TEST_F(CaptureTest, AClosedConeAndATimeScaleOfZeroCatchNothing) {
    Heard<Caught> caught(Signal<Caught>());
    hero->transform().SetPosition({5, -1, 0});
    hero->data.state = HeroData::State::STANDING;
    cone->beamActive = false;
    Seconds(0.2f);
    EXPECT_EQ(caught.count, 0) << "an inactive beam";
    cone->beamActive = true;
    engine::Time::SetTimeScale(0);
    Seconds(0.2f);
    EXPECT_EQ(caught.count, 0) << "no fixed steps while paused";
    engine::Time::SetTimeScale(1);
    Seconds(0.1f);
    EXPECT_GE(caught.count, 1) << "every fixed step in the cone asks again until the level answers";
}

}  // namespace
}  // namespace Zintar::testing
