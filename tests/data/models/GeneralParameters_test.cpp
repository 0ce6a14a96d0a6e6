/*
 * Checks typed reads of general parameters and the reading of connection settings. The fixture
 * stores rows that pair a declared type with a text value; each typed getter compares the declared
 * type with its own before converting the text. Two paths lead to the caller's default: a missing
 * id or a type mismatch logs a warning, while a value that does not convert falls back silently.
 * The ConfigurationService test needs no database: it installs a document first and then
 * initialises a new service to read it.
 */
#include "data/models/ConfigurationService.h"
#include "data/models/GeneralParameterConfigModel.h"

#include "CaseName.h"
#include "ModelFixture.h"
#include "platform/engine/Debug.h"

namespace {

using Zintar::GeneralParameterConfigData;
using Zintar::GeneralParameterConfigModel;
using zintar::testing::ModelTest;

class GeneralParametersTest : public ModelTest {
protected:
    void SetUp() override {
        ModelTest::SetUp();
        // Each row is id, type, value. The value of big is one above the largest 32-bit int, while
        // min is exactly the smallest. The id dup appears first as a float and then as an int, so
        // the row order matters.
        const std::vector<GeneralParameterConfigData> rows = {
            {"x", "float", "2.5"},          {"i", "int", "abc"},        {"n", "int", " -12 "},
            {"plus", "int", "+7"},          {"big", "int", "2147483648"}, {"min", "int", "-2147483648"},
            {"cased", "Int", "3"},          {"b", "bool", "TRUE"},      {"bf", "bool", " false\t"},
            {"y", "bool", "yes"},           {"f", "float", "3.25"},     {"fbad", "float", "1,5x"},
            {"s", "string", " padded "},    {"dup", "float", "1.5"},    {"dup", "int", "4"},
        };
        for (const auto& row : rows) {
            // Duplicate ids become two rows: write them directly.
            Sql(Local(), "INSERT INTO general_parameter_config VALUES ('" + row.id + "', '" +
                             Zintar::RecordText(row) + "')");
        }
        // Built after the inserts, because Init loads the table and later rows would need a
        // dispatch to be seen.
        model = std::make_unique<GeneralParameterConfigModel>(db, configsSignal);
        model->Init();
    }
    std::unique_ptr<GeneralParameterConfigModel> model;
};

TEST_F(GeneralParametersTest, TypedReadsConvertOrFallBackToTheDefault) {
    engine::LogCapture log;
    // Surrounding spaces are ignored: " -12 " reads as -12.
    EXPECT_EQ(model->GetInt("n", 7), -12);
    EXPECT_EQ(model->GetInt("plus", 0), 7);
    // Written as a subtraction because 2147483648 does not fit an int, so the plain literal would
    // have a wider type.
    EXPECT_EQ(model->GetInt("min", 0), -2147483647 - 1);
    EXPECT_EQ(model->GetInt("i", 7), 7);
    // An out-of-range number counts as not convertible and gives the default; it is neither
    // clamped nor wrapped.
    EXPECT_EQ(model->GetInt("big", 7), 7);
    EXPECT_TRUE(model->GetBool("b", false));
    // The default is the opposite of the stored value, so the result can only come from the row,
    // whose padding and tab are ignored.
    EXPECT_FALSE(model->GetBool("bf", true));
    // "yes" is not accepted as a bool. Asking with both defaults shows that the default is
    // returned, not a parsed value.
    EXPECT_TRUE(model->GetBool("y", true));
    EXPECT_FALSE(model->GetBool("y", false));
    EXPECT_FLOAT_EQ(model->GetFloat("f", 0.0f), 3.25f);
    EXPECT_FLOAT_EQ(model->GetFloat("fbad", 9.0f), 9.0f);
    // Strings come back untouched, padding included, unlike the numbers and bools above.
    EXPECT_EQ(model->GetString("s", "d"), " padded ");
    // A value that does not convert is not warned about.
    EXPECT_TRUE(log.Lines(engine::LogChannel::Warning).empty());
}

// The operation picks the getter in the test body, and the warning is matched as a part of the
// logged line.
struct WarningCase {
    const char* operation;
    const char* id;
    const char* warning;
};

class GeneralParameterWarnings : public GeneralParametersTest, public ::testing::WithParamInterface<WarningCase> {};

TEST_P(GeneralParameterWarnings, MismatchOrAbsenceWarnsUnderTheModelsModule) {
    // The defaults 7, true and "seven" differ from what is stored, so a getter that ignored the
    // type would be noticed: cased holds 3 and the later dup row holds 4.
    const auto c = GetParam();
    engine::LogCapture log;
    const std::string op = c.operation;
    if (op == "GetInt") {
        EXPECT_EQ(model->GetInt(c.id, 7), 7);
    } else if (op == "GetFloat") {
        EXPECT_FLOAT_EQ(model->GetFloat(c.id, 7.0f), 7.0f);
    } else if (op == "GetBool") {
        EXPECT_TRUE(model->GetBool(c.id, true));
    } else {
        EXPECT_EQ(model->GetString(c.id, "seven"), "seven");
    }
    auto warnings = log.Lines(engine::LogChannel::Warning);
    // Fatal, because the checks below index the first warning. Exactly one also rules out a read
    // that reports both absence and mismatch.
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find(c.warning), std::string::npos) << warnings[0];
    EXPECT_NE(warnings[0].find("GeneralParameterConfigModel"), std::string::npos) << warnings[0];
}

// The type comparison is exact, including case: a row typed "Int" does not satisfy GetInt even
// though its value 3 would convert.
INSTANTIATE_TEST_SUITE_P(
    Cases, GeneralParameterWarnings,
    ::testing::Values(
        WarningCase{"GetInt", "x", R"(GetInt: called for id="x" that stored as type=float. Returning default value.)"},
        WarningCase{"GetInt", "cased", R"(GetInt: called for id="cased" that stored as type=Int. Returning default value.)"},
        // The first row of an id decides, even when a later one would match.
        WarningCase{"GetInt", "dup", R"(GetInt: called for id="dup" that stored as type=float. Returning default value.)"},
        WarningCase{"GetInt", "nope", R"(GetInt: id="nope" not found. Returning default value.)"},
        WarningCase{"GetFloat", "nope", R"(GetFloat: id="nope" not found. Returning default value.)"},
        WarningCase{"GetBool", "n", R"(GetBool: called for id="n" that stored as type=int. Returning default value.)"},
        WarningCase{"GetString", "b", R"(GetString: called for id="b" that stored as type=bool. Returning default value.)"},
        WarningCase{"GetString", "nope", R"(GetString: id="nope" not found. Returning default value.)"}),
    [](const auto& info) {
        // The operation and id together keep the test names unique, as gtest requires; "nope"
        // alone occurs under three operations.
        return ::Zintar::testing::CaseName(std::string(info.param.operation) + "_" + info.param.id);
    });

TEST_F(GeneralParametersTest, RecordTextForms) {
    GeneralParameterConfigData row("scoreByMeal", "int", "5", "points per meal");
    EXPECT_EQ(row.ToLogString(), "GeneralParameterConfigData: Id:scoreByMeal, Type:int, Value:5, Description:points per meal");
    EXPECT_EQ(row.GetTableName(), "general_parameter_config");
    EXPECT_FALSE(row.IsBlob());
    auto clone = row.Clone();
    // The value stays a JSON string, "5" and not 5, even for a row of type int.
    EXPECT_EQ(clone->ToJson(), nlohmann::json::parse(
                                   R"({"id":"scoreByMeal","type":"int","value":"5","description":"points per meal"})"));
}

TEST_F(GeneralParametersTest, ReadsSeeTheRowsOfTheLatestSync) {
    ASSERT_TRUE(db->SaveConfig("general_parameter_config", "late", R"({"id":"late","type":"int","value":"11"})"));
    // The row is stored but not yet in the cache, so the default 0 comes back; after the dispatch
    // the same call gives 11.
    EXPECT_EQ(model->GetInt("late", 0), 0);
    configsSignal->Dispatch({"general_parameter_config"});
    EXPECT_EQ(model->GetInt("late", 0), 11);
}

TEST(ConfigurationService, ReadsTheConnectionDocument) {
    using zintar::testing::FixedConfigurationSource;
    // This test has no fixture to clear the global source, so it starts from a reset and also ends
    // with one.
    Zintar::ConfigurationSource::ResetForTests();
    {
        Zintar::ConfigurationService service;
        service.Init();
        // With no source installed, Init still succeeds and the server URL reads as "N/A".
        EXPECT_EQ(service.GetServerUrl(), "N/A");
    }
    Zintar::ConfigurationSource::Install(std::make_shared<FixedConfigurationSource>(nlohmann::json::parse(
        R"({"connection": {"server": "https://game.example/api/", "serverDev": "https://dev.example/", "port": 443,
            "secure": true}})")));
    Zintar::ConfigurationService service;
    service.Init();
    EXPECT_EQ(service.GetServerUrl(), "https://game.example/api/");
    EXPECT_EQ(service.GetConfigParam("serverDev"), "https://dev.example/");
    // Values that are not strings are turned into text: 443 becomes "443" and true becomes "True"
    // with a capital T.
    EXPECT_EQ(service.GetConfigParam("port"), "443");
    EXPECT_EQ(service.GetConfigParam("secure"), "True");
    EXPECT_EQ(service.GetConfigParam("missing"), "N/A");

    Zintar::ConfigurationSource::Install(
        std::make_shared<FixedConfigurationSource>(nlohmann::json::parse(R"({"connection": {"serverDev": "x"}})")));
    Zintar::ConfigurationService withoutServer;
    withoutServer.Init();
    // A connection section without a server key gives the same "N/A" as having no document.
    EXPECT_EQ(withoutServer.GetServerUrl(), "N/A");

    // A byte that is not UTF-8 in a value that is not text: its text form, never an exception.
    Zintar::ConfigurationSource::Install(std::make_shared<FixedConfigurationSource>(
        nlohmann::json{{"connection", {{"server", {"BAD-\xFF"}}, {"nested", {{"k", "\xC0"}}}}}}));
    Zintar::ConfigurationService odd;
    EXPECT_NO_THROW(odd.Init());
    // The array is written out as JSON text, and the invalid byte becomes the three UTF-8 bytes of
    // U+FFFD, the replacement character. A strict JSON dump would throw here instead.
    EXPECT_EQ(odd.GetServerUrl(), "[\"BAD-\xEF\xBF\xBD\"]");
    EXPECT_EQ(odd.GetConfigParam("nested"), "{\"k\":\"\xEF\xBF\xBD\"}");
    Zintar::ConfigurationSource::ResetForTests();
}

}  // namespace
