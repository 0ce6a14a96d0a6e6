// Collecting game elements and verifying restrictions, on a real game
// database: each element goes to the model that owns its kind, in order.
#include <gtest/gtest.h>

#include <vector>

#include "StoreWorld.h"

namespace Zintar::testing {
namespace {

// The rows differ in the fields that decide where an item goes: MysteryBox and HardPack carry
// different types and keys, PackPrice has a type and quantity but no key, and X has only an id, so
// it runs on defaults.
class CollectTest : public StoreWorld {
protected:
    void SetUp() override {
        StoreWorld::SetUp();
        Rows("item_config", nlohmann::json::array({
                                {{"id", "MysteryBox"}, {"itemType", 2}, {"itemTypeKey", "box"}},
                                {{"id", "HardPack"}, {"itemType", 1}, {"itemTypeKey", "HARD"}, {"quantity", 500}},
                                {{"id", "PackPrice"}, {"itemType", 3}, {"quantity", 5}},
                                {{"id", "X"}},
                            }));
    }
    // Tests read balances right after this returns, so the command bound to the signal has to
    // finish within Dispatch, with no frame run in between.
    void Collect(GameElementList elements) { Get<CollectGameElementsSignal>()->Dispatch(std::move(elements)); }
    static std::shared_ptr<GameElementData> E(GameElementType type, const std::string& key, int value) {
        return std::make_shared<GameElementData>(type, key, value);
    }
};

TEST_F(CollectTest, EachElementGoesToItsModelInListOrderAndIsSaved) {
    Start();
    // All sync marks are put to one known value first, so the marks read after Collect do not
    // depend on what Start left behind.
    Sql(Local(), "UPDATE state SET state_sync = 0");
    auto soft = E(GameElementType::Currency, "SOFT", 100);
    auto state = E(GameElementType::State, "k", 2);
    Collect({soft, E(GameElementType::Item, "MysteryBox", 1), state});
    EXPECT_EQ(Balance("SOFT"), 100);
    EXPECT_EQ(Quantity("MysteryBox"), 1);
    EXPECT_EQ(progress->GetProgressValue("k"), 2);
    for (const char* row : {"currencyState", "inventoryState", "progressState"})
        EXPECT_EQ(StateSync(row), static_cast<int>(SyncStatus::Outdated)) << row;
    const auto lines = log.Lines(engine::LogChannel::Message);
    std::vector<std::string> collected;
    // Only the command's own lines are kept, in log order. The prefix is 28 characters long, so
    // "CollectGameElementsCommand: Execute" is stored as "Execute".
    for (const auto& line : lines)
        if (line.rfind("CollectGameElementsCommand: ", 0) == 0) collected.push_back(line.substr(28));
    EXPECT_EQ(collected, (std::vector<std::string>{"Execute", soft->ToString(),
                                                   "[GameElementData: Type=Item, Key=MysteryBox, Value = 1]",
                                                   state->ToString()}));
    // The models hold their own copies: the payload's elements stay as they were.
    Collect({E(GameElementType::Currency, "SOFT", 5), E(GameElementType::State, "k", 1)});
    // The second grant raised the models to SOFT 105 and k 3. Had a model kept the shared pointer
    // it was given, these elements would now read 105 and 3 as well.
    EXPECT_EQ(soft->value, 100);
    EXPECT_EQ(state->value, 2);
    EXPECT_EQ(progress->GetProgressValue("k"), 3);
}

TEST_F(CollectTest, ACurrencyItemCreditsItsOwnCurrencyAndQuantity) {
    Start();
    // The amount comes from the config, not from the element: two entries of 500 make 1000, and
    // the values 1 and 7 play no part. Multiplying by them would give 4000.
    Collect({E(GameElementType::Item, "HardPack", 1), E(GameElementType::Item, "HardPack", 7)});
    EXPECT_EQ(Balance("HARD"), 1000);
    EXPECT_FALSE(inventory->HasItem("HardPack"));
}

TEST_F(CollectTest, APackPriceStandsForAZeroSoftEntryAndUnknownItemsAreRefused) {
    Start();
    Give("SOFT", 40);
    // The converted element is keyed "soft" in lower case. Currency keys are case-sensitive, so it
    // opens its own entry at 0 and the 40 under "SOFT" stays; the index check tells an entry of 0
    // from no entry.
    Collect({Get<ItemConfigModel>()->ToGameElement(*Get<ItemConfigModel>()->GetItem("PackPrice"))});
    EXPECT_NE(currency->GetIndex("soft"), -1);
    EXPECT_EQ(Balance("soft"), 0);
    EXPECT_EQ(Balance("SOFT"), 40);

    // One refused element fails the whole list: nothing of it is kept, on file or in the models.
    const std::string before = Scalar(Local(), "SELECT state_data FROM state WHERE state_id = 'inventoryState'");
    // X comes first and is valid, so it has been accepted by the time Ghost is refused; its
    // quantity of 0 afterwards shows that earlier elements are undone too.
    Collect({E(GameElementType::Item, "X", 2), E(GameElementType::Item, "Ghost", 1)});
    EXPECT_FALSE(inventory->HasItem("Ghost"));
    EXPECT_EQ(Quantity("X"), 0);
    EXPECT_EQ(Scalar(Local(), "SELECT state_data FROM state WHERE state_id = 'inventoryState'"), before);
    EXPECT_TRUE(log.Contains(engine::LogChannel::Error, "Attempted to access non existing item config"));
    EXPECT_TRUE(log.Contains(engine::LogChannel::Error, "a grant was refused; nothing of it is kept"));
    // An absent element is only skipped.
    Collect({nullptr, E(GameElementType::Item, "X", 2)});
    EXPECT_EQ(Quantity("X"), 2);
}

TEST_F(CollectTest, CurrencyTotalsThatWouldWrapAreRefusedBeforeAnythingIsWritten) {
    Start();
    // This leaves room for 647 more below the 32-bit maximum of 2147483647, and the amounts in the
    // cases are chosen around that gap.
    Give("HARD", 2147483000);
    const std::string before = Scalar(Local(), "SELECT state_data FROM state WHERE state_id = 'currencyState'");
    struct Case {
        const char* what;
        GameElementList grant;
    };
    // In the second case 500 and the pack's 500 each fit into 647 but their sum of 1000 does not,
    // so the check has to look at the running total across elements of both kinds. In the third, X
    // has to be dropped along with the 700 that follows it.
    const Case cases[] = {
        {"one amount", {E(GameElementType::Currency, "HARD", 1000)}},
        {"two that fit alone", {E(GameElementType::Currency, "HARD", 500), E(GameElementType::Item, "HardPack", 1)}},
        {"with an item before them", {E(GameElementType::Item, "X", 1), E(GameElementType::Currency, "HARD", 700)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Collect(c.grant);
        EXPECT_EQ(Balance("HARD"), 2147483000);
        EXPECT_EQ(Quantity("X"), 0);
        EXPECT_EQ(Scalar(Local(), "SELECT state_data FROM state WHERE state_id = 'currencyState'"), before);
    }
    // 600 still fits, ending 47 below the maximum, which shows that the refusals neither blocked
    // the currency nor used up any of its room.
    Collect({E(GameElementType::Currency, "HARD", 600)});
    EXPECT_EQ(Balance("HARD"), 2147483600);
}

TEST_F(CollectTest, IncreasesAcceptNegativeAmounts) {
    Start();
    Give("SOFT", 10);
    // Values are added with their sign: 10 - 4 = 6 and 3 - 1 = 2. Both totals stay above zero, so
    // this test does not settle what happens below it.
    Collect({E(GameElementType::Currency, "SOFT", -4), E(GameElementType::Item, "X", 3),
             E(GameElementType::Item, "X", -1)});
    EXPECT_EQ(Balance("SOFT"), 6);
    EXPECT_EQ(Quantity("X"), 2);
}

class VerifierTest : public CollectTest {
protected:
    // One inner list per dispatch, holding the failed keys in order, so the outer size also tells
    // how often the signal was raised.
    std::vector<std::vector<std::string>> raised;
    bool Verify(GameElementList restrictions) {
        return Get<RestrictionVerifier>()->VerifyRestrictions(restrictions);
    }
    void Listen() {
        // The keys are copied out because the list is only borrowed for the call. Each entry is
        // dereferenced unchecked, so the verifier must not put a null in it.
        Get<RestrictionsNotMetSignal>()->AddListener([this](const GameElementList& failed) {
            std::vector<std::string> keys;
            for (const auto& r : failed) keys.push_back(r->key);
            raised.push_back(keys);
        });
    }
};

TEST_F(VerifierTest, EveryRestrictionIsTestedAndOnlyTheFailedOnesAreRaisedInInputOrder) {
    Start();
    Listen();
    EXPECT_TRUE(Verify({}));
    EXPECT_TRUE(raised.empty());

    Give("SOFT", 5);
    ASSERT_TRUE(inventory->IncreaseQuantity("X", 1));
    // SOFT fails with 5 against 10, while X holds with 1 against 1, so only SOFT is reported.
    EXPECT_FALSE(Verify({E(GameElementType::Currency, "SOFT", 10), E(GameElementType::Item, "X", 1)}));
    EXPECT_EQ(raised, (std::vector<std::vector<std::string>>{{"SOFT"}}));

    // A threshold of 0 holds without a balance entry; a missing progress key fails.
    raised.clear();
    ASSERT_TRUE(progress->IncreaseProgress("LEVEL_STARS", 3));
    // In order: "none" fails even at 0 because the key does not exist, HARD holds at 0 without an
    // entry, LEVEL_STARS fails with 3 against 4, X fails with 1 against 2, and LEVEL_STARS holds
    // at 3. All three failures arrive in a single dispatch.
    EXPECT_FALSE(Verify({E(GameElementType::State, "none", 0), E(GameElementType::Currency, "HARD", 0),
                         E(GameElementType::State, "LEVEL_STARS", 4), E(GameElementType::Item, "X", 2),
                         E(GameElementType::State, "LEVEL_STARS", 3)}));
    EXPECT_EQ(raised, (std::vector<std::vector<std::string>>{{"none", "LEVEL_STARS", "X"}}));

    raised.clear();
    // Each amount equals what is held, so meeting a threshold exactly is enough, and success
    // raises no signal.
    EXPECT_TRUE(Verify({E(GameElementType::Currency, "SOFT", 5), E(GameElementType::Item, "X", 1),
                        E(GameElementType::State, "LEVEL_STARS", 3)}));
    EXPECT_TRUE(raised.empty());
}

TEST_F(VerifierTest, AnAbsentRestrictionNeverHolds) {
    Start();
    Listen();
    EXPECT_FALSE(Verify({nullptr}));
    // A null fails the check but is not raised, so a false result can come without any signal;
    // callers must go by the return value.
    EXPECT_TRUE(raised.empty());
    EXPECT_TRUE(log.Contains(engine::LogChannel::Error, "an absent restriction cannot hold"));
}

}  // namespace
}  // namespace Zintar::testing
