/*
 * Checks how a text model finds the text for a key: among the rows of text_config, in the language
 * its settings object reports at the time of the call. The fixture inserts its rows before Init
 * loads them, and tests change the language on the shared settings object without building a new
 * model. Rows added later need a dispatch on the configs signal. The closing tests cover the
 * record's own text and JSON forms and a model built without settings.
 */
#include "data/texts/TextConfigModel.h"

#include <gtest/gtest.h>

#include "../models/ModelFixture.h"
#include "platform/engine/Debug.h"

namespace {

using Zintar::TextConfigData;
using Zintar::TextConfigModel;
using zintar::testing::ModelTest;

struct FixedLanguage final : Zintar::ILanguageSource {
    // Open for tests to change while the model keeps using the same object, so GetText has to ask
    // for the language anew on each call.
    std::string language;
    std::string Language() const override { return language; }
};

class TextConfigModelTest : public ModelTest {
protected:
    void SetUp() override {
        ModelTest::SetUp();
        // t1 and t3 share key and language, so only the row order decides between them. t4 has no
        // English counterpart, and t5 belongs to no language.
        Insert({{"t1", "play", "Play", "en"},
                {"t2", "play", "Spielen", "de"},
                {"t3", "play", "Second English", "en"},
                {"t4", "quit", "Beenden", "de"},
                {"t5", "nolang", "No language", ""}});
        model = std::make_unique<TextConfigModel>(db, configsSignal, settings);
        model->Init();
    }
    void Insert(const std::vector<TextConfigData>& rows) {
        for (const auto& row : rows)
            Sql(Local(), "INSERT INTO text_config VALUES ('" + row.id + "', '" + Zintar::RecordText(row) + "')");
    }
    std::shared_ptr<FixedLanguage> settings = std::make_shared<FixedLanguage>();
    std::unique_ptr<TextConfigModel> model;
};

TEST_F(TextConfigModelTest, AnswersTheFirstRowOfTheKeyInThePlayersLanguage) {
    struct Case {
        std::string language, key, expected;
    };
    const std::vector<Case> cases = {
        {"en", "play", "Play"},           // first of two English rows
        {"de", "play", "Spielen"},        //
        {"de", "quit", "Beenden"},        //
        {"", "nolang", "No language"},    // a player without a language reads the rows without one
        {"en", "nolang", "nolang"},       // no English row: the key itself
        {"fr", "play", "play"},           // a language without texts
        {"en", "PLAY", "PLAY"},           // keys match exactly
    };
    for (const auto& c : cases) {
        settings->language = c.language;
        EXPECT_EQ(model->GetText(c.key), c.expected) << c.language << "/" << c.key;
    }
}

TEST_F(TextConfigModelTest, AMissingTextIsWarnedAbout) {
    settings->language = "en";
    engine::LogCapture log;
    EXPECT_EQ(model->GetText("play"), "Play");
    // Checked before the miss below, so that a warning given for a text that was found cannot hide
    // behind the expected one.
    EXPECT_TRUE(log.Lines(engine::LogChannel::Warning).empty());
    EXPECT_EQ(model->GetText("quit"), "quit");
    EXPECT_TRUE(log.Contains(engine::LogChannel::Warning, "no text for key \"quit\" in language \"en\""));
}

// The table not named leaves t6 unseen, and the key comes back instead. Only the capital tells the
// two results apart: "help" is the key, "Help" the stored text.
TEST_F(TextConfigModelTest, ReloadsOnlyWhenTheSyncNamesItsTable) {
    settings->language = "en";
    Insert({{"t6", "help", "Help", "en"}});
    configsSignal->Dispatch({"general_parameter_config"});
    EXPECT_EQ(model->GetText("help"), "help");
    configsSignal->Dispatch({"text_config"});
    EXPECT_EQ(model->GetText("help"), "Help");
}

TEST(TextConfigData, RecordFormsAndRowMapping) {
    const TextConfigData data{"id1", "k", "v", "en"};
    EXPECT_EQ(data.GetTableName(), "text_config");
    EXPECT_EQ(data.GetId(), "id1");
    EXPECT_FALSE(data.IsBlob());
    EXPECT_EQ(data.ToLogString(), "TextConfigData: Id:id1, Key: k, Value: v, Lang:en");
    const auto copy = data.Clone();
    // The log text shows all four fields, so equal texts mean the clone carries each of them.
    EXPECT_EQ(copy->ToLogString(), data.ToLogString());
    EXPECT_EQ(data.ToJson(), (nlohmann::json{{"id", "id1"}, {"key", "k"}, {"value", "v"}, {"lang", "en"}}));
    // A key missing from the row keeps its default.
    const auto partial = nlohmann::json{{"id", "x"}, {"key", "k"}}.get<TextConfigData>();
    EXPECT_EQ(partial.value, "");
    EXPECT_EQ(partial.lang, "");
}

// A model without a language source throws. Giving back the key, as for a missing text, would make
// a wiring mistake look like a gap in the texts.
TEST(TextConfigModelWiring, GetTextWithoutSettingsFailsLoudly) {
    TextConfigModel model;
    EXPECT_ANY_THROW(model.GetText("play"));
}

}  // namespace
