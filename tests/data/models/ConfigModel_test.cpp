/*
 * Checks the generic config model with a minimal record type over the item_config table. Tests
 * write rows through SaveConfig or raw SQL, then Model() builds and initialises a model that loads
 * them into its cache. Rows added after that stay invisible until configsSignal dispatches the
 * table's name, so the order of AddRows, Model() and Dispatch decides what each test sees.
 * LogCapture is created right before the step whose output is examined.
 */
#include "data/models/ConfigModel.h"

#include "CaseName.h"
#include "ModelFixture.h"
#include "platform/engine/Debug.h"

namespace {

using zintar::testing::ModelTest;

struct ItemRecord : Zintar::ConfigData<ItemRecord> {
    std::string id;
    int price = 0;
    std::vector<std::string> tags;

    // Needed besides the other constructor: the JSON macro below default-constructs a record and
    // takes missing keys from it, so a row without tags still parses with an empty list.
    ItemRecord() = default;
    ItemRecord(std::string id, int price) : id(std::move(id)), price(price) {}
    std::string GetTableName() const override { return "item_config"; }
    std::string GetId() const override { return id; }
    bool IsBlob() const override { return false; }
    std::string ToLogString() const override { return "Item " + id; }
    NLOHMANN_DEFINE_TYPE_INTRUSIVE_WITH_DEFAULT(ItemRecord, id, price, tags)
};

// The class name is part of the expected log and assertion texts, so renaming it breaks those
// tests.
class ItemConfigModel final : public Zintar::ConfigModel<ItemRecord> {
public:
    using ConfigModel::ConfigModel;
};

class ConfigModelTest : public ModelTest {
protected:
    void SetUp() override {
        ModelTest::SetUp();
        // The shipped database carries catalogue rows; these tests count their own.
        Sql(Local(), "DELETE FROM item_config");
    }
    // Ids and prices follow the index: AddRows(1, 1) adds just i1 with price 1, leaving an earlier
    // i0 alone.
    void AddRows(int count, int from = 0) {
        for (int i = from; i < from + count; ++i) {
            ItemRecord row("i" + std::to_string(i), i);
            ASSERT_TRUE(db->SaveConfig("item_config", row.id, Zintar::RecordText(row)));
        }
    }
    std::unique_ptr<ItemConfigModel> Model() {
        auto model = std::make_unique<ItemConfigModel>(db, configsSignal);
        model->Init();
        return model;
    }
};

TEST_F(ConfigModelTest, LoadsTheTableInOrderAndHandsOutCopies) {
    AddRows(3);
    auto model = Model();
    auto all = model->GetAllConfigs();
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[2].id, "i2");
    // Changes both the list and a single record; the reads below must still show price 0 and no
    // tags, which proves the cache was not touched.
    all[0].price = 99;
    all[0].tags.push_back("changed");
    auto one = model->GetConfig("i0");
    one.tags.push_back("changed");
    EXPECT_EQ(model->GetConfig("i0").price, 0);
    EXPECT_TRUE(model->GetConfig("i0").tags.empty());
    EXPECT_EQ(model->GetAllConfigs()[0].price, 0);
    EXPECT_EQ(model->GetTableName(), "item_config");
}

TEST_F(ConfigModelTest, FirstRowOfAnIdWinsAndAnUnknownIdFailsLoudly) {
    db->SaveConfig("item_config", "a", R"({"id":"a","price":1})");
    // A second row for id a with price 2; the lookup must still give price 1.
    Sql(Local(), "INSERT INTO item_config VALUES ('a', '{\"id\":\"a\",\"price\":2}')");
    auto model = Model();
    EXPECT_EQ(model->GetConfig("a").price, 1);
    engine::LogCapture log;
    try {
        // Ids are case-sensitive, so "A" is unknown although "a" is loaded.
        model->GetConfig("A");
        FAIL() << "no assertion failure";
    } catch (const Zintar::AssertionFailedException& e) {
        EXPECT_STREQ(e.what(), "ItemConfigModel.GetConfig(id) - Request for config data with illegal id: A");
    }
    EXPECT_TRUE(log.Contains(engine::LogChannel::Error,
                             "ItemConfigModel.GetConfig(id) - Request for config data with illegal id: A"));
}

struct LogCase {
    int rows;
    bool closingLine;
};

class ConfigModelLog : public ConfigModelTest, public ::testing::WithParamInterface<LogCase> {};

TEST_P(ConfigModelLog, LoadLogShowsAtMostTwentyFiveRows) {
    AddRows(GetParam().rows);
    engine::LogCapture log;
    auto model = Model();
    const auto text = "LOAD CONFIG (ItemConfigModel) got " + std::to_string(GetParam().rows) + " configs:";
    // Fatal on purpose: without exactly one such entry, the search below would have no definite
    // line to examine.
    ASSERT_EQ(log.Count(text), 1u);
    std::string line;
    for (const auto& entry : log.Entries())
        if (entry.text.find(text) != std::string::npos) line = entry.text;
    std::size_t shown = 0;
    // Each shown row starts on a new line with the "Item " prefix from ToLogString, so counting
    // that pair counts rows and skips the header.
    for (std::size_t at = line.find("\nItem "); at != std::string::npos; at = line.find("\nItem ", at + 1)) ++shown;
    EXPECT_EQ(shown, std::min<std::size_t>(25, GetParam().rows));
    EXPECT_EQ(line.find("\n.... (Reached maximum items to display. Displayed 25 items out of " +
                        std::to_string(GetParam().rows) + ")") != std::string::npos,
              GetParam().closingLine);
}

// Covers the edges of the limit: 25 rows fit exactly and need no closing line, while 30 rows show
// 25 and end with "out of 30".
INSTANTIATE_TEST_SUITE_P(Rows, ConfigModelLog, ::testing::Values(LogCase{0, false}, LogCase{25, false}, LogCase{30, true}),
    [](const auto& info) { return "Rows" + std::to_string(info.param.rows); });

TEST_F(ConfigModelTest, ReloadsOnceWhenTheSyncNamesItsTable) {
    AddRows(1);
    auto model = Model();
    // The row i1 is now in the database, but the first dispatch names other tables, so the cache
    // must stay at one record.
    AddRows(1, 1);
    configsSignal->Dispatch({"text_config", "general_parameter_config"});
    EXPECT_EQ(model->GetAllConfigs().size(), 1u);
    engine::LogCapture log;
    // The table is named twice, yet only one load may be logged; the capture starts after the
    // initial load, so that one is not counted.
    configsSignal->Dispatch({"item_config", "text_config", "item_config"});
    EXPECT_EQ(model->GetAllConfigs().size(), 2u);
    EXPECT_EQ(log.Count("LOAD CONFIG (ItemConfigModel)"), 1u);
}

TEST_F(ConfigModelTest, UnreadableTableGivesAnEmptyCache) {
    // One unparsable row empties the whole cache, not just its own entry: i0 is valid but cannot
    // be found afterwards.
    Sql(Local(), "INSERT INTO item_config VALUES ('bad', 'not json')");
    AddRows(2);
    auto model = Model();
    EXPECT_TRUE(model->GetAllConfigs().empty());
    EXPECT_THROW(model->GetConfig("i0"), Zintar::AssertionFailedException);
}

TEST_F(ConfigModelTest, DestroyedModelStopsListening) {
    auto model = Model();
    EXPECT_EQ(configsSignal->ListenerCount(), 1u);
    model.reset();
    EXPECT_EQ(configsSignal->ListenerCount(), 0u);
    // Dispatching after the model is gone must not call into the destroyed object.
    configsSignal->Dispatch({"item_config"});
}

TEST_F(ConfigModelTest, InitWithoutItsDependenciesFailsLoudly) {
    // Default-constructed, so it has neither database nor signal. Further down, a second Init on a
    // model that is already initialised must throw as well.
    ItemConfigModel model;
    EXPECT_THROW(model.Init(), Zintar::AssertionFailedException);
    auto ready = Model();
    EXPECT_THROW(ready->Init(), Zintar::AssertionFailedException);
}

TEST_F(ConfigModelTest, TypeErasedRowsAreCopiesToo) {
    AddRows(2);
    auto model = Model();
    // These rows are reached through the base interface, so id, JSON and clone must work without
    // knowing ItemRecord.
    auto rows = model->GetAllConfigData();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[1]->GetId(), "i1");
    EXPECT_EQ(rows[1]->ToJson().at("price"), 1);
    auto clone = rows[1]->Clone();
    EXPECT_EQ(clone->GetTableName(), "item_config");
}

}  // namespace
