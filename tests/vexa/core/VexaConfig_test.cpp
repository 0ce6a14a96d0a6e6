// The SDK configuration: where it is found, and typed look-ups that never convert.
#include <gtest/gtest.h>

#include "../VexaTesting.h"
#include "platform/native/NativeSdkDriver.h"
#include "vexa/core/VexaLocalConfig.h"
#include "vexa/core/VexaUtils.h"

namespace Zintar::Plugins::Vexa::testing {
namespace {

// Checks three things: typed look-ups in a parsed configuration, the search that finds the
// configuration text, and the conversions used for consent names, JSON text and Java maps. The
// look-up tests build their object from literal text. The search tests write streaming files and
// read the winner through one static call, so their results depend on which files exist and which
// platform is set. They mostly add files in rising priority, so that each write must displace the
// previous answer. The Java tests check the calls recorded by the shared runtime.
TEST(VexaLocalConfig, LookUpsAnswerOnlyValuesOfExactlyTheAskedType) {
    const VexaLocalConfig config(R"({"global": {"debug": "yes"}, "appsFlyer": {"included": "true"},
        "singular": {"included": true}, "rateUs": {"coolDown": 3, "big": 9007199254740993},
        "list": [1, 2], "billing": {"iaps": [{"id": "a"}]}})");
    EXPECT_EQ(config.GetString({"global", "debug"}, "no"), "yes");
    // The text "true" is not a boolean.
    EXPECT_FALSE(config.GetBool({"appsFlyer", "included"}, false));
    EXPECT_TRUE(config.GetBool({"singular", "included"}, false));
    EXPECT_EQ(config.GetLong({"rateUs", "coolDown"}, -1), 3);
    // 9007199254740993 is 2^53 + 1, which a double cannot hold: a detour through one would give
    // 9007199254740992. The value must stay an integer from parsing to look-up.
    EXPECT_EQ(config.GetLong({"rateUs", "big"}, -1), 9007199254740993LL);
    EXPECT_EQ(config.GetString({"rateUs", "coolDown"}, "d"), "d");
    // A path through an array, or past a leaf, gives the default.
    EXPECT_EQ(config.GetLong({"list", "0"}, -1), -1);
    EXPECT_EQ(config.GetString({"global", "debug", "x"}, "d"), "d");
    // Asserted, not just expected, because the next line dereferences the optional.
    ASSERT_TRUE(config.GetArray({"billing", "iaps"}).has_value());
    EXPECT_EQ(config.GetArray({"billing", "iaps"})->size(), 1u);
    // rateUs exists but is an object, so the answer is an empty optional and not an empty array.
    EXPECT_FALSE(config.GetArray({"rateUs"}).has_value());
    // Names come back in document order, not sorted, and include "list" although its value is an
    // array.
    EXPECT_EQ(config.SectionNames(), (std::vector<std::string>{"global", "appsFlyer", "singular", "rateUs", "list", "billing"}));
}

TEST(VexaLocalConfig, ATextThatIsNotAnObjectHoldsNothing) {
    engine::LogCapture log;
    // Valid JSON is not enough: the array and the quoted string parse, yet they are refused just
    // like the nonsense and the empty text.
    for (const char* text : {"[1]", "nonsense", "", "\"text\""}) {
        const VexaLocalConfig config(text);
        EXPECT_FALSE(config.HasDocument()) << text;
        // The default is true here, so a look-up that simply answered false without a document
        // would be caught.
        EXPECT_TRUE(config.GetBool({"a"}, true)) << text;
        EXPECT_FALSE(config.GetArray({"a"}).has_value()) << text;
    }
    // Four texts give exactly four lines, so the look-ups made afterwards must not repeat the
    // message.
    EXPECT_EQ(log.Count("failed to parse local config json."), 4u);
}

class ConfigSearch : public VexaTest {};

TEST_F(ConfigSearch, FirstTextFoundWinsInTheFixedOrder) {
    WriteStreaming("vexa.json", "plain");
    WriteStreaming("vexa_google_.json", "test");
    // Together the steps fix the order: vexa_google.json, vexa_amazon.json, vexa.json, then
    // vexa_google_.json. Lower-ranked files stay in place throughout.
    EXPECT_EQ(VexaUtils::ReadVexaConfigFromFile(), "plain");
    WriteStreaming("vexa_amazon.json", "amazon");
    EXPECT_EQ(VexaUtils::ReadVexaConfigFromFile(), "amazon");
    WriteStreaming("vexa_google.json", "google");
    EXPECT_EQ(VexaUtils::ReadVexaConfigFromFile(), "google");
    // An empty file is a text: it is returned, and the manager's set-up then fails on it.
    WriteStreaming("vexa_google.json", "");
    // The other three files still hold text, so the search must stop at the first file that
    // exists, not at the first with content.
    EXPECT_EQ(VexaUtils::ReadVexaConfigFromFile(), "");
}

TEST_F(ConfigSearch, TheTestFileIsTheLastResortAndNothingGivesAnEmptyObject) {
    EXPECT_EQ(VexaUtils::ReadVexaConfigFromFile(), "{}");
    EXPECT_TRUE(log.Contains(engine::LogChannel::Error,
                             "VexaMgr::ReadVexaConfigFromFile failed reading json file Assets/StreamingAssets/vexa.json !!"));
    WriteStreaming("vexa_google_.json", "test");
    EXPECT_EQ(VexaUtils::ReadVexaConfigFromFile(), "test");
    EXPECT_TRUE(log.Contains(engine::LogChannel::Warning, "VEXA - You are using test json configuration file  !!"));
}

TEST_F(ConfigSearch, TheIphoneReadsItsOwnFilesOnly) {
    AsPlatform(engine::RuntimePlatform::IPhonePlayer);
    // The Amazon and Google files are decoys: both hold text and neither may be returned.
    WriteStreaming("vexa_amazon.json", "amazon");
    WriteStreaming("vexa_google_.json", "google test");
    WriteStreaming("vexa_ios_.json", "ios test");
    EXPECT_EQ(VexaUtils::ReadVexaConfigFromFile(), "ios test");
    WriteStreaming("vexa_ios.json", "ios");
    EXPECT_EQ(VexaUtils::ReadVexaConfigFromFile(), "ios");
}

TEST_F(ConfigSearch, AndroidPrefersItsAssetAndReleasesEveryJavaObject) {
    AsPlatform(engine::RuntimePlatform::Android);
    native::NativeSdkDriver driver;
    auto& vm = native::JavaRuntime::Instance();
    auto assets = vm.Make("android.content.res.AssetManager");
    auto stream = vm.Make("java.io.InputStream");
    vm.Answer("android.app.Activity", "getAssets", assets);
    // Only vexa_google.json opens; any other name gets an empty value in place of a stream.
    vm.On("android.content.res.AssetManager", "open", [stream](const native::JavaCall& call) {
        return *call.args[0].AsString() == "vexa_google.json" ? native::JavaValue(stream) : native::JavaValue();
    });
    vm.Answer(VexaUtils::FileUtilsClass, "convertStreamToString", native::JavaValue("asset"));
    // A streaming file is present as well, so reading "asset" proves that the Android asset comes
    // first.
    WriteStreaming("vexa.json", "plain");

    EXPECT_EQ(VexaUtils::ReadVexaConfigFromFile(), "asset");
    EXPECT_TRUE(log.Contains("Read vexa_google.json directly from android assets folder !"));
    auto convert = vm.CallsTo("convertStreamToString");
    ASSERT_EQ(convert.size(), 1u);
    EXPECT_EQ(convert[0].Signature(), "convertStreamToString(java.io.InputStream)");
    // The stream, the asset manager and the file utilities are each released.
    EXPECT_EQ(vm.CallsTo("release").size(), 3u);
}

TEST(VexaUtils, ConversionRules) {
    struct Case {
        // Optional, so the table can tell a missing text from an empty one; both map to UNKNOWN.
        std::optional<std::string> text;
        ConsentType type;
    };
    for (const Case& c : std::vector<Case>{{"pa", ConsentType::PA}, {"Pa", ConsentType::PA}, {"PA", ConsentType::PA},
                                           {"nPa", ConsentType::NPA}, {"ua", ConsentType::UA}, {"NE", ConsentType::NE},
                                           {"", ConsentType::UNKNOWN}, {"What?", ConsentType::UNKNOWN},
                                           {std::nullopt, ConsentType::UNKNOWN}}) {
        EXPECT_EQ(VexaUtils::StringToConsentType(c.text), c.type) << c.text.value_or("(none)");
    }
    const std::map<std::string, std::string> none;
    EXPECT_EQ(VexaUtils::BuildJsonStringFromDict(&none), "{}");
    const std::map<std::string, std::string> two{{"a", "x\"y"}, {"b", "2"}};
    // The expected text fixes the spacing and the escaped quote. std::map iterates in key order,
    // so "a" comes before "b" however the map was filled.
    EXPECT_EQ(VexaUtils::BuildJsonStringFromDict(&two), R"({"a" : "x\"y","b" : "2"})");
    // A null map gives no string at all, unlike the empty map above, which gives "{}".
    EXPECT_FALSE(VexaUtils::BuildJsonStringFromDict(static_cast<const std::map<std::string, std::string>*>(nullptr)));
    EXPECT_EQ(VexaUtils::CreateJavaHashMapFromDictionary(nullptr), nullptr);

    auto map = VexaUtils::CreateJavaHashMapFromDictionary(&two);
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->ClassName(), "java.util.HashMap");
    auto puts = native::JavaRuntime::Instance().CallsTo("put");
    // Two entries mean two puts and, with a key and a value object each, the four releases checked
    // below. The map itself is still held and adds none.
    ASSERT_EQ(puts.size(), 2u);
    EXPECT_EQ(puts[0].Signature(), "put(java.lang.String,java.lang.String)");
    // Each key and value object is released after its entry.
    EXPECT_EQ(native::JavaRuntime::Instance().CallsTo("release").size(), 4u);
}

}  // namespace
}  // namespace Zintar::Plugins::Vexa::testing
