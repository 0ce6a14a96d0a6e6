// A download's player states checked by the readers the models load them
// with, on a real game database: a row of the right shape but wrong-typed
// fields is refused and the stored row stays readable; a good row of the same
// reply is written.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <variant>

#include <nlohmann/json.hpp>

#include "../../data/models/ModelFixture.h"
#include "economy/catalogue/IAPConfigModel.h"
#include "economy/state/CurrencyStateModel.h"
#include "economy/state/InventoryStateModel.h"
#include "economy/state/PurchaseStateModel.h"
#include "platform/engine/Debug.h"
#include "server/sync/SyncPayloads.h"

namespace Zintar::testing {
namespace {

using nlohmann::json;
using zintar::testing::ModelTest;

// Sends replies through the whole download path, from JSON text over ReadDownloadReply and
// ApplyDownload to the signal that makes the models reload. The tests first store good rows
// through the models, mark them as updated and keep their raw text. They then apply replies with
// wrong-typed fields and expect the same text in the table and the same answers from reloaded
// models.
class DownloadedRowsTest : public ModelTest {
protected:
    // Returns whether the reply as a whole was applied. A refused row does not make it false, so
    // callers must look at the stored text or the log to see a refusal.
    bool Apply(const json& reply) {
        auto read = ReadDownloadReply(reply.dump());
        if (auto* reason = std::get_if<std::string>(&read)) {
            ADD_FAILURE() << *reason;
            return false;
        }
        AppliedNames names;
        std::string reason;
        const bool applied = ApplyDownload(*db, std::get<DownloadReply>(read), names, reason);
        EXPECT_TRUE(applied) << reason;
        // Models listening on this signal reload by name, so a test sees a newly written row
        // without calling Load.
        if (applied && !names.states.empty()) statesSignal->Dispatch(names.states);
        return applied;
    }
    // Returns the raw text, so a comparison also notices a row rewritten with the same meaning but
    // different text.
    static std::string Stored(const std::string& state) {
        return Scalar(Local(), "SELECT state_data FROM state WHERE state_id = ?", {state});
    }
    // The rows count as the server's, so nothing but the check keeps them.
    static void MarkAllUpdated() { Sql(Local(), "UPDATE state SET state_sync = 0"); }
};

TEST_F(DownloadedRowsTest, AWrongTypedStateIsRefusedAndTheStoredRowStaysReadable) {
    CurrencyStateModel currency(db, statesSignal);
    currency.Init();
    PurchaseStateModel purchases(db, statesSignal);
    purchases.Init();
    ASSERT_TRUE(currency.IncreaseCurrency(Currency::HARD, 500));
    ASSERT_TRUE(purchases.RecordGranted("T1"));
    // This has to follow the two changes above, since saving marks a row as outdated again.
    MarkAllUpdated();
    const std::string currencyRow = Stored("currencyState");
    const std::string purchaseRow = Stored("purchaseState");

    // The replies are valid JSON with the fault at different depths: a string in place of the
    // list, a wrong value or type inside an entry, and numbers where transaction names belong. A
    // check that looked no further than the outer shape would let the deeper ones through.
    const json bad[] = {
        {{"currencyState", {{"coins", "many"}, {"currencies", "lots"}}}},
        {{"currencyState", {{"currencies", {{{"type", 0}, {"key", "HARD"}, {"value", "lots"}}}}}}},
        {{"currencyState", {{"currencies", {{{"type", "currency"}, {"key", "HARD"}, {"value", 1}}}}}}},
        {{"purchaseState", {{"grantedTransactions", "lots"}}}},
        {{"purchaseState", {{"grantedTransactions", {1, 2}}}}},
    };
    for (const json& playerData : bad) {
        SCOPED_TRACE(playerData.dump());
        engine::LogCapture log;
        ASSERT_TRUE(Apply({{"lastStateUpdate", "S"}, {"playerData", playerData}}));
        EXPECT_TRUE(log.Contains(engine::LogChannel::Error, "does not read"));
        EXPECT_EQ(Stored("currencyState"), currencyRow);
        EXPECT_EQ(Stored("purchaseState"), purchaseRow);
        // The models, reloaded, still read their rows.
        currency.Load();
        purchases.Load();
        // Without the reload the model would answer 500 from memory even if its row had been
        // overwritten.
        EXPECT_EQ(currency.GetCurrencyAmount(Currency::HARD), 500);
        EXPECT_TRUE(purchases.IsGranted("T1"));
    }

    // A good row of the same reply is taken; the refused one is not.
    ASSERT_TRUE(Apply({{"playerData",
                        {{"currencyState", {{"currencies", {{{"type", 0}, {"key", "HARD"}, {"value", 700}}}}}},
                         {"purchaseState", {{"grantedTransactions", "lots"}}}}}}));
    // Load is not called here, so 700 also shows that the dispatch in Apply reached the model.
    EXPECT_EQ(currency.GetCurrencyAmount(Currency::HARD), 700);
    EXPECT_TRUE(purchases.IsGranted("T1"));
}

TEST_F(DownloadedRowsTest, AWrongTypedInventoryIsRefusedAndTheItemsStayOwned) {
    // Each model takes the one before it, so they are built and initialised in this order:
    // purchases catalogue, item catalogue, inventory.
    auto iap = std::make_shared<IAPConfigModel>(db, configsSignal);
    iap->Init();
    auto items = std::make_shared<ItemConfigModel>(db, configsSignal, iap);
    items->Init();
    InventoryStateModel inventory(db, statesSignal, items);
    inventory.Init();
    ASSERT_FALSE(items->GetAllItems().empty()) << "the shipped catalogue";
    // The id comes from the shipped catalogue, so the test does not depend on a particular item
    // being in it.
    const std::string id = items->GetAllItems().front()->id;
    ASSERT_TRUE(inventory.IncreaseQuantity(id, 2));
    MarkAllUpdated();
    const std::string row = Stored("inventoryState");
    // One state has a string in place of the list, the other a well-formed entry whose quantity is
    // a word. Both must leave the stored quantity of 2 alone.
    for (const json& state : {json{{"items", "x"}}, json{{"items", {{{"itemConfigId", id}, {"quantity", "two"}}}}}}) {
        SCOPED_TRACE(state.dump());
        ASSERT_TRUE(Apply({{"playerData", {{"inventoryState", state}}}}));
        EXPECT_EQ(Stored("inventoryState"), row);
        inventory.Load();
        EXPECT_EQ(inventory.GetQuantity(id), 2);
    }
}

}  // namespace
}  // namespace Zintar::testing
