/*
 * Drives StateModel with one wallet record, kept as JSON in the state table's row currencyState.
 * The test model edits the record in memory and calls Save, GetState hands out copies, and a
 * dispatch on the states signal that names the row makes the model reload and then run its hook.
 * The row's sync mark is followed alongside its text: a save makes it outdated, collecting a batch
 * makes it in progress, and incoming data makes it updated. Further tests start from an empty, a
 * missing and an unreadable row.
 */
#include "data/models/StateModel.h"

#include "ModelFixture.h"
#include "platform/engine/BuildInfo.h"
#include "platform/engine/Debug.h"

namespace {

using Zintar::SyncStatus;
using zintar::testing::ModelTest;

// JSON that leaves out a field still loads, with that field at its default:
// {"balances":{"SOFT":42}} gives an empty history and version 1.
struct WalletData : Zintar::StateData<WalletData> {
    std::map<std::string, int> balances;
    std::vector<std::string> history;
    int version = 1;

    std::string GetStateName() const override { return "currencyState"; }
    std::string ToLogString() const override {
        ++logTexts;
        return "Wallet with " + std::to_string(balances.size()) + " balances";
    }
    // Counts how often the log text is built. Being static, it can be raised from the const
    // method, and it carries over from one test to the next, so a test must set it to 0 before
    // counting.
    static inline int logTexts = 0;
    NLOHMANN_DEFINE_TYPE_INTRUSIVE_WITH_DEFAULT(WalletData, balances, history, version)
};

class WalletModel final : public Zintar::StateModel<WalletData> {
public:
    using StateModel::StateModel;
    // Without a loaded record nothing is changed and the answer is false. An unknown key starts at
    // 0 through operator[], so adding 3 to SOFT twice gives 6, while history gains an entry on
    // both calls.
    bool Add(const std::string& key, int amount) {
        if (!data_) return false;
        data_->balances[key] += amount;
        data_->history.push_back(key);
        return Save();
    }
    void PerformAfterSync() override { ++afterSync; }
    int afterSync = 0;
};

class StateModelTest : public ModelTest {
protected:
    std::unique_ptr<WalletModel> Model() {
        auto model = std::make_unique<WalletModel>(db, statesSignal);
        model->Init();
        return model;
    }
    // Reads the row's raw text past the model, which lets a test tell what was stored from what is
    // held in memory.
    std::string StoredData() { return Scalar(Local(), "SELECT state_data FROM state WHERE state_id = 'currencyState'"); }
};

TEST_F(StateModelTest, EmptyRowLoadsAsDefaultsAndInitLogsTheModel) {
    engine::LogCapture log;
    auto model = Model();
    auto state = model->GetState();
    ASSERT_TRUE(state);
    EXPECT_TRUE(state->balances.empty());
    EXPECT_EQ(state->version, 1);
    EXPECT_TRUE(log.Contains("WalletModel: Name is WalletModel"));
    EXPECT_TRUE(log.Contains("LOAD STATE (WalletModel) Wallet with 0 balances"));
}

TEST_F(StateModelTest, ALoadTheEngineLogDropsDoesNotBuildTheRecordsText) {
    engine::LogCapture log;
    auto inner = engine::Debug::GetSink();
    // The filter wraps the capture's own sink, so messages it drops never reach the log. The count
    // must stay 0 over two loads, one in Init and one in OnStateSync; building the text before
    // asking whether it will be kept would show up here.
    engine::Debug::SetSink(std::make_shared<engine::ReleaseConsoleFilter>(inner));
    WalletData::logTexts = 0;
    auto model = Model();
    model->OnStateSync({"currencyState"});
    // Takes the filter out again. The sink is shared by the whole process, and the last load below
    // needs its plain messages to arrive.
    engine::Debug::SetSink(inner);
    EXPECT_EQ(WalletData::logTexts, 0);
    EXPECT_TRUE(log.Entries().empty());
    // Kept again once plain messages are.
    model->OnStateSync({"currencyState"});
    EXPECT_EQ(WalletData::logTexts, 1);
    EXPECT_TRUE(log.Contains("LOAD STATE (WalletModel) Wallet with 0 balances"));
}

TEST_F(StateModelTest, SaveWritesTheWholeRowAndMarksItOutdated) {
    // Clears the mark first, so the outdated status checked below can only come from the saves.
    Sql(Local(), "UPDATE state SET state_sync = 0 WHERE state_id = 'currencyState'");
    auto model = Model();
    ASSERT_TRUE(model->Add("SOFT", 5));
    ASSERT_TRUE(model->Add("HARD", 1));
    EXPECT_EQ(StateSync("currencyState"), static_cast<int>(SyncStatus::Outdated));
    // Comparing parsed JSON ignores spacing and the order of object keys, but arrays keep theirs:
    // history must read SOFT, HARD, in the order of the calls.
    EXPECT_EQ(nlohmann::json::parse(StoredData()),
              nlohmann::json::parse(R"({"balances":{"HARD":1,"SOFT":5},"history":["SOFT","HARD"],"version":1})"));
    // A restart on the same file sees the same record.
    model.reset();
    // The model built on the old database is already gone, and the database is shut down before a
    // second one opens the same file.
    db->Terminate();
    db = std::shared_ptr<Zintar::GameDB>(Start());
    EXPECT_EQ(Model()->GetState()->balances.at("SOFT"), 5);
}

TEST_F(StateModelTest, CopiesFromGetStateChangeNothing) {
    auto model = Model();
    model->Add("SOFT", 1);
    const std::string stored = StoredData();
    auto copy = model->GetState();
    copy->balances["SOFT"] = 1000;
    copy->history.clear();
    EXPECT_EQ(model->GetState()->balances.at("SOFT"), 1);
    EXPECT_EQ(model->GetState()->history.size(), 1u);
    EXPECT_EQ(StoredData(), stored);
}

// Collecting the batch marks the row in progress, and the save in between marks it outdated again.
// The closing SetSyncStatus turns only in-progress rows into updated ones, so it passes this row
// by; otherwise the second SOFT would never be uploaded. The next batch carries the newer text,
// with SOFT at 2.
TEST_F(StateModelTest, SaveDuringAnUploadGoesIntoTheNextOne) {
    auto model = Model();
    model->Add("SOFT", 1);
    auto batch = db->GetOutdatedData();
    ASSERT_EQ(batch.playerData.count("currencyState"), 1u);
    EXPECT_EQ(StateSync("currencyState"), static_cast<int>(SyncStatus::InProgress));
    model->Add("SOFT", 1);
    db->SetSyncStatus(SyncStatus::InProgress, SyncStatus::Updated);
    EXPECT_EQ(StateSync("currencyState"), static_cast<int>(SyncStatus::Outdated));
    EXPECT_EQ(db->GetOutdatedData().playerData.at("currencyState"), StoredData());
}

// SyncState writes the row but leaves the model alone until a dispatch names currencyState. Named
// twice among other states, it still runs the hook once. The row is still marked updated
// afterwards, so the reload does not count as a local change to upload.
TEST_F(StateModelTest, ReloadsAndRunsItsHookOnlyWhenTheSyncNamesItsState) {
    auto model = Model();
    ASSERT_TRUE(db->SyncState("currencyState", R"({"balances":{"SOFT":42}})"));
    statesSignal->Dispatch({"mapState", "progressState"});
    EXPECT_EQ(model->afterSync, 0);
    EXPECT_TRUE(model->GetState()->balances.empty());
    statesSignal->Dispatch({"currencyState", "mapState", "currencyState"});
    EXPECT_EQ(model->afterSync, 1);
    EXPECT_EQ(model->GetState()->balances.at("SOFT"), 42);
    EXPECT_EQ(StateSync("currencyState"), static_cast<int>(SyncStatus::Updated));
}

// A missing row is logged as an error, yet the model holds a default record and stays usable. The
// first Add has to insert and the second to update, which leaves one row with 3 + 3 = 6.
TEST_F(StateModelTest, MissingRowHoldsDefaultsAndTheNextSaveInsertsIt) {
    Sql(Local(), "DELETE FROM state WHERE state_id = 'currencyState'");
    engine::LogCapture log;
    auto model = Model();
    EXPECT_TRUE(log.Contains(engine::LogChannel::Error, "state row \"currencyState\" is missing"));
    ASSERT_TRUE(model->GetState());
    EXPECT_TRUE(model->Add("SOFT", 3));
    EXPECT_EQ(StateSync("currencyState"), static_cast<int>(SyncStatus::Outdated));
    EXPECT_TRUE(model->Add("SOFT", 3));
    EXPECT_EQ(Scalar(Local(), "SELECT COUNT(*) FROM state WHERE state_id = 'currencyState'"), "1");
    EXPECT_EQ(nlohmann::json::parse(StoredData()).at("balances").at("SOFT"), 6);
}

// An array cannot be read into the balances map, so the model ends up with no record instead of a
// default one. Save then refuses, which keeps the unreadable text in the row rather than replacing
// it with an empty wallet.
TEST_F(StateModelTest, UnreadableRowLeavesTheModelWithoutARecordAndTheRowUntouched) {
    Sql(Local(), "UPDATE state SET state_data = '{\"balances\":[1,2]}' WHERE state_id = 'currencyState'");
    engine::LogCapture log;
    auto model = Model();
    EXPECT_TRUE(log.Contains("WalletModel: Loaded empty data for : WalletModel"));
    EXPECT_FALSE(model->GetState());
    EXPECT_FALSE(model->Add("SOFT", 1));
    EXPECT_FALSE(model->Save());
    EXPECT_EQ(StoredData(), "{\"balances\":[1,2]}");
}

}  // namespace
