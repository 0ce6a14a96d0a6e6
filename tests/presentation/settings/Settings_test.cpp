// The settings row over a real game database, and the toggle and settings
// buttons joined to a context, pressed and read back.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "../../data/models/ModelFixture.h"
#include "../sound/SoundTestSupport.h"
#include "kernel/ioc/FrameworkSignals.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Image.h"
#include "platform/engine/PlayerPrefs.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Text.h"
#include "platform/ioc/Context.h"
#include "presentation/settings/MusicToggleButtonView.h"
#include "presentation/settings/OpenSettingsButtonView.h"
#include "presentation/settings/SettingsStateModel.h"
#include "presentation/settings/SoundToggleButtonView.h"
#include "presentation/settings/VibrationToggleButtonView.h"
#include "presentation/sound/CustomSoundMapping.h"

namespace Zintar::testing {
namespace {

// Runs the settings model on a real database: a setter changes the state in memory, writes all of
// it as JSON into one row of the state table and marks the row for the sync. Tests check the
// result through the getters, by reading the row with SQL, or with a second model over the
// reopened file. A model has to be initialised before it is used.
class SettingsModelTest : public ::zintar::testing::ModelTest {
protected:
    std::unique_ptr<SettingsStateModel> Model() {
        auto model = std::make_unique<SettingsStateModel>(db, statesSignal);
        model->Init();
        return model;
    }
    // Parsed instead of compared as text, so key order and spacing do not matter.
    nlohmann::json Stored() {
        return nlohmann::json::parse(Scalar(Local(), "SELECT state_data FROM state WHERE state_id = 'settingsState'"));
    }
};

TEST_F(SettingsModelTest, AFreshPlayerHasEverythingOnAdsShownNoLanguageAndNoProperties) {
    auto model = Model();
    EXPECT_TRUE(model->SoundOn());
    EXPECT_TRUE(model->MusicOn());
    EXPECT_TRUE(model->VibrationOn());
    EXPECT_TRUE(model->ShowingAds());
    // A language never chosen reads as an empty string, while the state itself holds no value at
    // all.
    EXPECT_EQ(model->Language(), "");
    EXPECT_FALSE(model->GetState()->language.has_value());
    EXPECT_TRUE(model->GetState()->properties.empty());
}

TEST_F(SettingsModelTest, EverySetterSavesTheWholeRowAndMarksItForTheSync) {
    // Puts a known value in the sync column before the model reads the row, so the later check
    // shows what the setters left there.
    Sql(Local(), "UPDATE state SET state_sync = 0 WHERE state_id = 'settingsState'");
    auto model = Model();
    engine::LogCapture log;
    // The return value tells whether the save worked, not the new setting: this call returns true
    // and leaves sound at false.
    EXPECT_TRUE(model->ToggleSound());
    EXPECT_TRUE(model->ToggleMusic());
    EXPECT_TRUE(model->ToogleVibration());
    EXPECT_TRUE(model->SetNoAds(true));
    EXPECT_TRUE(model->SetLanguage("de"));
    EXPECT_TRUE(model->SetPromotionEligibility(true));
    EXPECT_TRUE(log.Contains("SettingsStateModel: SettingsStataModel.SetNoAds : settings noAds to:True"));
    EXPECT_EQ(StateSync("settingsState"), static_cast<int>(SyncStatus::Outdated));
    EXPECT_EQ(Stored(), nlohmann::json::parse(R"({"sound": false, "music": false, "vibration": false, "noAds": true,
        "language": "de", "properties": [{"id": "eligibleForPromotion", "type": 0, "value": "true"}]})"));

    // A restart on the same file reads the same settings.
    model.reset();
    // The model is gone before its database is closed, and the new model is built only once the
    // file is open again.
    db->Terminate();
    db = std::shared_ptr<GameDB>(Start());
    auto again = Model();
    EXPECT_FALSE(again->SoundOn());
    EXPECT_FALSE(again->MusicOn());
    EXPECT_FALSE(again->VibrationOn());
    EXPECT_FALSE(again->ShowingAds());
    EXPECT_EQ(again->Language(), "de");
    EXPECT_TRUE(again->EligibleForPromotion());
    // Setting an existing property replaces its value; the list still has one entry, not two.
    EXPECT_TRUE(again->SetPromotionEligibility(false));
    EXPECT_FALSE(again->EligibleForPromotion());
    EXPECT_EQ(again->GetState()->properties.size(), 1u);
}

TEST_F(SettingsModelTest, ReadingAMissingEligibilityAddsItAsFalseWithoutSaving) {
    auto model = Model();
    const std::string before = Scalar(Local(), "SELECT state_data FROM state WHERE state_id = 'settingsState'");
    // The getter changes the state: it adds the missing property in memory. The row's text stays
    // as it was, so only a later save would write it.
    EXPECT_FALSE(model->EligibleForPromotion());
    const auto properties = model->GetState()->properties;
    ASSERT_EQ(properties.size(), 1u);
    EXPECT_EQ(properties[0].id, "eligibleForPromotion");
    EXPECT_EQ(properties[0].type, PropertyType::Bool);
    EXPECT_NE(properties[0].value, "true");
    EXPECT_EQ(Scalar(Local(), "SELECT state_data FROM state WHERE state_id = 'settingsState'"), before);
}

TEST_F(SettingsModelTest, AFailedSaveReturnsFalseAndKeepsTheChangeInMemory) {
    auto model = Model();
    // The table goes after the model has read its row, so loading works and the save fails.
    Sql(Local(), "DROP TABLE state");
    EXPECT_FALSE(model->SetNoAds(true));
    // The change is not rolled back: after a false return the model and the stored row differ.
    EXPECT_FALSE(model->ShowingAds());
}

TEST(SettingsStateData, TheLogTextShowsTheFlagsAndThePropertiesButNotTheLanguage) {
    SettingsStateData data;
    data.vibration = false;
    data.language = "fr";
    data.properties.emplace_back("eligibleForPromotion", PropertyType::Bool, "true");
    // Flags print as True or False, but a property prints its stored string, hence the lower-case
    // "true". The language "fr" is absent.
    EXPECT_EQ(data.ToLogString(),
              "SettingsStateData: Sound:True, Music:True, Vibration:False, NoAds:False,\n\tProperties:"
              "[[GenericPropertyData: Id=eligibleForPromotion, Type=Bool, Value=true]]");
    // The copy has its own property list, so the change on the next line does not reach it.
    auto copy = data.Clone();
    data.properties[0].value = "false";
    EXPECT_NE(copy->ToLogString(), data.ToLogString());
    // Keys missing from a stored row keep their defaults.
    const auto read = nlohmann::json::parse(R"({"noAds": true})").get<SettingsStateData>();
    EXPECT_TRUE(read.sound);
    EXPECT_TRUE(read.noAds);
    EXPECT_FALSE(read.language.has_value());
}

}  // namespace
}  // namespace Zintar::testing
