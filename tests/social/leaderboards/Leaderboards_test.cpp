// The platform leaderboard ids by the game's names, and the lines of the game
// server's leaderboards read from their JSON.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "../../economy/catalogue/CatalogueFixture.h"
#include "platform/engine/Application.h"
#include "social/leaderboards/LeaderboardConfigModel.h"
#include "social/leaderboards/LeaderboardPlayerData.h"

namespace Zintar::testing {
namespace {

using nlohmann::json;

// Runs on the catalogue fixture's database with the leaderboard table emptied first, so the rows a
// test writes are the complete table.
class LeaderboardsTest : public ::zintar::testing::CatalogueTest {
protected:
    void SetUp() override {
        CatalogueTest::SetUp();
        Sql(Local(), "DELETE FROM leaderboard_config");
    }
    void TearDown() override {
        // IdOn() changes the platform for the whole process; without this the last one tried would
        // leak into other tests.
        engine::Application::SetPlatform(engine::RuntimePlatform::EditorLinux);
        CatalogueTest::TearDown();
    }
    // Sets the platform first and then builds a new model, so nothing chosen for an earlier
    // platform can answer this look-up.
    std::string IdOn(engine::RuntimePlatform platform, const std::string& name) {
        engine::Application::SetPlatform(platform);
        LeaderboardConfigModel model(db, configsSignal);
        model.Init();
        return model.GetLeaderboardId(name);
    }
    static json Row(const char* id, const char* name, const char* platformId, const char* store) {
        return {{"id", id}, {"name", name}, {"leaderboardId", platformId}, {"store", store}};
    }
};

// "Mogwin" has one row per store, so the store decides. For "Other" on Android rows 3 and 4 both
// match, and row 3 wins by coming first, although row 4 names the store exactly. An unknown name
// gives an empty id.
TEST_F(LeaderboardsTest, TheFirstRowOfTheRunningStoreOrAllWins) {
    Rows("leaderboard_config", json::array({Row("1", "Mogwin", "ios_board", "ios"), Row("2", "Mogwin", "google_board", "google"),
                                            Row("3", "Other", "all_first", "all"), Row("4", "Other", "google_other", "google")}));
    EXPECT_EQ(IdOn(engine::RuntimePlatform::Android, "Mogwin"), "google_board");
    EXPECT_EQ(IdOn(engine::RuntimePlatform::IPhonePlayer, "Mogwin"), "ios_board");
    EXPECT_EQ(IdOn(engine::RuntimePlatform::EditorLinux, "Mogwin"), "ios_board") << "every platform but Android is ios";
    EXPECT_EQ(IdOn(engine::RuntimePlatform::Android, "Other"), "all_first") << "an all row matches; table order wins";
    EXPECT_EQ(IdOn(engine::RuntimePlatform::Android, "Missing"), "");
}

// 9007199254740993 is 2^53 + 1, the first whole number a double cannot hold. Read through a double
// it would come out as 9007199254740992, so the test catches that detour as well as a 32-bit
// field.
TEST_F(LeaderboardsTest, ALineKeepsAPlayerIdBeyondThirtyTwoBits) {
    const auto line = json::parse(R"({"playerId": 9007199254740993, "score": 12, "rank": 3, "playerName": "Ann"})")
                          .get<LeaderboardPlayerData>();
    EXPECT_EQ(line.playerId, 9007199254740993LL);
    EXPECT_EQ(line.score, 12);
    EXPECT_EQ(line.rank, 3);
    EXPECT_EQ(line.ToString(), "[LeaderboardPlayerData: playerId=9007199254740993, score=12, rank=3, playerName=Ann]");
    // An absent rank stays 0 and a null name becomes an empty string; neither may make the
    // conversion throw.
    const auto sparse = json::parse(R"({"playerId": 5, "playerName": null})").get<LeaderboardPlayerData>();
    EXPECT_EQ(sparse.rank, 0);
    EXPECT_EQ(sparse.playerName, "");
}

}  // namespace
}  // namespace Zintar::testing
