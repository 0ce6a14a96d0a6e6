// The social identity row: what is written and read back, what a setter
// refuses, the picture signal after a sync, and the waiting flag's storage.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "../../data/models/ModelFixture.h"
#include "platform/engine/Debug.h"
#include "platform/engine/PlayerPrefs.h"
#include "social/state/SocialStateModel.h"

namespace Zintar::testing {
namespace {

using nlohmann::json;

// Tests the model against a real database. A test reaches the row in three ways: through the
// model's setters, through SyncState as a download would, and by plain SQL that bypasses the
// model.
class SocialStateModelTest : public zintar::testing::ModelTest {
protected:
    void SetUp() override {
        ModelTest::SetUp();
        model = Make();
    }
    // Builds a further model on the same database and signals, much like a restart of the game:
    // what it knows must come from storage. The picture signal is set before Init so that it is
    // there from the first read.
    std::shared_ptr<SocialStateModel> Make() {
        auto made = std::make_shared<SocialStateModel>(db, statesSignal);
        made->socialImageReadySignal = imageReady;
        made->Init();
        return made;
    }
    // Reads the stored JSON directly, so a wrong field name shows up even if the model writes and
    // reads it the same wrong way.
    json Row() { return json::parse(Scalar(Local(), "SELECT state_data FROM state WHERE state_id = 'socialState'")); }

    // Member initialisers run before SetUp, so the signal exists when Make first uses it.
    std::shared_ptr<SocialImageReadySignal> imageReady = std::make_shared<SocialImageReadySignal>();
    std::shared_ptr<SocialStateModel> model;
};

TEST_F(SocialStateModelTest, EachSetterSavesTheWholeRowMarkedForUploadAndANewModelReadsItBack) {
    ASSERT_TRUE(model->SetPlayerId("77"));
    // The ampersand and the quotes check that the name survives JSON escaping on the way in and
    // out.
    ASSERT_TRUE(model->SetPlayerName("Ann & \"Bo\""));
    ASSERT_TRUE(model->SetNetworkUserId(SocialNetwork::Facebook, "fb-1"));
    ASSERT_TRUE(model->SetNetworkUserId(SocialNetwork::GameCenter, "gc-1"));
    ASSERT_TRUE(model->SetNetworkUserId(SocialNetwork::PlayServices, "gp-1"));
    ASSERT_TRUE(model->SetEmail("a@b.c"));
    ASSERT_TRUE(model->SetFacebookName("Ann B"));
    ASSERT_TRUE(model->SetProfileImage(AssetData(std::string("pic"), AssetType::Image, std::string("https://x/p.png"))));
    // Outdated is the mark of a row changed on the device and waiting for upload; a downloaded row
    // is Updated, as the next test shows.
    EXPECT_EQ(StateSync("socialState"), static_cast<int>(SyncStatus::Outdated));

    const json row = Row();
    EXPECT_EQ(row["playerId"], "77");
    EXPECT_EQ(row["facebookId"], "fb-1");
    EXPECT_EQ(row["gameCenterId"], "gc-1");
    EXPECT_EQ(row["googlePlayId"], "gp-1");
    // The picture is stored as a nested object whose value is the URL, the third constructor
    // argument.
    EXPECT_EQ(row["profileImage"]["value"], "https://x/p.png");
    EXPECT_TRUE(row["properties"].is_array());

    auto again = Make();
    EXPECT_EQ(again->GetPlayerName(), "Ann & \"Bo\"");
    EXPECT_EQ(again->GetNetworkUserId(SocialNetwork::Facebook), "fb-1");
    EXPECT_EQ(again->GetNetworkUserId(SocialNetwork::GameCenter), "gc-1");
    EXPECT_EQ(again->GetNetworkUserId(SocialNetwork::PlayServices), "gp-1");
    // NoNetwork has no id of its own and reads as an empty string, not as an error.
    EXPECT_EQ(again->GetNetworkUserId(SocialNetwork::NoNetwork), "");
    EXPECT_EQ(again->GetEmail(), "a@b.c");
    EXPECT_EQ(again->GetFacebookName(), "Ann B");
    EXPECT_TRUE(again->HasProfileImage());
}

TEST_F(SocialStateModelTest, RefusedChangesLeaveTheRowAsItWas) {
    // Written through SyncState, the row starts as Updated. Any save by a setter would turn it to
    // Outdated, which is how the check further down detects a refused change that was stored after
    // all.
    ASSERT_TRUE(db->SyncState("socialState", json{{"facebookId", "fb-1"}}.dump()));
    // No signal was dispatched for the row above, so a new model is made to read it.
    model = Make();
    engine::LogCapture log;
    EXPECT_FALSE(model->SetNetworkUserId(SocialNetwork::NoNetwork, "x"));
    // A profile picture must have the type Image; ServerImage is refused with a logged error and a
    // false result.
    EXPECT_FALSE(model->SetProfileImage(AssetData(std::string("p"), AssetType::ServerImage, std::string("p.png"))));
    EXPECT_TRUE(log.Contains(engine::LogChannel::Error, "ProfileImage needs to be of type Image."));
    EXPECT_EQ(StateSync("socialState"), static_cast<int>(SyncStatus::Updated));
    EXPECT_FALSE(model->HasProfileImage());
    // An old row with only the id still reads, with the new record's picture.
    EXPECT_EQ(model->GetFacebookId(), "fb-1");
    // The row has no profileImage key, so the picture keeps a fresh record's defaults: type String
    // and an empty value.
    EXPECT_EQ(model->GetProfileImage().assetType, AssetType::String);
    EXPECT_EQ(model->GetProfileImage().value, std::string());
}

TEST_F(SocialStateModelTest, ASyncedRowWithAPictureRaisesThePictureSignalAndOneWithoutDoesNot) {
    std::vector<std::string> pictures;
    imageReady->AddListener([&](const std::string& url) { pictures.push_back(url); });
    ASSERT_TRUE(db->SyncState("socialState", json{{"playerId", "5"}}.dump()));
    // SyncState only writes the row; the signal with the row's name is what makes the model read
    // it again and decide about the picture.
    statesSignal->Dispatch({"socialState"});
    EXPECT_TRUE(pictures.empty());
    EXPECT_EQ(model->GetPlayerId(), "5");
    ASSERT_TRUE(db->SyncState("socialState",
                              json{{"profileImage", {{"id", "p"}, {"assetType", 0}, {"value", "https://x/1.png"}}}}.dump()));
    statesSignal->Dispatch({"socialState"});
    // One entry in total: the first dispatch, without a picture, added nothing.
    EXPECT_EQ(pictures, (std::vector<std::string>{"https://x/1.png"}));
}

TEST_F(SocialStateModelTest, NetworkNamesAreReadInTheirExactCaseAndTheWaitingFlagIsAPreference) {
    struct Case {
        const char* name;
        SocialNetwork network;
    };
    // The match is exact, so "facebook" gives NoNetwork although "Facebook" is known. An empty
    // name and "NoNetwork" itself end there too.
    for (const Case& c : {Case{"Facebook", SocialNetwork::Facebook}, Case{"facebook", SocialNetwork::NoNetwork},
                          Case{"GameCenter", SocialNetwork::GameCenter}, Case{"PlayServices", SocialNetwork::PlayServices},
                          Case{"", SocialNetwork::NoNetwork}, Case{"NoNetwork", SocialNetwork::NoNetwork}})
        EXPECT_EQ(SocialStateData::GetNetworkFromString(c.name), c.network) << c.name;

    EXPECT_FALSE(model->WaitingForSocialLogin());
    model->WaitingForSocialLogin(true);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("WaitingForSocialLogin"), 1);
    // A new model sees the flag too, so it lives in the preferences and not in the object.
    EXPECT_TRUE(Make()->WaitingForSocialLogin());
    model->WaitingForSocialLogin(false);
    // The default of 9 tells a stored 0 from a missing key: clearing the flag writes 0 and doesn't
    // delete the key.
    EXPECT_EQ(engine::PlayerPrefs::GetInt("WaitingForSocialLogin", 9), 0);
}

TEST_F(SocialStateModelTest, CopiesAreDeepAndTheLogLineListsTheFieldsInOrder) {
    SocialStateData data;
    data.playerId = "1";
    data.playerName = "N";
    data.googlePlayId = "g";
    data.properties.emplace_back("k", PropertyType::String, std::string("v"));
    // The copy is changed afterwards in a list element and in the nested picture, the two places
    // where shared storage would leak into the source.
    SocialStateData copy = data;
    copy.properties[0].value = "changed";
    copy.profileImage.value = "other";
    EXPECT_EQ(data.properties[0].value, std::string("v"));
    EXPECT_EQ(data.profileImage.value, std::string());
    // rfind with position 0 can match only at the start, so this is a prefix test and the rest of
    // the line is left open. The spelling GooglePlayeId is part of the expected text.
    EXPECT_EQ(data.ToLogString().rfind("SocialStateData: PlayerID: 1, PlayerName: N, FacebookId: , FacebookName: , "
                                       "GameCenterId: , GooglePlayeId:g, Properties: [GenericPropertyData: Id=k",
                                       0),
              0u);
}

}  // namespace
}  // namespace Zintar::testing
