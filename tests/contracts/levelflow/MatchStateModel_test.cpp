// Earned currency reaches both the player's balance and the match list; a
// match ends only while it is played or paused, and announces its end.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "../../data/models/ModelFixture.h"
#include "economy/state/CurrencyStateModel.h"
#include "contracts/economy/GameElementListExtensions.h"
#include "levelflow/match/MatchStateModel.h"
#include "platform/engine/Debug.h"

namespace Zintar {
namespace {

// Compared with the logged text as a whole, so a change to the model's wording has to be made here
// too.
constexpr const char* kNotStarted =
    "Tried to end a match when status isnt Playing or Paused, make sure a match has been started.";

// Joins a match model to a real currency model and an end signal. The signal's listener stores the
// status the match has at that moment, so the tests can tell whether the status was set before the
// announcement.
class MatchStateModelTest : public ::zintar::testing::ModelTest {
protected:
    void SetUp() override {
        // The base must run first: it provides the db and statesSignal that the currency model is
        // built from.
        ModelTest::SetUp();
        // The player's balances on a real game database.
        currency = std::make_shared<CurrencyStateModel>(db, statesSignal);
        currency->Init();
        match.currencyStateModel = currency;
        match.matchEndSignal = ended;
        ended->AddListener([this] { endings.push_back(match.MatchStatus()); });
    }
    // Looks the currency up by its name in the match list. GetIndex gives a negative index when
    // there is no entry, which is read as 0 earned.
    int Earned(Currency c) const {
        const int index = GameElementListExtensions::GetIndex(match.CurrenciesEarned(), ToString(c));
        return index < 0 ? 0 : match.CurrenciesEarned()[static_cast<std::size_t>(index)]->value;
    }

    std::shared_ptr<CurrencyStateModel> currency;
    std::shared_ptr<MatchEndSignal> ended = std::make_shared<MatchEndSignal>();
    MatchStateModel match;
    std::vector<MatchStatus> endings;  // the status each end signal saw
};

TEST_F(MatchStateModelTest, EarningsGoToTheBalanceAndToTheMatchSummedByCurrency) {
    match.StartMatch();
    EXPECT_TRUE(match.IncreaseCurrencyEarned(Currency::Tests, 1));
    EXPECT_TRUE(match.IncreaseCurrencyEarned(Currency::Tests, 2));
    EXPECT_TRUE(match.IncreaseCurrencyEarned(Currency::SOFT, 5));

    EXPECT_EQ(currency->GetCurrencyAmount(Currency::Tests), 3);
    EXPECT_EQ(currency->GetCurrencyAmount(Currency::SOFT), 5);
    // Three earnings leave two entries, because the second Tests amount is added to the first: 1 +
    // 2 = 3.
    EXPECT_EQ(match.CurrenciesEarned().size(), 2u);
    EXPECT_EQ(Earned(Currency::Tests), 3);
    EXPECT_EQ(Earned(Currency::SOFT), 5);

    // A new match starts from nothing earned; the balance stays the player's.
    match.StartMatch();
    EXPECT_TRUE(match.CurrenciesEarned().empty());
    EXPECT_TRUE(match.IncreaseCurrencyEarned(Currency::Tests, 1));
    EXPECT_EQ(Earned(Currency::Tests), 1);
    // The balance runs on across matches, 3 + 1 = 4, while the match list has only the 1 earned
    // since the restart.
    EXPECT_EQ(currency->GetCurrencyAmount(Currency::Tests), 4);
}

TEST_F(MatchStateModelTest, RefusedEarningsChangeNeitherTheBalanceNorTheMatch) {
    match.StartMatch();
    // Gives both sides a known 2 first, so a refused call that changed either of them would show
    // at the end.
    ASSERT_TRUE(match.IncreaseCurrencyEarned(Currency::HARD, 2));
    {
        engine::LogCapture log;
        EXPECT_FALSE(match.IncreaseCurrencyEarned(Currency::HARD, -1));
        EXPECT_EQ(log.Lines(engine::LogChannel::Error).size(), 1u);
    }
    // Without a currency model the earning cannot reach the balance, so the match list must not
    // take it either; the two would drift apart.
    match.currencyStateModel = nullptr;
    {
        engine::LogCapture log;
        EXPECT_FALSE(match.IncreaseCurrencyEarned(Currency::HARD, 1));
        EXPECT_EQ(log.Lines(engine::LogChannel::Error).size(), 1u);
    }
    EXPECT_EQ(currency->GetCurrencyAmount(Currency::HARD), 2);
    EXPECT_EQ(Earned(Currency::HARD), 2);
}

TEST_F(MatchStateModelTest, EndsOnlyAPlayedOrPausedMatchAndAnnouncesTheStoredStatus) {
    struct Case {
        MatchStatus from;
        MatchStatus to;
        bool ends;
    };
    // The true rows start from Playing or Pause. The false rows show that a match that is ready,
    // or has already been won or lost, keeps its status.
    const Case cases[] = {
        {MatchStatus::Playing, MatchStatus::Won, true},  {MatchStatus::Playing, MatchStatus::Lost, true},
        {MatchStatus::Pause, MatchStatus::Won, true},    {MatchStatus::Pause, MatchStatus::Lost, true},
        {MatchStatus::Ready, MatchStatus::Won, false},   {MatchStatus::Lost, MatchStatus::Won, false},
        {MatchStatus::Won, MatchStatus::Lost, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "from " << static_cast<int>(c.from) << " to " << static_cast<int>(c.to));
        match.StartMatch();
        ASSERT_TRUE(match.IncreaseCurrencyEarned(Currency::Tests, 1));
        // The start status is forced after the earning, and then the endings are cleared and the
        // capture opened, so that the checks below see just what EndMatch does.
        match.SetMatchStatus(c.from);
        endings.clear();
        engine::LogCapture log;

        match.EndMatch(c.to);

        // A refused end must leave the old status, send no signal and log one error. An accepted
        // one stores the new status, sends one signal that already sees it, and logs no error.
        EXPECT_EQ(match.MatchStatus(), c.ends ? c.to : c.from);
        EXPECT_EQ(endings, c.ends ? std::vector<MatchStatus>{c.to} : std::vector<MatchStatus>{});
        EXPECT_EQ(log.Count(kNotStarted), c.ends ? 0u : 1u);
        EXPECT_EQ(log.Lines(engine::LogChannel::Error).size(), c.ends ? 0u : 1u);
        EXPECT_EQ(Earned(Currency::Tests), 1) << "ending keeps what the match earned";
    }
}

TEST_F(MatchStateModelTest, AModelWithNoMatchYetRefusesToEndOne) {
    MatchStateModel fresh;
    // The fresh model shares the fixture's signal, so a wrongly sent end would still add an entry
    // to endings.
    fresh.matchEndSignal = ended;
    // A new model begins as Lost, which is not a status a match can end from, so EndMatch needs no
    // separate check for a missing match.
    EXPECT_EQ(fresh.MatchStatus(), MatchStatus::Lost);
    engine::LogCapture log;
    fresh.EndMatch(MatchStatus::Won);
    EXPECT_TRUE(log.Contains(engine::LogChannel::Error, kNotStarted));
    EXPECT_EQ(fresh.MatchStatus(), MatchStatus::Lost);
    EXPECT_TRUE(endings.empty());
}

}  // namespace
}  // namespace Zintar
