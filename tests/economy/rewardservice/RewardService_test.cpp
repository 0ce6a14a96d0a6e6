// The reward engine on a real game database with a set clock: waiting times
// to the second, the delay of the entry about to be claimed, claims paid
// through the collect path, payout factors and their rounding, broken
// consecutive runs, weighted draws from the seeded generator, and refusals.
#include <gtest/gtest.h>

#include <limits>
#include <map>

#include "RewardWorld.h"
#include "platform/engine/Random.h"
#include "platform/engine/TextFormat.h"

namespace Zintar::testing {
namespace {

// Drives the reward service through claims by schedule, by entry id and by weighted draw, and
// checks the payout, the stored claim and the refusals. A test first writes schedules and entries
// through the fixture, then sets the clock or the random seed, then claims, since waits are
// measured from the recorded claim date and draws from the generator's state. Results are read
// both from the models in memory and from the rows in the database, so a difference between the
// two shows up.
class RewardServiceTest : public RewardWorld {};

// The claims stored in the row "rewardState", as (schedule, entry, date).
std::vector<std::array<std::string, 3>> StoredClaims(const std::string& text) {
    std::vector<std::array<std::string, 3>> claims;
    // An empty text has to be caught here, because the JSON parser throws on empty input.
    if (text.empty()) return claims;
    // The at() calls below throw on a missing key, so a changed row format fails the test instead
    // of passing as a row without claims.
    const nlohmann::json row = nlohmann::json::parse(text);
    for (const auto& claim : row.at("rewards"))
        claims.push_back({claim.at("rewardConfigId").get<std::string>(),
                          claim.at("rewardItemConfigId").get<std::string>(),
                          claim.at("rewardDate").get<std::string>()});
    return claims;
}

TEST_F(RewardServiceTest, EachDelayTypeWaitsExactlyItsTimeFromTheMomentOfTheLastClaim) {
    struct Case {
        const char* schedule;
        DelayType type;
        int delay;
        // Seconds after the claim at 2026-03-10 10:00:00, and whether the next claim may be made then.
        std::vector<std::pair<std::int64_t, bool>> checks;
    };
    // The checks come in pairs one second apart around the limit. For three hours, 10799 s after
    // the claim is 12:59:59 and refused, 10800 s is 13:00:00 and allowed.
    const std::vector<Case> cases = {
        {"hours", DelayType::Hours, 3, {{3 * 3600 - 1, false}, {3 * 3600, true}}},
        {"minutes", DelayType::Minutes, 30, {{30 * 60 - 1, false}, {30 * 60, true}}},
        // Not from the day start: 06:00 and 09:59:59 the next day are too early, 10:00 is not.
        {"days", DelayType::Days, 1, {{20 * 3600, false}, {24 * 3600 - 1, false}, {24 * 3600, true}}},
        {"twoDays", DelayType::Days, 2, {{48 * 3600 - 1, false}, {48 * 3600, true}}},
        {"none", DelayType::None, 5, {{0, true}}},
    };
    // Each schedule gets a second entry, so that after the first claim there is another one to
    // wait for.
    for (const auto& c : cases) {
        Schedule(c.schedule, RewardType::NonConsecutive, c.type, {c.delay});
        Entry(c.schedule, std::string(c.schedule) + "1", 0, {Coins(1)});
        Entry(c.schedule, std::string(c.schedule) + "2", 1, {Coins(1)});
    }
    for (const auto& c : cases) {
        SCOPED_TRACE(c.schedule);
        // The clock goes back to 10:00 for every case. That does no harm, since claims are kept
        // per schedule and each schedule is claimed in its own case only.
        At(2026, 3, 10, 10);
        ASSERT_TRUE(Service()->VerifyDelayPassed(c.schedule)) << "never claimed counts from 2015";
        ASSERT_EQ(Service()->CollectReward(c.schedule).size(), 1u);
        // The checks only ask and never claim, so all of them are measured from the one claim at
        // 10:00.
        for (const auto& [seconds, passed] : c.checks) {
            clock->Set(DateTime(2026, 3, 10, 10, 0, 0, DateTimeKind::Utc) + TimeSpan::FromSeconds(seconds));
            serverTime->SetClockSource(clock);
            EXPECT_EQ(Service()->VerifyDelayPassed(c.schedule), passed) << seconds << " s after the claim";
        }
    }
}

TEST_F(RewardServiceTest, TheWaitingTimeIsTheDelayOfTheEntryAboutToBeClaimed) {
    // Delays [1, 5] hours over three entries: before the 2nd entry 5 hours, before the 3rd (index 2) 1 hour.
    Schedule("steps", RewardType::NonConsecutive, DelayType::Hours, {1, 5});
    // The values 1, 2 and 4 give a different sum for every combination of entries, so the balance
    // of 7 at the end proves that each was paid exactly once.
    Entry("steps", "a", 0, {Coins(1)});
    Entry("steps", "b", 1, {Coins(2)});
    Entry("steps", "c", 2, {Coins(4)});

    At(2026, 3, 10, 10);
    ASSERT_EQ(Service()->CollectReward("steps").size(), 1u);
    // The next entry has index 1 and so takes the second delay: 10:00 plus 5 hours is 15:00, and
    // this is one second short of it.
    At(2026, 3, 10, 14, 59, 59);
    EXPECT_FALSE(Service()->EligbleForReward("steps"));
    EXPECT_TRUE(Service()->CollectReward("steps").empty());
    At(2026, 3, 10, 15);
    EXPECT_EQ(Service()->CollectReward("steps").at(0)->value, 2);
    // The third entry has index 2, which wraps round the two delays to the first: 2 % 2 = 0, so
    // one hour after the claim at 15:00.
    At(2026, 3, 10, 15, 59, 59);
    EXPECT_FALSE(Service()->VerifyDelayPassed("steps"));
    At(2026, 3, 10, 16);
    EXPECT_EQ(Service()->CollectReward("steps").at(0)->value, 4);
    EXPECT_EQ(Balance(Currency::SOFT), 7);
}

TEST_F(RewardServiceTest, AClaimIsPaidThroughTheCollectPathAndRecordedWithTheClockTime) {
    CatalogueItem("Gem");
    Schedule("gifts", RewardType::NonConsecutive, DelayType::None, {});
    // One entry mixes two currencies and an item, so a single claim has to reach both the currency
    // and the inventory state.
    Entry("gifts", "g1", 0, {Coins(100), Item("Gem", 2), Hards(5)});
    At(2026, 3, 10, 10, 30, 15);

    const GameElementList granted = Service()->CollectReward("gifts");

    ASSERT_EQ(granted.size(), 3u);
    EXPECT_EQ(Balance(Currency::SOFT), 100);
    EXPECT_EQ(Balance(Currency::HARD), 5);
    EXPECT_EQ(Owned("Gem"), 2);
    const auto claims = StoredClaims(StoredRewardState());
    ASSERT_EQ(claims.size(), 1u);
    EXPECT_EQ(claims[0], (std::array<std::string, 3>{"gifts", "g1", "2026-03-10T10:30:15Z"}));
    EXPECT_EQ(StateSync("rewardState"), 1) << "saved and marked for the next sync";
}

// A reward whose claim could not be saved once kept its SOFT while the last
// claim still read 2015-01-01, so a fresh service let it be claimed again.
TEST_F(RewardServiceTest, AClaimKeepsItsPayoutAndItsRecordTogetherOrNeither) {
    struct Case {
        const char* failing;
        bool draw;  // a weighted draw rather than the next entry
    };
    // Each of the three rows a claim writes fails in turn, for both ways of claiming. Whichever
    // row is written first, some case then fails after another write has been made, and that write
    // has to be undone.
    const std::vector<Case> cases = {
        {"rewardState", false}, {"currencyState", false}, {"inventoryState", false},
        {"rewardState", true},  {"currencyState", true},  {"inventoryState", true},
    };
    CatalogueItem("Gem");
    Schedule("daily", RewardType::NonConsecutive, DelayType::Hours, {24});
    Entry("daily", "d1", 0, {Coins(100), Item("Gem", 2)});
    At(2026, 3, 10, 10);
    // Reads the rows straight from the database, so that the file is compared separately from what
    // the models hold in memory.
    const auto file = [this] {
        return std::vector<std::string>{StoredRewardState(),
                                        Scalar(Local(), "SELECT state_data FROM state WHERE state_id = 'currencyState'"),
                                        Scalar(Local(), "SELECT state_data FROM state WHERE state_id = 'inventoryState'")};
    };
    // The same service serves all the cases, so anything a failed claim left behind in memory
    // would carry over into the next case or into the final claim.
    auto service = Service();
    // Armed once, before the failures: a claim that fails must not use up the bonus, or the final
    // claim would pay 100 instead of 150.
    service->ActivateRVFactor("daily");
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.failing) + (c.draw ? " draw" : ""));
        const auto before = file();
        // The trigger makes SQLite abort an UPDATE of the one named row, while the other rows can
        // still be written.
        Sql(Local(), std::string("CREATE TRIGGER fail BEFORE UPDATE ON state WHEN NEW.state_id = '") + c.failing +
                         "' BEGIN SELECT RAISE(ABORT, 'injected write failure'); END");
        if (c.draw) {
            const RewardData drawn = service->CollectRandomReward("daily", {"d1"}, true);
            EXPECT_TRUE(drawn.rewards.empty());
            EXPECT_TRUE(drawn.rewardItemId.empty());
        } else {
            EXPECT_TRUE(service->CollectReward("daily").empty());
        }
        // Dropped before the next round, which creates a trigger of the same name; SQLite refuses
        // a second one.
        Sql(Local(), "DROP TRIGGER fail");
        EXPECT_EQ(file(), before);
        // The file is unchanged at this point; from here on the models in memory must have gone
        // back as well.
        EXPECT_EQ(Balance(Currency::SOFT), 0);
        EXPECT_EQ(Owned("Gem"), 0);
        // 2015-01-01 is the date reported for a schedule that was never claimed, so the 24 hours
        // count as long past and the reward can still be had.
        EXPECT_EQ(Get<RewardStateModel>()->GetLastRewardedDate("daily"), "2015-01-01T00:00:00Z");
        EXPECT_TRUE(service->VerifyDelayPassed("daily"));
    }
    // Healed: paid once, with the video bonus that stayed armed, and recorded.
    EXPECT_EQ(service->CollectReward("daily").size(), 2u);
    // 100 x 1.5 = 150, so the video factor was applied once, in the one claim that succeeded.
    EXPECT_EQ(Balance(Currency::SOFT), 150);
    EXPECT_FALSE(service->VerifyDelayPassed("daily"));
    EXPECT_TRUE(service->CollectReward("daily").empty());
    EXPECT_EQ(Balance(Currency::SOFT), 150);
}

// A claim whose payout the model refused (the currency row unreadable, or the
// balance at its end) was recorded with nothing paid.
TEST_F(RewardServiceTest, AClaimWhosePayoutAModelRefusesRecordsNothing) {
    Schedule("daily", RewardType::NonConsecutive, DelayType::Hours, {24});
    Entry("daily", "d1", 0, {Coins(100)});
    At(2026, 3, 10, 10);
    // The first row has text where the second has a list of currencies. The second leaves room for
    // only 47 more, as 2147483600 + 100 goes past the 32-bit maximum of 2147483647.
    const std::string rows[] = {R"({"coins":"many","currencies":"lots"})",
                                R"({"currencies":[{"type":0,"key":"SOFT","value":2147483600}]})"};
    for (const std::string& row : rows) {
        SCOPED_TRACE(row);
        Sql(Local(), "UPDATE state SET state_data = '" + row + "' WHERE state_id = 'currencyState'");
        // The row was changed behind the model's back, so it has to be loaded again before the
        // claim can meet it.
        Get<CurrencyStateModel>()->Load();
        const std::string claims = StoredRewardState();
        auto service = Service();
        EXPECT_TRUE(service->CollectReward("daily").empty());
        // The claim by entry id has to refuse just as the claim by schedule does.
        EXPECT_TRUE(service->ClaimItemConfigId("d1").empty());
        EXPECT_EQ(StoredRewardState(), claims);
        // The row must come back character for character: a refused claim may not replace an
        // unreadable row with a fresh one.
        EXPECT_EQ(Scalar(Local(), "SELECT state_data FROM state WHERE state_id = 'currencyState'"), row);
        EXPECT_TRUE(service->VerifyDelayPassed("daily"));
    }
}

TEST_F(RewardServiceTest, PayoutFactorsRoundHalvesToEvenAndAVideoBonusServesOneClaim) {
    // rvFactor 1.5, socialFactor 2 on both schedules; only "fd" lets both apply.
    Schedule("f", RewardType::NonConsecutive, DelayType::None, {});
    Schedule("fd", RewardType::NonConsecutive, DelayType::None, {}, {{"doubleFactor", true}});
    Entry("f", "five", 0, {Coins(5)});
    Entry("f", "fiveNoVideo", 1, {Coins(5)}, {{"allowRVFactor", false}, {"allowSocialFactor", false}});
    Entry("f", "three", 2, {Coins(3)});
    Entry("fd", "threeDouble", 0, {Coins(3)});
    auto service = Service();
    // Claims by entry id, so the same entry can be paid again and again. at(0) throws when a claim
    // is refused, which fails the test.
    auto value = [&](const std::string& entry) { return service->ClaimItemConfigId(entry).at(0)->value; };

    service->ActivateRVFactor("f");
    // 5 x 1.5 = 7.5 lies halfway between 7 and 8, and the even neighbour is taken.
    EXPECT_EQ(value("five"), 8) << "7.5 rounds to 8";
    EXPECT_EQ(value("five"), 5) << "the bonus served the one claim";

    service->ActivateRVFactor("f");
    EXPECT_EQ(value("fiveNoVideo"), 5) << "the entry does not allow the video factor";
    EXPECT_FALSE(service->rvFactors.at("f")) << "and the armed factor is cleared all the same";

    // The social factor is not tied to the schedule named here: it goes on to apply to entries of
    // both "f" and "fd", and it is not used up by a claim as the video factor is.
    service->ActivateSocialFactor("ignored");
    EXPECT_EQ(value("three"), 6) << "social bonus alone";
    service->ActivateRVFactor("f");
    // 3 x 1.5 = 4.5 goes to the even 4. With both factors armed the video factor wins, since the
    // social one alone would have given 6.
    EXPECT_EQ(value("three"), 4) << "4.5 rounds to 4; without doubleFactor the social factor is left out";
    service->ActivateRVFactor("fd");
    // 3 x 1.5 = 4.5 becomes 4, then 4 x 2 = 8. Multiplying first and rounding once would give 9.
    EXPECT_EQ(value("threeDouble"), 8) << "video first (4), then social on the rounded value";

    // The factors must be applied to copies. Scaling the catalogue's own elements would make every
    // later claim of the entry start from the raised value.
    EXPECT_EQ(Get<RewardItemConfigModel>()->GetRewardsForItem("five").at(0)->value, 5) << "catalogue untouched";
    EXPECT_EQ(Balance(Currency::SOFT), 8 + 5 + 5 + 6 + 4 + 8);
}

TEST_F(RewardServiceTest, ScalingRoundsInSinglePrecisionAndStaysWithinTheIntegerRange) {
    struct Case {
        std::int32_t value;
        float factor;
        std::int32_t expected;
    };
    // The halves go to the even neighbour: 2.5 to 2, 3.5 to 4, 4.5 to 4, 7.5 to 8 and -2.5 to -2.
    // Doubling either end of the range leaves it, and converting such a float to an integer is
    // undefined in C++, so the result has to be held at the limit.
    for (const Case& c : std::vector<Case>{{5, 0.5f, 2},
                                           {7, 0.5f, 4},
                                           {3, 1.5f, 4},
                                           {5, 1.5f, 8},
                                           {-5, 0.5f, -2},
                                           {std::numeric_limits<std::int32_t>::max(), 2.0f,
                                            std::numeric_limits<std::int32_t>::max()},
                                           {std::numeric_limits<std::int32_t>::min(), 2.0f,
                                            std::numeric_limits<std::int32_t>::min()}})
        EXPECT_EQ(RewardService::Scale(c.value, c.factor), c.expected) << c.value << " x " << c.factor;
}

TEST_F(RewardServiceTest, ARangeMultiplierIsDrawnFromTheSharedGeneratorAndLogged) {
    Schedule("lucky", RewardType::NonConsecutive, DelayType::None, {});
    Entry("lucky", "clover", 0, {Coins(10), Hards(10)}, {{"rangeMultiplayer", 3.0}});
    auto service = Service();
    // The two multipliers are drawn here first and the seed is then set again, so the service
    // meets the same sequence. An extra draw inside the claim before or between the elements would
    // shift it and fail the test.
    engine::Random::InitState(42);
    const float m1 = engine::Random::Range(1.0f, 3.0f);
    const float m2 = engine::Random::Range(1.0f, 3.0f);
    // With equal multipliers the test could not tell one draw per element from one draw shared by
    // both.
    ASSERT_NE(m1, m2);

    engine::Random::InitState(42);
    const GameElementList granted = service->ClaimItemConfigId("clover");

    ASSERT_EQ(granted.size(), 2u);
    EXPECT_EQ(granted[0]->value, RewardService::Scale(10, m1)) << "one draw per element";
    EXPECT_EQ(granted[1]->value, RewardService::Scale(10, m2));
    EXPECT_TRUE(log.Contains("RewardService: RewardService - Applying random range multiplier : " +
                             engine::TextFormat::ToText(m1)));
}

TEST_F(RewardServiceTest, AConsecutiveRunBrokenByTwoCalendarDaysStartsAgainAtDayOne) {
    Schedule("week", RewardType::Consecutive, DelayType::Days, {1});
    // Day n pays n x 10, so the value of a claim tells which day of the run it was.
    for (int day = 0; day < 7; ++day) Entry("week", "day" + std::to_string(day + 1), day, {Coins((day + 1) * 10)});
    auto service = Service();

    At(2026, 3, 10, 10);
    service->CollectReward("week");
    At(2026, 3, 11, 11);
    service->CollectReward("week");
    // 36.5 hours after the claim before, yet still the next calendar date, so the run goes on to
    // day 3.
    At(2026, 3, 12, 23, 30);
    EXPECT_EQ(service->CollectReward("week").at(0)->value, 30);

    // Calendar dates count (each taken at 06:00), not the hours between the claims.
    At(2026, 3, 13, 23, 59, 59);
    EXPECT_FALSE(service->TimeForConsecutiveRewardPassed("week")) << "a claim yesterday keeps the run";
    // Only 24.5 hours after the last claim, less than the gap that kept the run before, but 12
    // March is now two dates back.
    At(2026, 3, 14, 0, 0, 0);
    EXPECT_TRUE(service->TimeForConsecutiveRewardPassed("week")) << "the day before yesterday breaks it";
    ASSERT_TRUE(service->EligbleForReward("week"));
    EXPECT_EQ(service->CollectReward("week").at(0)->value, 10) << "day 1 again";
    const auto history = Get<RewardStateModel>()->GetRewardHistory("week");
    // The three claims of the broken run are gone from the history, and only the new day 1 is
    // left.
    ASSERT_EQ(history.size(), 1u);
    EXPECT_EQ(Balance(Currency::SOFT), 10 + 20 + 30 + 10);
}

TEST_F(RewardServiceTest, UpdateConsecutiveStatusForgetsOnlyABrokenRun) {
    Schedule("week", RewardType::Consecutive, DelayType::Days, {1});
    Schedule("plain", RewardType::NonConsecutive, DelayType::Days, {1});
    Entry("week", "w1", 0, {Coins(1)});
    Entry("week", "w2", 1, {Coins(1)});
    Entry("plain", "p1", 0, {Coins(1)});
    Entry("plain", "p2", 1, {Coins(1)});
    auto service = Service();
    auto state = Get<RewardStateModel>();
    At(2026, 3, 10, 10);
    service->CollectReward("week");
    service->CollectReward("plain");

    // 36 hours after the claim but only one date later, so the update has to leave the run alone.
    At(2026, 3, 11, 22);
    service->UpdateConsecutiveStatus("week");
    EXPECT_EQ(state->GetRewardHistory("week").size(), 1u) << "a claim yesterday keeps the run";
    // Ten days would break any run with this delay, so the type of the schedule alone decides what
    // is forgotten below.
    At(2026, 3, 20, 10);
    service->UpdateConsecutiveStatus("plain");
    EXPECT_EQ(state->GetRewardHistory("plain").size(), 1u) << "only consecutive schedules have runs";
    service->UpdateConsecutiveStatus("week");
    EXPECT_TRUE(state->GetRewardHistory("week").empty());
}

TEST_F(RewardServiceTest, AWeightedDrawGrantsTheFirstEntryWhoseRunningShareReachesTheDraw) {
    Schedule("box", RewardType::MysteryBox, DelayType::None, {});
    Entry("box", "w1", 0, {Coins(1)});
    Entry("box", "w2", 1, {Coins(10)});
    Entry("box", "w3", 2, {Coins(100)}, {{"weight", 2.0}});
    auto service = Service();
    // The factor is one over the sum of the weights, and an entry that names no weight counts as
    // 1: 1 / (1 + 1 + 2) = 0.25.
    EXPECT_FLOAT_EQ(RewardService::WeightNormalizingFactor(service->RewardsList("box")), 0.25f);

    // The draw is to lie above low and at most at high, so -1 as the low end lets a draw of
    // exactly 0 in.
    struct Case {
        std::vector<std::string> ids;
        float low, high;
        const char* expected;
    };
    // Weights 1, 1, 2: shares up to 0.25, 0.5 and 1.
    const std::vector<Case> cases = {
        {{"w1", "w2", "w3"}, -1.0f, 0.25f, "w1"},
        {{"w1", "w2", "w3"}, 0.25f, 0.5f, "w2"},
        {{"w1", "w2", "w3"}, 0.5f, 1.0f, "w3"},
        // In index order whatever the order asked; an id named twice is a candidate twice.
        {{"w3", "w1", "w1"}, 0.25f, 0.5f, "w1"},
        {{"w3", "w1", "w1"}, 0.5f, 1.0f, "w3"},
        {{"w2", "unknown"}, -1.0f, 1.0f, "w2"},
    };
    int soft = 0;
    // For the ids w3, w1, w1 the candidates in index order are w1, w1, w3 with shares up to 0.25,
    // 0.5 and 1, so a draw of 0.4 falls to the second w1. An unknown id drops out, which leaves w2
    // with the whole range.
    for (const auto& c : cases) {
        engine::Random::InitState(SeedDrawingIn(c.low, c.high));
        const RewardData drawn = service->CollectRandomReward("box", c.ids, true);
        EXPECT_EQ(drawn.rewardItemId, c.expected) << "draw in (" << c.low << ", " << c.high << "]";
        ASSERT_EQ(drawn.rewards.size(), 1u);
        soft += drawn.rewards[0]->value;
        const auto history = Get<RewardStateModel>()->GetRewardHistory("box");
        ASSERT_FALSE(history.empty());
        // The latest claim stands at the end of the history.
        EXPECT_EQ(history.back().rewardItemConfigId, c.expected);
    }
    // The entries pay 1, 10 and 100, so the total shows which were granted: 1 + 10 + 100 + 1 + 100
    // + 10 = 222.
    EXPECT_EQ(Balance(Currency::SOFT), soft);
}

TEST_F(RewardServiceTest, ADrawOverNothingGrantsAndRecordsNothing) {
    Schedule("box", RewardType::MysteryBox, DelayType::None, {});
    Entry("box", "w1", 0, {Coins(1)});
    Entry("box", "zero", 1, {Coins(1)}, {{"weight", 0.0}});
    auto service = Service();

    // Three ways to have nothing to draw from: no ids, no id that is known, and a total weight of
    // 0, for which one over the sum does not exist.
    for (const auto& ids : std::vector<std::vector<std::string>>{{}, {"unknown"}, {"zero"}}) {
        const RewardData drawn = service->CollectRandomReward("box", ids, false);
        EXPECT_TRUE(drawn.rewards.empty());
        EXPECT_TRUE(drawn.rewardItemId.empty());
    }
    EXPECT_TRUE(log.Contains(engine::LogChannel::Error, "CollectRandomReward - nothing to draw from in box"));
    EXPECT_TRUE(StoredClaims(StoredRewardState()).empty());
    EXPECT_EQ(Balance(Currency::SOFT), 0);
}

TEST_F(RewardServiceTest, ASubsetDrawPicksDifferentEntriesAndRefusesMoreThanThereAre) {
    Schedule("box", RewardType::MysteryBox, DelayType::None, {});
    Entry("box", "w1", 0, {Coins(1)});
    Entry("box", "w2", 1, {Coins(1)});
    Entry("box", "w3", 2, {Coins(1)});
    auto service = Service();

    engine::Random::InitState(7);
    // The same picks and draw, replayed by hand: two picks without putting back, then the draw.
    std::vector<std::string> left = {"w1", "w2", "w3"};
    // The replay has to make the same generator calls in the same order as the service, or the two
    // sequences drift apart.
    std::vector<std::string> picked;
    for (int i = 0; i < 2; ++i) {
        // The integer range leaves out its upper end, as it must for the result to be an index
        // into left.
        const int at = engine::Random::Range(0, static_cast<int>(left.size()));
        picked.push_back(left[at]);
        left.erase(left.begin() + at);
    }
    const float r = engine::Random::value();
    std::string expected;
    for (const char* id : {"w1", "w2", "w3"})
        if (std::find(picked.begin(), picked.end(), id) != picked.end()) {
            // The picks are weighed in index order, not in the order picked, each with half the
            // range. For picks w3 then w1, a draw of 0.3 gives w1 and one of 0.7 gives w3.
            if (expected.empty() || r > 0.5f) expected = id;
        }

    engine::Random::InitState(7);
    EXPECT_EQ(service->CollectRandomReward("box", 2).rewardItemId, expected);

    // Asking for more entries than there are is refused outright, not cut down to the three
    // available.
    const RewardData tooMany = service->CollectRandomReward("box", 4);
    EXPECT_TRUE(tooMany.rewardItemId.empty());
    EXPECT_TRUE(log.Contains(engine::LogChannel::Error, "a subset of 4 entries cannot be taken from the 3 entries"));
    // The one claim is from the draw of two; the refused draw recorded nothing.
    EXPECT_EQ(StoredClaims(StoredRewardState()).size(), 1u);
}

TEST_F(RewardServiceTest, UnmetRestrictionsOrAWaitRefuseTheClaimAndChangeNothing) {
    Schedule("locked", RewardType::NonConsecutive, DelayType::Hours, {1},
             {{"restrictions", nlohmann::json::array({Coins(1000)})}});
    Entry("locked", "l1", 0, {Coins(50)});
    Entry("locked", "l2", 1, {Coins(50)});
    auto service = Service();
    GameElementList failed;
    // Each signal replaces the list kept here, so after three refusals it still holds one element,
    // the unmet SOFT amount.
    Get<RestrictionsNotMetSignal>()->AddListener([&](GameElementList list) { failed = std::move(list); });

    // The balance is 0 and the schedule asks for 1000 SOFT, so all three ways of claiming must
    // refuse.
    EXPECT_TRUE(service->CollectReward("locked").empty());
    EXPECT_TRUE(service->CollectRandomReward("locked").empty());
    EXPECT_TRUE(service->CollectRandomReward("locked", {"l1"}, true).rewardItemId.empty());
    ASSERT_EQ(failed.size(), 1u);
    EXPECT_EQ(failed[0]->key, "SOFT");
    EXPECT_TRUE(StoredClaims(StoredRewardState()).empty());
    EXPECT_EQ(Balance(Currency::SOFT), 0);

    // Without the test the draw pays; then the hour's wait refuses before the restrictions are asked.
    EXPECT_EQ(service->CollectImmediateRandomReward("locked").size(), 1u);
    failed.clear();
    // Both conditions fail now, as 50 SOFT is still below 1000. That no restriction signal arrives
    // shows the delay was asked first and ended the test.
    EXPECT_FALSE(service->EligbleForReward("locked"));
    EXPECT_TRUE(failed.empty()) << "the delay is tested first";
    EXPECT_EQ(Balance(Currency::SOFT), 50);
}

TEST_F(RewardServiceTest, ResetStateForgetsTheClaimsInMemoryOnly) {
    Schedule("daily", RewardType::NonConsecutive, DelayType::None, {});
    Entry("daily", "d1", 0, {Coins(1)});
    Entry("daily", "d2", 1, {Coins(1)});
    auto service = Service();
    service->CollectReward("daily");
    // Taken after the claim and before the reset, to show that the reset writes nothing.
    const std::string stored = StoredRewardState();

    service->ResetState("daily");

    EXPECT_TRUE(Get<RewardStateModel>()->GetRewardHistory("daily").empty());
    // With the claim of d1 forgotten, the order starts again from the lowest index.
    EXPECT_EQ(Get<RewardStateModel>()->NextReward("daily")->id, "d1");
    EXPECT_EQ(StoredRewardState(), stored) << "not saved until the next claim";
    // Only the claims are forgotten; the entries of the schedule stay.
    EXPECT_EQ(service->RewardsList("daily").size(), 2u);
}

TEST_F(RewardServiceTest, AnUnknownScheduleOrEntryIsRefusedWithAnError) {
    // This schedule exists but has no entries, a different case from the unknown id "nope".
    Schedule("empty", RewardType::NonConsecutive, DelayType::Hours, {1});
    auto service = Service();
    int dispatched = 0;
    // Counts the payouts sent out. A refused claim must not send even an empty list.
    Get<CollectGameElementsSignal>()->AddListener([&](GameElementList) { ++dispatched; });

    EXPECT_FALSE(service->VerifyDelayPassed("nope"));
    EXPECT_FALSE(service->EligbleForReward("nope"));
    EXPECT_TRUE(service->CollectReward("nope").empty());
    EXPECT_TRUE(service->ClaimItemConfigId("nope").empty());
    EXPECT_FALSE(service->VerifyDelayPassed("empty")) << "a schedule without entries has nothing to wait for";
    EXPECT_TRUE(service->CollectReward("empty").empty());
    EXPECT_EQ(dispatched, 0);
    EXPECT_TRUE(log.Contains(engine::LogChannel::Error, "RewardService: VerifyDelayPassed - no reward schedule with id : nope"));
    EXPECT_TRUE(log.Contains(engine::LogChannel::Error, "RewardService: ClaimItemConfigId - no reward item with id : nope"));
}

TEST_F(RewardServiceTest, AnEntryWithANegativeIndexHasNoDelayAndIsRefusedWithAnError) {
    // Delays [1, 5] hours: wrapping the index -1 round would borrow the 5 hours of index 1.
    Schedule("steps", RewardType::NonConsecutive, DelayType::Hours, {1, 5});
    // In C++ -1 % 2 is -1, which is no position in the delay list, so the index cannot simply be
    // wrapped. This entry comes first in order and also holds up "zero" behind it.
    Entry("steps", "minus", -1, {Coins(7)});
    Entry("steps", "zero", 0, {Coins(1)});
    Schedule("run", RewardType::Consecutive, DelayType::Days, {1, 2});
    Entry("run", "runMinus", -1, {Coins(9)});
    Schedule("free", RewardType::NonConsecutive, DelayType::Hours, {});
    Entry("free", "freeMinus", -1, {Coins(3)});
    auto service = Service();
    At(2026, 3, 10, 10);

    EXPECT_FALSE(service->VerifyDelayPassed("steps"));
    EXPECT_FALSE(service->EligbleForReward("steps"));
    EXPECT_TRUE(service->CollectReward("steps").empty());
    EXPECT_TRUE(log.Contains(engine::LogChannel::Error, "has the negative index -1"));
    // False here means only that the run is not reported as broken; the claim below is refused all
    // the same.
    EXPECT_FALSE(service->TimeForConsecutiveRewardPassed("run")) << "no delay to measure the run by";
    EXPECT_TRUE(service->CollectReward("run").empty());
    EXPECT_TRUE(StoredClaims(StoredRewardState()).empty());
    EXPECT_EQ(Balance(Currency::SOFT), 0);

    // Without delays there is nothing to choose, so the index does not matter.
    EXPECT_EQ(service->CollectReward("free").size(), 1u);
    EXPECT_EQ(Balance(Currency::SOFT), 3);
}

}  // namespace
}  // namespace Zintar::testing
