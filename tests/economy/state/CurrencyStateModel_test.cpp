// The balances row over a real game database: increases, decreases and
// sufficiency tests, the signals around them, saving and what is refused.
#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "../../data/models/ModelFixture.h"
#include "economy/state/CurrencyStateModel.h"
#include "platform/engine/Debug.h"
#include "platform/ioc/Context.h"

namespace Zintar::testing {
namespace {

using zintar::testing::ModelTest;

// Puts CurrencyStateModel through its calls on a real database file and checks the answer, the
// resulting balance, the signals raised and, where it matters, the stored row. SetUp connects
// listeners that turn signals into text in `events`, and Model() hands those same signals to a
// fresh model, so a test compares both content and order. Setup steps raise signals and save as
// well, so a test clears `events` and calls MarkUpdated before the step it is about. After that,
// IsOutdated tells whether this step saved. The last tests cover the row's data type alone and the
// model as a context builds it.
std::shared_ptr<GameElementData> Soft(int value) { return GameElementData::CreateCurrency(Currency::SOFT, value); }
std::shared_ptr<GameElementData> Hard(int value) { return GameElementData::CreateCurrency(Currency::HARD, value); }

// The signals belong to the fixture and not to a model, so the listeners go on recording when a
// test builds a second model, as after a restart.
class CurrencyStateTest : public ModelTest {
protected:
    // A model on the shipped (empty) row with all four signals recorded in `events`.
    std::unique_ptr<CurrencyStateModel> Model() {
        auto model = std::make_unique<CurrencyStateModel>(db, statesSignal);
        model->currencyIncreasingSignal = increasing;
        model->currencyDecreasingSignal = decreasing;
        model->updateCurrencySignal = update;
        model->insufficientCurrencySignal = insufficient;
        // Init comes after the signals are set, the same order as under injection, where the
        // members are filled before Init loads the row.
        model->Init();
        return model;
    }
    void SetUp() override {
        ModelTest::SetUp();
        // The key and value are turned into text at once, so a later change to the element cannot
        // alter what was recorded.
        increasing->AddListener([this](const std::shared_ptr<GameElementData>& amount) {
            events.push_back("increasing " + amount->key + " " + std::to_string(amount->value));
        });
        decreasing->AddListener([this](const std::shared_ptr<GameElementData>& amount) {
            events.push_back("decreasing " + amount->key + " " + std::to_string(amount->value));
        });
        // This signal carries the whole row, so its text lists the other balances too and not just
        // the changed one.
        update->AddListener([this](const std::shared_ptr<CurrencyStateData>& row) {
            events.push_back("update " + row->ToLogString());
        });
        insufficient->AddListener([this](const std::shared_ptr<CurrencyStateData>& row) {
            events.push_back("insufficient " + row->ToLogString());
        });
    }
    // parse throws on text that is not JSON, so the test of an unreadable row reads the column
    // with Scalar instead.
    static nlohmann::json Stored() {
        return nlohmann::json::parse(Scalar(Local(), "SELECT state_data FROM state WHERE state_id = 'currencyState'"));
    }
    // Takes back the mark left by earlier saves. Without this call IsOutdated would be true from
    // the setup alone and would prove nothing.
    static void MarkUpdated() { Sql(Local(), "UPDATE state SET state_sync = 3 WHERE state_id = 'currencyState'"); }
    static bool IsOutdated() { return StateSync("currencyState") == static_cast<int>(SyncStatus::Outdated); }

    std::shared_ptr<CurrencyIncreasingSignal> increasing = std::make_shared<CurrencyIncreasingSignal>();
    std::shared_ptr<CurrencyDecreasingSignal> decreasing = std::make_shared<CurrencyDecreasingSignal>();
    std::shared_ptr<UpdateCurrencySignal> update = std::make_shared<UpdateCurrencySignal>();
    std::shared_ptr<InsufficientCurrencySignal> insufficient = std::make_shared<InsufficientCurrencySignal>();
    std::vector<std::string> events;
};

TEST_F(CurrencyStateTest, FirstIncreaseCreatesTheEntrySignalsAroundItAndSavesTheWholeRow) {
    auto model = Model();
    // A missing entry shows as a null element and index -1, which is how a caller can tell it from
    // a balance of 0.
    EXPECT_EQ(model->GetCurrency(Currency::SOFT), nullptr) << "nothing exists in advance";
    EXPECT_EQ(model->GetIndex("SOFT"), -1);
    MarkUpdated();

    // Had the model kept this pointer as its entry, the change to 1000 below would show up as the
    // balance.
    auto mine = Soft(50);
    EXPECT_TRUE(model->IncreaseCurrency(mine));
    mine->value = 1000;  // the caller's element is not the balance

    // The increasing signal comes first and carries the amount added; the update signal follows
    // with the new row, here 0 + 50 = 50.
    EXPECT_EQ(events, (std::vector<std::string>{
                          "increasing SOFT 50",
                          "update CurrencyStateData: Currencies:[[GameElementData: Type=Currency, Key=SOFT, Value = 50]]"}));
    EXPECT_EQ(model->GetCurrencyAmount(Currency::SOFT), 50);
    EXPECT_TRUE(IsOutdated());
    EXPECT_EQ(Stored(), nlohmann::json::parse(R"({"currencies": [{"type": 0, "key": "SOFT", "value": 50}]})"));

    EXPECT_TRUE(model->IncreaseCurrency(Currency::SOFT, 5));
    EXPECT_TRUE(model->IncreaseCurrency(CurrenciesType::energy, 3));
    EXPECT_TRUE(model->IncreaseCurrency(Currency::HARD, 2));
    // Entries keep the order of their first increase: SOFT 0, energy 1, HARD 2. The value of the
    // element asked for plays no part.
    EXPECT_EQ(model->GetIndex(Hard(0)), 2);

    // A restart on the same file reads the same balances in the same order.
    model.reset();
    // The old model is gone before its database closes, and `db` is replaced before Model() runs,
    // because Model() passes on whatever `db` holds at that moment.
    db->Terminate();
    db = std::shared_ptr<GameDB>(Start());
    auto again = Model();
    EXPECT_EQ(again->GetCurrencyAmount("SOFT"), 55);
    EXPECT_EQ(again->GetCurrencyAmount(CurrenciesType::energy), 3);
    EXPECT_EQ(again->GetCurrencyAmount(Currency::HARD), 2);
    EXPECT_EQ(again->GetIndex("energy"), 1);

    // Reads are copies.
    again->GetCurrency(Currency::SOFT)->value = 0;
    // GetState copies the elements themselves and not just the list of pointers; otherwise this
    // write would set the balance of 55 to 0.
    again->GetState()->currencies[0]->value = 0;
    EXPECT_EQ(again->GetCurrencyAmount(Currency::SOFT), 55);
}

TEST_F(CurrencyStateTest, KeysAreExactAndAnIncreaseTakesNegativeValuesAsTheyCome) {
    auto model = Model();
    ASSERT_TRUE(model->IncreaseCurrency(Soft(10)));
    EXPECT_EQ(model->GetCurrencyAmount(CurrenciesType::soft), 0) << "\"soft\" is not \"SOFT\"";
    EXPECT_EQ(model->GetCurrency(CurrenciesType::soft), nullptr);

    // An increase does not check the sign: 10 + (-4) leaves 6. A decrease, by contrast, refuses a
    // negative amount.
    EXPECT_TRUE(model->IncreaseCurrency(Soft(-4)));
    EXPECT_EQ(model->GetCurrencyAmount(Currency::SOFT), 6);
}

TEST_F(CurrencyStateTest, AnIncreaseThatWouldLeave32BitsIsRefusedWithoutSignalOrSave) {
    auto model = Model();
    ASSERT_TRUE(model->IncreaseCurrency(Soft(INT_MAX - 5)));
    // A negative increase on a missing entry creates it with a negative balance, which gives the
    // test a starting point near the lower limit.
    ASSERT_TRUE(model->IncreaseCurrency(Hard(INT_MIN + 5)));
    MarkUpdated();
    events.clear();
    engine::LogCapture log;

    // INT_MAX - 5 + 10 would pass the upper limit by 5, and INT_MIN + 5 - 10 the lower one by 5.
    // The sum has to be checked before it is stored, since signed overflow is undefined in C++.
    EXPECT_FALSE(model->IncreaseCurrency(Soft(10)));
    EXPECT_FALSE(model->IncreaseCurrency(Hard(-10))) << "a negative increase may not wrap either";
    EXPECT_EQ(model->GetCurrencyAmount(Currency::SOFT), INT_MAX - 5);
    EXPECT_EQ(model->GetCurrencyAmount(Currency::HARD), INT_MIN + 5);
    EXPECT_TRUE(events.empty());
    EXPECT_FALSE(IsOutdated());
    EXPECT_EQ(log.Lines(engine::LogChannel::Error).size(), 2u);

    // In a list the refused element is skipped, the others still count, and the answer tells.
    EXPECT_FALSE(model->IncreaseCurrency(GameElementList{Soft(10), Hard(5)}));
    EXPECT_EQ(model->GetCurrencyAmount(Currency::SOFT), INT_MAX - 5);
    EXPECT_EQ(model->GetCurrencyAmount(Currency::HARD), INT_MIN + 10);
    // Up to the limit itself is fine; an entry of another kind is a balance of its own.
    EXPECT_TRUE(model->IncreaseCurrency(Soft(5)));
    EXPECT_EQ(model->GetCurrencyAmount(Currency::SOFT), INT_MAX);
    // An increase matches kind as well as key. Added to the full currency entry, these 10 would
    // overflow and be refused, so success and an unchanged first entry show that a second one was
    // made.
    EXPECT_TRUE(model->IncreaseCurrency(GameElementData::CreateItem("SOFT", 10)));
    EXPECT_EQ(Stored()["currencies"][0]["value"], INT_MAX);
}

TEST_F(CurrencyStateTest, ADecreaseTakesPlaceOnlyWhenTheBalanceCoversAnAcceptableAmount) {
    // One decrease against a balance of SOFT 10, with the answer, the balance afterwards, the
    // signals in order and the number of error lines expected.
    struct Case {
        const char* name;
        std::shared_ptr<GameElementData> amount;
        bool result;
        int softAfter;
        std::vector<std::string> events;
        std::size_t errors;  // in the engine log
    };
    const std::string row10 = "CurrencyStateData: Currencies:[[GameElementData: Type=Currency, Key=SOFT, Value = 10]]";
    const std::string row6 = "CurrencyStateData: Currencies:[[GameElementData: Type=Currency, Key=SOFT, Value = 6]]";
    const std::string row0 = "CurrencyStateData: Currencies:[[GameElementData: Type=Currency, Key=SOFT, Value = 0]]";
    // Two kinds of refusal stay out of the error log: too large an amount raises no signal, while
    // a missing entry raises the insufficient signal. A negative amount or another kind of element
    // counts as a wrong call and is logged. Taking 0 from an existing entry succeeds and raises
    // both signals, with the balance still at 10.
    const std::vector<Case> cases = {
        {"part of it", Soft(4), true, 6, {"decreasing SOFT 4", "update " + row6}, 0},
        {"all of it", Soft(10), true, 0, {"decreasing SOFT 10", "update " + row0}, 0},
        {"nothing", Soft(0), true, 10, {"decreasing SOFT 0", "update " + row10}, 0},
        {"too much", Soft(11), false, 10, {}, 0},
        {"no entry", Hard(1), false, 10, {"insufficient " + row10}, 0},
        {"negative", Soft(-3), false, 10, {}, 1},
        {"another kind", GameElementData::CreateItem("SOFT", 3), false, 10, {}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The row is reset before the model is built, because Init is where the model loads it.
        // SOFT is then the first and sole entry, which the check on currencies[0] relies on.
        Sql(Local(), "UPDATE state SET state_data = '', state_sync = 3 WHERE state_id = 'currencyState'");
        auto model = Model();
        ASSERT_TRUE(model->IncreaseCurrency(Soft(10)));
        MarkUpdated();
        events.clear();
        engine::LogCapture log;

        EXPECT_EQ(model->DecreaseCurrency(c.amount), c.result);

        EXPECT_EQ(model->GetCurrencyAmount(Currency::SOFT), c.softAfter);
        EXPECT_EQ(events, c.events);
        EXPECT_EQ(log.Lines(engine::LogChannel::Error).size(), c.errors);
        // This differs from an increase refused for overflow, which leaves the row unsaved. A
        // refused decrease still writes the row, with the same balance in it.
        EXPECT_TRUE(IsOutdated()) << "saved whether or not anything was taken";
        EXPECT_EQ(Stored()["currencies"][0]["value"], c.softAfter);
        EXPECT_FALSE(model->GetCurrency(Currency::HARD)) << "a refused decrease creates no entry";
    }
}

TEST_F(CurrencyStateTest, HardFiveAgainstThreeTakesNothingButSavesAndReportsTheRefusal) {
    auto model = Model();
    ASSERT_TRUE(model->IncreaseCurrency(Currency::HARD, 3));
    MarkUpdated();
    events.clear();
    // HARD has an entry of 3, so falling short of 5 raises no insufficient signal; that signal
    // stands for a missing entry.
    EXPECT_FALSE(model->DecreaseCurrency(Currency::HARD, 5));
    EXPECT_TRUE(events.empty());
    EXPECT_TRUE(IsOutdated());
    EXPECT_EQ(model->GetCurrencyAmount(Currency::HARD), 3);
    // Even an amount of 0 is refused when the key has no entry, whereas 0 from an existing entry
    // is accepted.
    EXPECT_TRUE(model->DecreaseCurrency(CurrenciesType::hard, 0) == false) << "\"hard\" has no entry";
}

TEST_F(CurrencyStateTest, AFailedSaveIsReportedAndTheChangeStaysInMemory) {
    auto model = Model();
    ASSERT_TRUE(model->IncreaseCurrency(Soft(10)));
    // The row vanishes under the model: every save now fails.
    Sql(Local(), "DELETE FROM state WHERE state_id = 'currencyState'");

    // False here means not saved, although 10 + 5 = 15 already counts in memory. A caller that
    // simply repeats the call on false would add the 5 a second time.
    EXPECT_FALSE(model->IncreaseCurrency(Soft(5)));
    EXPECT_EQ(model->GetCurrencyAmount(Currency::SOFT), 15);
    EXPECT_FALSE(model->DecreaseCurrency(Soft(3))) << "taken, but not saved";
    EXPECT_EQ(model->GetCurrencyAmount(Currency::SOFT), 12);
    // The list forms pass the failed save on as well, even though the element itself was added or
    // taken.
    EXPECT_FALSE(model->IncreaseCurrency(GameElementList{Soft(1)}));
    EXPECT_FALSE(model->DecreaseCurrency(GameElementList{Soft(1)}));
}

TEST_F(CurrencyStateTest, SufficiencyOfOneAmountSignalsOnlyAMissingEntry) {
    auto model = Model();
    ASSERT_TRUE(model->IncreaseCurrency(Soft(10)));
    events.clear();

    EXPECT_TRUE(model->SufficientCurrency(Soft(10)));
    EXPECT_FALSE(model->SufficientCurrency(Currency::SOFT, 11));
    EXPECT_TRUE(events.empty()) << "too little is no missing entry";
    // This test looks at the key and ignores the kind, so it can say yes to an element that
    // DecreaseCurrency would refuse as not a currency.
    EXPECT_TRUE(model->SufficientCurrency(GameElementData::CreateItem("SOFT", 10))) << "found by key alone";

    // A threshold of 0 does not help a missing key: the answer is false and the insufficient
    // signal is raised, once for each of these two calls.
    EXPECT_FALSE(model->SufficientCurrency(CurrenciesType::soft, 0));
    EXPECT_FALSE(model->SufficientCurrency(Currency::HARD, 0));
    const std::string row = "CurrencyStateData: Currencies:[[GameElementData: Type=Currency, Key=SOFT, Value = 10]]";
    EXPECT_EQ(events, (std::vector<std::string>{"insufficient " + row, "insufficient " + row}));
}

TEST_F(CurrencyStateTest, ListsOfCostsAloneAndSummedPerKey) {
    auto model = Model();
    ASSERT_TRUE(model->IncreaseCurrency(GameElementList{Soft(100), Hard(5)}));
    events.clear();

    // The same costs go through both list tests, because they may disagree when a key occurs more
    // than once.
    struct Case {
        const char* name;
        GameElementList costs;
        bool alone;   // SufficientCurrency: each entry on its own
        bool summed;  // SufficientCurrencyTotals: each key's sum
        std::size_t insufficientSignals;  // from the two tests together
    };
    // Against SOFT 100 and HARD 5, two costs of 60 pass one by one but fail as 120, and HARD 3 + 3
    // = 6 fails where 3 alone passes. The missing key yields two signals, one from each test. In
    // the last case the sum is 2 * INT_MAX + 2 = 2^32, which would wrap to 0 in 32 bits and seem
    // covered by 5, so the totals need a wider type.
    const std::vector<Case> cases = {
        {"empty", {}, true, true, 0},
        {"60 and 60 of 100", {Soft(60), Soft(60)}, true, false, 0},
        {"50 and 50 of 100", {Soft(50), Soft(50)}, true, true, 0},
        {"two keys", {Soft(60), Hard(5), Soft(40)}, true, true, 0},
        {"hard short in the sum", {Hard(3), Soft(1), Hard(3)}, true, false, 0},
        {"one entry too much", {Soft(101)}, false, false, 0},
        {"a missing key", {Soft(1), GameElementData::CreateCurrency(CurrenciesType::energy, 0)}, false, false, 2},
        {"sums beyond 32 bits", {Hard(INT_MAX), Hard(INT_MAX), Hard(2)}, false, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        events.clear();
        EXPECT_EQ(model->SufficientCurrency(c.costs), c.alone);
        EXPECT_EQ(model->SufficientCurrencyTotals(c.costs), c.summed);
        EXPECT_EQ(events.size(), c.insufficientSignals);
    }
    EXPECT_EQ(model->GetCurrencyAmount(Currency::SOFT), 100) << "testing takes nothing";
}

TEST_F(CurrencyStateTest, DecreasingAListTakesWhatFitsInTurnAndReportsARefusedEntry) {
    auto model = Model();
    ASSERT_TRUE(model->IncreaseCurrency(Soft(100)));
    MarkUpdated();
    events.clear();

    // The list is no all-or-nothing step: 100 - 60 = 40 is kept although the second 60 is refused.
    // A caller that wants the whole list or nothing has to ask SufficientCurrencyTotals first, as
    // SufficientCurrency would say yes to this list.
    EXPECT_FALSE(model->DecreaseCurrency(GameElementList{Soft(60), Soft(60)}));
    EXPECT_EQ(model->GetCurrencyAmount(Currency::SOFT), 40) << "60 once; the second does not fit";
    EXPECT_EQ(events.size(), 2u) << "one decreasing and one update signal";
    EXPECT_TRUE(IsOutdated());

    // The costs are taken one after another from what is left: 40 - 30 = 10, then 10 - 10 = 0.
    EXPECT_TRUE(model->DecreaseCurrency(GameElementList{Soft(30), Soft(10)}));
    EXPECT_EQ(model->GetCurrencyAmount(Currency::SOFT), 0);
    EXPECT_TRUE(model->DecreaseCurrency(GameElementList{})) << "nothing to take: the save's result";
}

TEST_F(CurrencyStateTest, CurrencyRestrictionsCompareTheBalanceAndRaiseNothing) {
    auto model = Model();
    ASSERT_TRUE(model->IncreaseCurrency(Soft(10)));
    events.clear();
    EXPECT_TRUE(model->VerifyRestriction(Soft(10)));
    EXPECT_FALSE(model->VerifyRestriction(Soft(11)));
    EXPECT_TRUE(model->VerifyRestriction(GameElementData::CreateState("SOFT", 10))) << "the kind is not looked at";
    // A missing entry counts as balance 0 here, so 0 >= 0 holds and 0 >= 1 does not.
    // SufficientCurrency answers false in both cases.
    EXPECT_TRUE(model->VerifyRestriction(Hard(0))) << "threshold 0 holds without an entry";
    EXPECT_FALSE(model->VerifyRestriction(Hard(1)));
    EXPECT_TRUE(events.empty());
}

TEST_F(CurrencyStateTest, AbsentElementsAreRefusedLoudly) {
    auto model = Model();
    ASSERT_TRUE(model->IncreaseCurrency(Soft(10)));
    events.clear();
    engine::LogCapture log;
    const std::shared_ptr<GameElementData> none;
    EXPECT_FALSE(model->IncreaseCurrency(none));
    EXPECT_FALSE(model->DecreaseCurrency(none));
    EXPECT_FALSE(model->SufficientCurrency(none));
    EXPECT_FALSE(model->VerifyRestriction(none));
    EXPECT_EQ(model->GetIndex(none), -1);
    // An absent element makes the list's answer false but does not stop the loop, even when it
    // comes first as in the next call. SOFT goes from 10 to 11 and back to 10.
    EXPECT_FALSE(model->IncreaseCurrency(GameElementList{Soft(1), none}));
    EXPECT_FALSE(model->DecreaseCurrency(GameElementList{none, Soft(1)}));
    EXPECT_FALSE(model->SufficientCurrencyTotals(GameElementList{Soft(1), none}));
    // Five calls with a single absent element and three lists holding one give eight lines.
    EXPECT_EQ(log.Lines(engine::LogChannel::Error).size(), 8u);
    EXPECT_EQ(model->GetCurrencyAmount(Currency::SOFT), 10) << "the present elements of the lists still count";
    // Each of the two changes raises its own signal and then an update, 2 * 2 = 4.
    EXPECT_EQ(events.size(), 4u) << "one increase and one decrease took place";
}

TEST_F(CurrencyStateTest, AnUnreadableRowIsNeitherUsedNorOverwritten) {
    // The damage is done before the model is built, so Init already meets the unreadable text and
    // leaves the model without a state.
    Sql(Local(), "UPDATE state SET state_data = '{not json' WHERE state_id = 'currencyState'");
    auto model = Model();
    ASSERT_FALSE(model->GetState().has_value());
    engine::LogCapture log;
    EXPECT_FALSE(model->IncreaseCurrency(Soft(1)));
    EXPECT_FALSE(model->DecreaseCurrency(Soft(1)));
    EXPECT_FALSE(model->SufficientCurrency(Soft(0)));
    // With a readable row a threshold of 0 holds even for a missing entry; without a state it is
    // refused.
    EXPECT_FALSE(model->VerifyRestriction(Soft(0)));
    EXPECT_EQ(model->GetCurrencyAmount(Currency::SOFT), 0);
    EXPECT_EQ(model->GetCurrency(Currency::SOFT), nullptr);
    // The four refused calls log one line each, while the two plain reads answer 0 and null
    // without logging.
    EXPECT_EQ(log.Lines(engine::LogChannel::Error).size(), 4u);
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(Scalar(Local(), "SELECT state_data FROM state WHERE state_id = 'currencyState'"), "{not json");
}

TEST(CurrencyStateDataTest, CopiesAreDeepAndStoredTextReadsBack) {
    CurrencyStateData data;
    EXPECT_EQ(data.GetStateName(), "currencyState");
    EXPECT_EQ(data.ToLogString(), "CurrencyStateData: Currencies:[]");
    data.currencies = {Soft(1), Hard(2)};
    EXPECT_EQ(data.ToLogString(),
              "CurrencyStateData: Currencies:[[GameElementData: Type=Currency, Key=SOFT, Value = 1],"
              "[GameElementData: Type=Currency, Key=HARD, Value = 2]]");

    auto copy = data.Clone();
    // Clone hands back its result through a more general pointer, so the cast is needed to reach
    // `currencies`.
    auto& copied = static_cast<CurrencyStateData&>(*copy);
    ASSERT_EQ(copied.currencies.size(), 2u);
    EXPECT_NE(copied.currencies[0], data.currencies[0]);
    copied.currencies[0]->value = 9;
    EXPECT_EQ(data.currencies[0]->value, 1);

    // The second entry has no type field and is read as Currency; a missing list, as in the empty
    // object below, reads as no entries.
    const auto read = nlohmann::json::parse(R"({"currencies": [null, {"key": "HARD", "value": 4}]})")
                          .get<CurrencyStateData>();
    ASSERT_EQ(read.currencies.size(), 1u) << "a null entry carries nothing";
    EXPECT_EQ(read.currencies[0]->type, GameElementType::Currency);
    EXPECT_EQ(read.currencies[0]->value, 4);
    EXPECT_TRUE(nlohmann::json::parse("{}").get<CurrencyStateData>().currencies.empty());
    EXPECT_EQ(nlohmann::json(data), nlohmann::json::parse(
                                         R"({"currencies": [{"type": 0, "key": "SOFT", "value": 1},
                                                             {"type": 0, "key": "HARD", "value": 2}]})"));
}

TEST_F(CurrencyStateTest, InjectedFromAContextItLoadsOnceAndRaisesTheBoundSignals) {
    ioc::Context context;
    auto& in = context.injectionBinder();
    // The binding is made under the interface the model asks for, so the pointer is converted to
    // IGameDB first.
    in.Bind<IGameDB>().ToValue(std::shared_ptr<IGameDB>(db));
    in.Bind<SyncStatesSignal>().ToValue(statesSignal);
    in.Bind<CurrencyIncreasingSignal>().ToValue(increasing);
    in.Bind<CurrencyDecreasingSignal>().ToValue(decreasing);
    in.Bind<UpdateCurrencySignal>().ToValue(update);
    in.Bind<InsufficientCurrencySignal>().ToValue(insufficient);
    in.Bind<CurrencyStateModel>().ToSingleton();

    auto model = in.GetInstance<CurrencyStateModel>();
    ASSERT_TRUE(model->GetState().has_value()) << "Init ran after the injection";
    EXPECT_TRUE(model->IncreaseCurrency(Soft(2)));
    EXPECT_EQ(events.size(), 2u);

    // A sync that names the row reloads it.
    Sql(Local(), R"(UPDATE state SET state_data = '{"currencies":[{"type":0,"key":"SOFT","value":7}]}')"
                 " WHERE state_id = 'currencyState'");
    // The row already says 7, but a sync naming another state leaves the model at 2. Once its own
    // name is dispatched, the stored value replaces the one in memory.
    statesSignal->Dispatch({"inventoryState"});
    EXPECT_EQ(model->GetCurrencyAmount(Currency::SOFT), 2);
    statesSignal->Dispatch({"currencyState"});
    EXPECT_EQ(model->GetCurrencyAmount(Currency::SOFT), 7);
}

}  // namespace
}  // namespace Zintar::testing
