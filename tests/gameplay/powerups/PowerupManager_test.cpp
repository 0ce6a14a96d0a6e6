// The power-ups on stepped frames: the offer built from the table and the
// shop, a spawn on a free seat with its stay, blink and removal, every kind's
// activation with its music, blink and end, the summoned friend's dance, the
// forced end at a failure, and the invisibility tutorial.
#include "PowerupWorld.h"

namespace Zintar::testing {
namespace {

// Covers both ways of reading a row, by value through GetConfig and by pointer through
// GetPatronConfigById, and checks that edits to what they hand out or clone never reach the table.
TEST_F(PowerupWorld, TheTableRowsAreReadAndHandedOutAsIndependentCopies) {
    Row("PIZZA", {3, 4}, {0, 2}, "PizzaUpgrades");
    table = std::make_shared<PowerupConfigModel>(db, configsSignal);
    table->Init();
    auto copy = table->GetConfig("PIZZA");
    EXPECT_EQ(copy.type, Kind::PIZZA);
    EXPECT_EQ(copy.itemGroupId, "PizzaUpgrades");
    EXPECT_EQ(copy.durations, (std::vector<float>{3, 4}));
    EXPECT_EQ(copy.weights, (std::vector<float>{0, 2}));
    // The copy's first duration becomes 99 while a fresh read still gives 3, which shows that
    // GetConfig returns a value of its own, vectors included.
    copy.durations[0] = 99;
    EXPECT_EQ(table->GetConfig("PIZZA").durations[0], 3);
    auto clone = table->GetPatronConfigById("PIZZA")->Clone();
    // Clone returns the base type, so the cast is needed to reach the weights. Emptying them must
    // leave the table's own row with both of its entries.
    static_cast<powerups::PowerupConfigData&>(*clone).weights.clear();
    EXPECT_EQ(table->GetPatronConfigById("PIZZA")->weights.size(), 2u);
    // The two lookups treat an unknown id differently: this one answers null, while GetConfig
    // throws, so a caller has to handle whichever it uses.
    EXPECT_EQ(table->GetPatronConfigById("NOPE"), nullptr);
    EXPECT_EQ(table->GetAllPatronConfigs().size(), 6u);
    EXPECT_THROW(table->GetConfig("NOPE"), std::exception);
}

// The inputs are set before Build and Play because the offer under test is put together from them.
// PLUSHK is locked and must therefore be missing from the list.
TEST_F(PowerupWorld, TheOfferHoldsTheUnlockedKindsWithUpgradeBaseAndOutfitSeconds) {
    shop.unlocked["Plushk"] = false;
    shop.upgrade["Pizza"] = 2.5f;
    shop.outfit[Kind::PIZZA] = 3;
    shop.outfit[Kind::INVISIBILITY] = 1;
    Row("TIMEFREEZE", {5, 6}, {0, 4});
    host.outfit = true;
    Build();
    Play();
    std::vector<Kind> kinds;
    for (auto& p : manager->powers) kinds.push_back(p->powerType);
    EXPECT_EQ(kinds, (std::vector<Kind>{Kind::INVISIBILITY, Kind::PIBBO, Kind::TIMEFREEZE, Kind::PIZZA}));
    // The indices used from here on rely on the order just checked: 0 is INVISIBILITY and 3 is
    // PIZZA.
    EXPECT_FLOAT_EQ(manager->powers[0]->duration, 6 + 1);        // level 2's entry + outfit
    EXPECT_FLOAT_EQ(manager->powers[3]->duration, 2.5f + 6 + 3);  // upgrade + base + outfit
    // The weights are running totals, not the single values. The single weights are 1, 1, 4 and 1,
    // where the 4 is TIMEFREEZE's second entry, so the totals run 1, 2, 6, 7.
    EXPECT_EQ(manager->weights, (std::vector<float>{1, 2, 6, 7}));
    EXPECT_FLOAT_EQ(manager->powerDusko->duration, 6);
    for (auto& p : manager->powers) {
        EXPECT_FALSE(p->sceneObject().activeSelf());
        EXPECT_FALSE(p->seat);
    }
    EXPECT_FLOAT_EQ(manager->pickupStayTime, 4);
    EXPECT_FLOAT_EQ(manager->pickupBlinkTime, 1);
}

TEST_F(PowerupWorld, EventModeGivesEveryKindFiveSecondsAndWeightFive) {
    host.level.gameMode = GameDefinitions::GameModes::EVENT_MODE;
    host.level.id = "77";  // beyond the lists: the table is not consulted
    shop.upgrade["Pibbo"] = 1;
    Build({Kind::INVISIBILITY, Kind::PIBBO});
    Play();
    ASSERT_EQ(manager->powers.size(), 2u);
    EXPECT_FLOAT_EQ(manager->powers[0]->duration, 5);
    // The shop's upgrade still counts in event mode: 5 base seconds plus 1 for PIBBO make 6.
    EXPECT_FLOAT_EQ(manager->powers[1]->duration, 6);
    // Running totals again: 5 for the first kind, then 5 + 5 = 10.
    EXPECT_EQ(manager->weights, (std::vector<float>{5, 10}));
    EXPECT_FLOAT_EQ(manager->powerDusko->duration, 5);
}

TEST_F(PowerupWorld, AKindOfWeightZeroIsNeverChosen) {
    Row("PIBBO", {5, 6}, {0, 0});
    Build({Kind::INVISIBILITY, Kind::PIBBO, Kind::PLUSHK});
    Play();
    std::map<int, int> chosen;
    // The chosen number is an index into the offer, so 1 stands for PIBBO here. An even split of
    // 300 draws gives the other two about 150 each, and the bound of 100 leaves room for chance.
    for (int i = 0; i < 300; ++i) ++chosen[manager->ChooseIndex()];
    // count is used because reading chosen[1] would itself insert the key.
    EXPECT_EQ(chosen.count(1), 0u);
    EXPECT_GT(chosen[0], 100);
    EXPECT_GT(chosen[2], 100);
}

// Follows one power-up from its spawn to its removal. The hero takes seat 0 and a box takes seat
// 1, which leaves only seats 2 and 3 as valid places.
TEST_F(PowerupWorld, APowerUpLiesOnAFreeSeatBlinksInItsLastSecondAndVanishes) {
    host.hero = host.seats[0];
    host.seats[1]->pickup = engine::Ref<engine::Component>(host.seats[1]);  // a box already lies there
    Build({Kind::PLUSHK});
    Play();
    // Stops two frames short of the 2 s interval. The three frames that follow cross it, so the
    // spawn is pinned to within a few frames.
    Seconds(2 - 2 * dt);
    EXPECT_FALSE(manager->powerOnScreen);
    Frames(3);
    ASSERT_TRUE(manager->powerOnScreen);
    // This reference is still read after powerOnScreen has been cleared, so the power-up must
    // outlive that pointer.
    Powerup& power = *manager->powerOnScreen;
    Seat* seat = power.seat.Get();
    ASSERT_TRUE(seat == host.seats[2] || seat == host.seats[3]);
    EXPECT_EQ(seat->pickup.Get(), &power);
    EXPECT_TRUE(seat->hasPickup);
    EXPECT_TRUE(power.sceneObject().activeSelf());
    const auto at = seat->transform().position();
    // The depth follows the seat's height: a seat at y 1 and z 0 gives 0 + 5 - 2 = 3.
    EXPECT_FLOAT_EQ(power.transform().position().z, at.z + 5 * at.y - 2);
    EXPECT_TRUE(power.glitter->sceneObject().activeSelf());
    EXPECT_TRUE(Heard("powerup-spawn"));
    EXPECT_EQ(host.spawned, (std::vector<std::string>{"PLUSHK"}));
    EXPECT_EQ(manager->powerupOnSeat(seat).get(), &power);
    EXPECT_EQ(manager->powerupOnSeat(host.seats[0]), nullptr);

    // Lies 4 s; blinks every 0.1 s once under 1 s is left.
    int frames = 1;  // on the seat since the last frame
    bool last = power.bodyR->enabled();
    int toggles = 0, blinkStart = -1;
    // The frame limit lets a power-up that never leaves fail the checks below instead of hanging
    // the test.
    while (manager->powerOnScreen && frames < 600) {
        Frame();
        ++frames;
        if (power.isBlinking && blinkStart < 0) blinkStart = frames;
        // The comma keeps both updates under the one condition, so each change of the body's
        // visibility is counted once.
        if (power.bodyR->enabled() != last) ++toggles, last = power.bodyR->enabled();
        EXPECT_EQ(power.shadowR->enabled(), power.bodyR->enabled());
    }
    EXPECT_NEAR(frames, 4 / dt, 2);
    // Blinking starts when 1 s of the 4 s stay is left, so about 3 s after the placement.
    EXPECT_NEAR(blinkStart, 3 / dt, 2);
    // One second at 0.1 s a toggle gives at most ten. The lower bound allows for toggles lost to
    // frame rounding.
    EXPECT_GE(toggles, 8);
    EXPECT_LE(toggles, 10);
    EXPECT_FALSE(manager->powerOnScreen);
    EXPECT_FALSE(manager->hasPowerPickup);
    EXPECT_FALSE(power.sceneObject().activeSelf());
    EXPECT_FALSE(power.seat);
    EXPECT_FALSE(seat->hasPickup);
    EXPECT_FALSE(seat->pickup);
}

// With the blink time equal to the 4 s stay, the time left is inside the blink window from the
// start. One more frame after the placement is enough to see it.
TEST_F(PowerupWorld, ABlinkTimeNotBelowTheStayBlinksFromTheFirstFrameOnTheSeat) {
    Parameter("pickupBlinkTime", "float", "4");
    Build({Kind::PIZZA});
    Play();
    while (!manager->powerOnScreen) Frame();
    Frame();
    EXPECT_TRUE(manager->powerOnScreen->isBlinking);
}

// Takes the reasons for not spawning one after another in a single run: a power-up already active,
// an interval of zero, and no free seat.
TEST_F(PowerupWorld, NothingIsPlacedWhileOneIsActiveOrWithoutAFreeSeatOrInterval) {
    Build({Kind::TIMEFREEZE});
    Play();
    Seconds(2.1f);
    Take();
    EXPECT_EQ(manager->activePowerType(), Kind::TIMEFREEZE);
    EXPECT_FALSE(manager->powerOnScreen);
    Seconds(4.5f);  // two intervals expire while it is active (6 s)
    EXPECT_FALSE(manager->powerOnScreen);
    EXPECT_EQ(host.spawned.size(), 1u);

    host.level.powerupIntervalMin = 0;  // a level without floor power-ups
    // With the 4.5 s before it this passes the 6 s the power-up lasts, so it has ended and only
    // the zero interval can be holding a spawn back.
    Seconds(6);
    EXPECT_EQ(manager->activePowerType(), Kind::NONE);
    EXPECT_FALSE(manager->powerOnScreen);
    host.level.powerupIntervalMin = 2;
    // Each seat is given itself as its pickup, since any component there is enough to make it
    // count as taken.
    for (Seat* seat : host.seats) seat->pickup = engine::Ref<engine::Component>(seat);
    Seconds(4.5f);
    EXPECT_FALSE(manager->powerOnScreen);  // every seat taken
    EXPECT_FLOAT_EQ(manager->LastPowerupSpawnInterval(), 2);
}

// What is expected of one kind while it runs: the music it starts, if any, and whether it blinks
// before its end.
struct KindCase {
    Kind kind;
    const char* music;  // nullptr: the music is left alone
    bool blinks;
};

TEST_F(PowerupWorld, EveryKindRunsItsTimeWithItsMusicBlinkAndEnd) {
    const KindCase cases[] = {{Kind::INVISIBILITY, "music-powerup-ghost", true},
                              {Kind::PIBBO, "music-powerup-pibbo", false},
                              {Kind::PLUSHK, "music-powerup-plushk", true},
                              {Kind::TIMEFREEZE, nullptr, true},
                              {Kind::PIZZA, "music-powerup-pizza", true}};
    Build();
    Play();
    for (const auto& c : cases) {
        SCOPED_TRACE(powerups::KindName(c.kind));
        // The log, the counter and both lists are emptied for each kind, so that nothing left by
        // the previous one can satisfy a check.
        engine::AudioPlayLog::Clear();
        blinks = 0;
        finished.clear();
        host.used.clear();
        Activate(c.kind);
        EXPECT_EQ(manager->activePowerType(), c.kind);
        EXPECT_EQ(manager->isPlushkActive(), c.kind == Kind::PLUSHK);
        EXPECT_EQ(manager->isSuperActive(), c.kind == Kind::PIZZA);
        EXPECT_TRUE(Heard("powerup-taken"));
        if (c.kind == Kind::PIZZA) {
            EXPECT_TRUE(Heard("superhero-pick-up"));
            EXPECT_FALSE(Heard("music-powerup-pizza"));
            // PIZZA's music waits about half a second behind its pick-up sound: still silent at
            // 0.45 s, heard by 0.55 s.
            Seconds(0.45f);
            EXPECT_FALSE(Heard("music-powerup-pizza"));
            Seconds(0.1f);
        }
        if (c.music) { EXPECT_TRUE(Heard(c.music)); }
        // PIZZA has already used 0.55 s, and 0.55 + 3.35 = 3.9, so every kind stands at the same
        // moment from here on.
        Seconds(c.kind == Kind::PIZZA ? 3.35f : 3.9f);  // 2.1 s left of its 6
        EXPECT_EQ(blinks, 0);
        // Now 4.9 s have passed and 1.1 s are left, so a kind that blinks must have begun between
        // these two checks.
        Seconds(1);
        EXPECT_EQ(blinks > 0, c.blinks);
        EXPECT_TRUE(finished.empty());
        // Reaches 6.1 s, just past the end, where the kind must be reported finished and used
        // exactly once.
        Seconds(1.2f);
        EXPECT_EQ(finished, std::vector<Kind>{c.kind});
        EXPECT_EQ(host.used, std::vector<std::string>{powerups::KindName(c.kind)});
        EXPECT_EQ(manager->activePowerType(), Kind::NONE);
        // The level's own music is started again only if the kind had replaced it, so TIMEFREEZE
        // must not restart it.
        EXPECT_EQ(Heard("game-music"), c.music != nullptr);
        manager->powerupSpawnInterval = 100;  // no floor spawn in the way of the next case
    }
}

// The same forced quit acts differently by kind: PIBBO is finished on the spot, while INVISIBILITY
// is frozen and resumes with the time it had left.
TEST_F(PowerupWorld, AFailureEndsTheDogAtOnceButKeepsInvisibilityForAfterTheRevive) {
    Build();
    Play();
    manager->powerupSpawnInterval = 100;
    Activate(Kind::PIBBO);
    Seconds(1);
    levelFailed->Dispatch(LevelEndCause::FAIL_CAUGHT);
    manager->ForcePowerupQuitOnReviveStart();
    EXPECT_EQ(finished, std::vector<Kind>{Kind::PIBBO});
    EXPECT_TRUE(host.used.empty());  // not counted as used
    EXPECT_EQ(manager->activePowerType(), Kind::NONE);
    reviveSuccess->Dispatch(0);

    Activate(Kind::INVISIBILITY);
    Seconds(2);
    reviveStart->Dispatch(ReasonForRevive{}, 5.0f, false);
    manager->ForcePowerupQuitOnReviveStart();
    // Far longer than the 4 s left of the 6, so the power-up survives only if its clock is
    // stopped.
    Seconds(30);  // stands still while the revive is offered
    EXPECT_EQ(manager->activePowerType(), Kind::INVISIBILITY);
    EXPECT_NEAR(manager->currentPowerUpTime, 4, 0.05);
    reviveSuccess->Dispatch(0);
    // 3.9 s of the remaining 4 leave it active, and the next 0.2 s carry it past the end.
    Seconds(3.9f);
    EXPECT_EQ(manager->activePowerType(), Kind::INVISIBILITY);
    Seconds(0.2f);
    EXPECT_EQ(finished, (std::vector<Kind>{Kind::PIBBO, Kind::INVISIBILITY}));
}

TEST_F(PowerupWorld, TheFriendDancesOnceForItsTimeWithTheDiscoLights) {
    shop.outfit[Kind::DUSKO] = 2;
    host.outfit = true;
    Build();
    Play();
    duskoPowerupPicked->Dispatch();
    EXPECT_EQ(runs, 1);
    // The booster is counted as used when the dance starts, not when it ends, so a dance cut short
    // is counted too.
    EXPECT_EQ(host.usedBoosters, 1);
    EXPECT_TRUE(manager->duskoIsDancing);
    EXPECT_FLOAT_EQ(manager->danceDuration, 6 + 2);
    EXPECT_EQ(manager->discoFX->transform().position(), (engine::Vector3{0, 0, 0}));
    for (auto* light : lights) EXPECT_TRUE(light->isPlaying());
    EXPECT_EQ(manager->activePowerType(), Kind::NONE);  // the dance is no active power-up

    duskoPowerupPicked->Dispatch();  // pressed again during the dance
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(host.usedBoosters, 1);

    Seconds(7.9f);
    EXPECT_EQ(danceEnds, 0);
    ASSERT_FALSE(danceProgress.empty());
    EXPECT_LT(danceProgress.front(), 0);  // measured against 6 s with 8 s to dance
    // Progress is one minus the time left over 6 s: 1 - 8/6 is about -0.33 at the start, and 1 -
    // 0.1/6 is about 0.98 here. Listeners must cope with negative values.
    EXPECT_NEAR(danceProgress.back(), 1 - 0.1f / 6, 0.01);
    Seconds(0.2f);
    EXPECT_EQ(danceEnds, 1);
    EXPECT_FALSE(manager->duskoIsDancing);
    // Between dances the disco effect is parked at y 30, and a dance brings it to the origin.
    EXPECT_EQ(manager->discoFX->transform().position(), (engine::Vector3{0, 30, 0}));
    for (auto* light : lights) EXPECT_FALSE(light->isPlaying());

    duskoPowerupPicked->Dispatch();
    Seconds(1);
    manager->ForcePowerupQuitOnReviveStart();  // a failure ends the dance at once
    EXPECT_EQ(danceEnds, 2);
    EXPECT_EQ(host.usedBoosters, 2);
}

// The ordinary interval is set to 20 s so that a power-up appearing after 3 s can only come from
// the tutorial.
TEST_F(PowerupWorld, TheInvisibilityTutorialPlacesItsPowerUpOnTheThirdSeatAfterThreeSeconds) {
    host.level.tutorialType = TutorialLevelType::POWERUP_INVISIBILITY;
    host.level.powerupIntervalMin = 20;
    host.level.powerupIntervalMax = 20;
    shop.outfit[Kind::INVISIBILITY] = 2;
    host.outfit = true;
    int tutorialSpawns = 0;
    tutorialInvisibility->AddListener([&](const std::shared_ptr<Powerup>&) { ++tutorialSpawns; });
    Build({Kind::PIBBO, Kind::INVISIBILITY});
    // Sent after Build and before Play, so the tutorial is known when the offer is made. Two kinds
    // are handed in, yet only INVISIBILITY remains, with 12 base seconds plus 2 from the outfit.
    setupTutorial->Dispatch(std::make_shared<LevelConfigData>(host.level));
    Play();
    ASSERT_EQ(manager->powers.size(), 1u);
    EXPECT_FLOAT_EQ(manager->powers[0]->duration, 12 + 2);
    Seconds(2.9f);
    EXPECT_FALSE(manager->powerOnScreen);
    Seconds(0.2f);
    ASSERT_TRUE(manager->powerOnScreen);
    EXPECT_EQ(manager->powerOnScreen->seat.Get(), host.seats[2]);
    EXPECT_EQ(tutorialSpawns, 1);
    EXPECT_TRUE(manager->tutPowerupSpawned);
    // Outlasts both the usual 4 s stay and the 20 s interval, so the tutorial's power-up must keep
    // waiting for the player.
    Seconds(30);
    EXPECT_TRUE(manager->powerOnScreen);
    EXPECT_FALSE(manager->powerOnScreen->isBlinking);  // blinks only with 100 s left
}

TEST_F(PowerupWorld, TheOutroPlaysTheDiscoAndTheSmallWin) {
    Build();
    Play();
    outroIn->Dispatch();
    for (auto* light : lights) EXPECT_TRUE(light->isPlaying());
    EXPECT_TRUE(Heard("level-win-small"));
}

}  // namespace
}  // namespace Zintar::testing
