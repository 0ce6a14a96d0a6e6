/*
 * Follows config rows from their models to an upload service that only notes what it is handed. A
 * view component is put on a scene object and given its service and models as plain properties,
 * and it sends the rows when the engine ticks for the first time. The models are fixed lists of
 * rows, apart from one real parameter model loaded from the database. Each note holds table, id
 * and frame, which is enough to check order, number and timing.
 */
#include "data/models/UploadConfig.h"

#include "ModelFixture.h"
#include "data/models/GeneralParameterConfigModel.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"

namespace {

using zintar::testing::ModelTest;

struct Sent {
    std::string table;
    std::string id;
    std::int64_t frame;
};

// Takes both pointers by value because a coroutine keeps its parameters in its own frame: the list
// and the row then live as long as the routine does. References could dangle once the caller has
// returned.
engine::Routine RecordUpload(std::shared_ptr<std::vector<Sent>> sent, std::shared_ptr<const Zintar::IConfigData> row) {
    sent->push_back({row->GetTableName(), row->GetId(), engine::Engine::Instance().frame()});
    co_return;
}

class RecordingUploader final : public Zintar::IConfigUploadService {
public:
    engine::Routine UploadConfig(std::shared_ptr<const Zintar::IConfigData> data) override {
        return RecordUpload(sent, std::move(data));
    }
    // Each routine gets its own share of this list, so one that outlives the uploader still writes
    // to a live vector.
    std::shared_ptr<std::vector<Sent>> sent = std::make_shared<std::vector<Sent>>();
};

// Stands for a model of one table, with fixed rows.
class FixedModel final : public Zintar::IConfigModel {
public:
    FixedModel(std::string table, std::vector<std::string> ids) : table_(std::move(table)), ids_(std::move(ids)) {}
    std::string GetTableName() const override { return table_; }
    // Builds new rows on each call. They are parameter records whatever table the model names, so
    // the tests tell them apart by id.
    std::vector<std::shared_ptr<const Zintar::IConfigData>> GetAllConfigData() const override {
        std::vector<std::shared_ptr<const Zintar::IConfigData>> rows;
        for (const auto& id : ids_) rows.push_back(std::make_shared<Zintar::GeneralParameterConfigData>(id, table_, ""));
        return rows;
    }

private:
    std::string table_;
    std::vector<std::string> ids_;
};

class UploadConfigTest : public ModelTest {
protected:
    void SetUp() override {
        ModelTest::SetUp();
        engine::Engine::ResetForTests();
    }
    // Resets the engine while the database is still up, the reverse of SetUp, because the views in
    // these tests hold the database and models built on it.
    void TearDown() override {
        engine::Engine::ResetForTests();
        ModelTest::TearDown();
    }
    std::shared_ptr<RecordingUploader> uploader = std::make_shared<RecordingUploader>();
};

TEST_F(UploadConfigTest, EveryRowOfEveryTableIsSentOnceInOrderInTheStartFrame) {
    // Only the test's own parameters, not the shipped ones.
    Sql(Local(), "DELETE FROM general_parameter_config");
    ASSERT_TRUE(db->SaveConfig("general_parameter_config", "p1", R"({"id":"p1","type":"int","value":"1"})"));
    ASSERT_TRUE(db->SaveConfig("general_parameter_config", "p2", R"({"id":"p2","type":"int","value":"2"})"));
    auto parameters = std::make_shared<Zintar::GeneralParameterConfigModel>(db, configsSignal);
    parameters->Init();

    auto* object = engine::SceneObject::Create("Upload");
    auto* view = object->AddComponent<Zintar::MogwinUploadConfig>();
    view->modelSyncService = uploader;
    view->gameDB = db;
    // Each property gets a model whose one row names the property, so the order shows.
    for (const auto& [name, slot] : view->UploadOrder())
        *slot = std::make_shared<FixedModel>(name, std::vector<std::string>{name});
    // Replaces two of the models set by the loop. The real parameter model sends p1 and p2 in its
    // place in the order, and the reward item model has no rows, so its name is absent from the
    // expected ids.
    view->generalParametersConfigModel = parameters;
    view->rewardItemConfigModel = std::make_shared<FixedModel>("reward_item_config", std::vector<std::string>{});

    EXPECT_TRUE(uploader->sent->empty());
    engine::Engine::Instance().Tick(0.02f);
    // A reference to the live list, not a copy: the size check after the second tick would see any
    // row sent late.
    const auto& sent = *uploader->sent;
    std::vector<std::string> ids;
    for (const auto& s : sent) ids.push_back(s.id);
    EXPECT_EQ(ids, (std::vector<std::string>{
                       "textConfigModel", "p1", "p2", "itemConfigModel", "iapConfigModel", "rankConfigModel",
                       "achievementsConfigModel", "leaderboardConfigModel", "levelConfigModel", "categoryConfigModel",
                       "mapConfigModel", "watcherConfigModel", "watcherBeamConfigModel", "visualStyleConfigModel",
                       "powerupConfigModel", "patronConfigModel", "outfitConfigModel", "layoutConfigModel",
                       "collectibleConfigModel", "eventConfigModel", "itemGroupConfigModel", "rewardConfigModel"}));
    // The same frame for all rows shows that the upload is not spread over several ticks.
    for (const auto& s : sent) EXPECT_EQ(s.frame, sent.front().frame);
    EXPECT_EQ(sent[1].table, "general_parameter_config");

    engine::Engine::Instance().Tick(0.02f);
    EXPECT_EQ(sent.size(), ids.size());  // once, at the start only
}

TEST_F(UploadConfigTest, MissingModelsAreReportedAndTheRestStillGoes) {
    auto* view = engine::SceneObject::Create("Upload")->AddComponent<Zintar::MogwinUploadConfig>();
    view->modelSyncService = uploader;
    view->itemConfigModel = std::make_shared<FixedModel>("item_config", std::vector<std::string>{"sword"});
    engine::LogCapture log;
    engine::Engine::Instance().Tick(0.02f);
    ASSERT_EQ(uploader->sent->size(), 1u);
    EXPECT_EQ(uploader->sent->at(0).id, "sword");
    EXPECT_TRUE(log.Contains(engine::LogChannel::Error, "MogwinUploadConfig: textConfigModel is not set"));
    // One error for each model left unset. There are 22 model properties: the 22 ids expected in
    // the test above come from 21 models, as the parameters give two, and the empty reward item
    // model is the last. With one set, 21 remain, so a new property changes this number.
    EXPECT_EQ(log.Lines(engine::LogChannel::Error).size(), 21u);
}

// Uses the same service and model as the test before, so the empty list is down to the base view
// itself and not to missing setup.
TEST_F(UploadConfigTest, TheFrameworksViewUploadsNothing) {
    auto* view = engine::SceneObject::Create("Upload")->AddComponent<Zintar::UploadConfig>();
    view->modelSyncService = uploader;
    view->itemConfigModel = std::make_shared<FixedModel>("item_config", std::vector<std::string>{"sword"});
    engine::Engine::Instance().Tick(0.02f);
    EXPECT_TRUE(uploader->sent->empty());
}

}  // namespace
