// The friends' rows and scores as the server sends them: look-ups, the next
// friend to beat, copies handed out, the reload signal, and the picture
// preload command against a loopback image server.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "../../data/models/ModelFixture.h"
#include "../../server/connection/ConnectionFixture.h"
#include "LoopbackHttpServer.h"
#include "StepUntil.h"
#include "platform/engine/Debug.h"
#include "social/relationships/HandleRelationshipsUpdateCommand.h"
#include "social/relationships/RelationshipStateModel.h"

namespace Zintar::testing {
namespace {

using nlohmann::json;

// Builds a server row whose values follow from the id: friend "7" is named "F7" and has the
// Facebook id "fb-7". Without an image argument the row has no image key at all, which is the case
// the picture look-ups and the preload must cope with.
json Friend(const std::string& id, int topScore, const std::string& image = "", int maxLevel = 3) {
    json row{{"id", id},
             {"name", "F" + id},
             {"socialNetworks", json::array({{{"type", "Facebook"}, {"id", "fb-" + id}}})},
             {"progress", {{"maxLevel", maxLevel}, {"topScore", topScore}}},
             {"requestCount", 2},
             {"timeFromLastRequest", "x"}};
    if (!image.empty()) row["image"] = {{"id", "p"}, {"assetType", 0}, {"value", image}};
    return row;
}

// Holds the two relationship models and the player's progress over one database. Tests change the
// tables first and then dispatch the table's name, which is what makes the models read again.
class RelationshipModelsTest : public zintar::testing::ModelTest {
protected:
    void SetUp() override {
        ModelTest::SetUp();
        // The progress model comes first because the friends model compares its rows with the
        // player's own top score. The friends model gets its two fields before Init for the same
        // reason.
        progress = std::make_shared<ProgressStateModel>(db, statesSignal, nullptr);
        progress->Init();
        friends = std::make_shared<RelationshipStateModel>(db, sharedSignal);
        friends->progressStateModel = progress;
        friends->relationshipsUpdateSignal = updated;
        friends->Init();
        scores = std::make_shared<RelationshipScoreStateModel>(db, sharedSignal);
        scores->Init();
    }
    // Rows as the model sync's download writes them, then its signal.
    void Download(const std::vector<json>& rows) {
        for (const json& row : rows) {
            // Dumping a JSON string would keep its quotes and give the key "\"7\"", so strings are
            // taken as they are. A numeric id has no quotes and 42 dumps to "42".
            const std::string id = row["id"].is_string() ? row["id"].get<std::string>() : row["id"].dump();
            // A failed assertion leaves this helper but not the test that called it; the signal
            // below is then not sent.
            ASSERT_TRUE(db->SaveSharedState("relationship_state", id, row.dump()));
        }
        // Sent once after the last row, not per row, so a download of any size causes one reload.
        sharedSignal->Dispatch({"relationship_state"});
    }
    // Saves the player's own score and tells the progress model, so the comparison uses the new
    // value instead of the one read at Init.
    void TopScore(int score) {
        ASSERT_TRUE(db->SyncState("progressState", json{{"topScore", score}}.dump()));
        statesSignal->Dispatch({"progressState"});
    }

    std::shared_ptr<RelationshipsUpdateSignal> updated = std::make_shared<RelationshipsUpdateSignal>();
    std::shared_ptr<ProgressStateModel> progress;
    std::shared_ptr<RelationshipStateModel> friends;
    std::shared_ptr<RelationshipScoreStateModel> scores;
};

// With an own score of 500 against 400, 600, 700 and 600, the scores at or above are 600, 700 and
// 600. The lowest of them, 600, belongs to b and d, and the later row d wins. With nobody at or
// above, the highest score below is taken, and there the earlier row wins a tie.
TEST_F(RelationshipModelsTest, TheNextFriendToBeatIsTheLowestAtOrAboveThePlayerElseTheHighestBelow) {
    struct Case {
        int own;
        std::vector<std::pair<std::string, int>> rows;
        std::string expected;
    };
    const std::vector<Case> cases{
        {500, {{"a", 400}, {"b", 600}, {"c", 700}, {"d", 600}}, "d"},  // equal lowest above: the last
        {500, {{"a", 400}, {"b", 300}}, "a"},
        {500, {{"a", 400}, {"b", 400}, {"c", 100}}, "a"},  // equal highest below: the first
        {500, {{"a", 500}, {"b", 900}}, "a"},              // an equal score is at or above
        {0, {{"a", 0}}, "a"},
    };
    int round = 0;
    for (const Case& c : cases) {
        // Each case must see its own friends alone; a row left from the case before could be the
        // better match.
        db->ClearSharedStateData<RelationshipStateData>();
        std::vector<json> rows;
        // The round number is added to the ids, giving "a0", then "a1", so a friend left over from
        // an earlier case could not pass for the expected one.
        for (const auto& [id, score] : c.rows) rows.push_back(Friend(id + std::to_string(round), score));
        Download(rows);
        TopScore(c.own);
        auto next = friends->GetNextFriendByScore();
        ASSERT_TRUE(next.has_value());
        EXPECT_EQ(next->id, c.expected + std::to_string(round)) << "case " << round;
        ++round;
    }
    // Empties the table and sends the signal, since the model would otherwise go on answering from
    // the last case's friends. No friends is a normal answer: an empty optional and a log line.
    db->ClearSharedStateData<RelationshipStateData>();
    sharedSignal->Dispatch({"relationship_state"});
    engine::LogCapture log;
    EXPECT_FALSE(friends->GetNextFriendByScore().has_value());
    EXPECT_TRUE(log.Contains("Could not find any friends"));
}

// Two rows arrive with one table signal, so the update is raised once and not once per friend.
TEST_F(RelationshipModelsTest, ADownloadReloadsTheFriendsAndRaisesTheUpdateOnce) {
    int raised = 0;
    updated->AddListener([&] { ++raised; });
    json numeric = Friend("x", 10, "", 0);
    numeric["id"] = 42;  // the server may send a number
    Download({Friend("7", 120, "https://img/7.png", 9), numeric});
    EXPECT_EQ(raised, 1);
    EXPECT_EQ(friends->GetFriendCount(), 2);
    EXPECT_EQ(friends->GetFriendName("7"), "F7");
    EXPECT_EQ(friends->GetFriendMaxLevel("7"), 9);
    EXPECT_EQ(friends->GetFriendTopScore("7"), 120);
    EXPECT_EQ(friends->GetFriendImage("7"), "https://img/7.png");
    EXPECT_EQ(friends->GetFriendFBNetworkId("7"), "fb-7");
    // A friend without a picture gives an empty string, the same answer an unknown friend's name
    // gives; callers cannot tell the two apart by it. Numbers of an unknown friend are 0.
    EXPECT_EQ(friends->GetFriendImage("42"), "");
    EXPECT_EQ(friends->GetFriendName("nobody"), "");
    EXPECT_EQ(friends->GetFriendMaxLevel("nobody"), 0);
    // Another table's sync is not ours.
    sharedSignal->Dispatch({"level_state"});
    EXPECT_EQ(raised, 1);
}

TEST_F(RelationshipModelsTest, ScoresAreHandedOutAsCopiesAndAMissingLevelHasNone) {
    // The level id is a number inside the JSON and a string in the table key and in the look-up.
    ASSERT_TRUE(db->SaveSharedState("relationship_score_state", "12",
                                    R"({"id":12,"scores":[{"playerId":"7","score":300},{"playerId":"8","score":5}]})"));
    sharedSignal->Dispatch({"relationship_score_state"});
    // The list is changed and then emptied on purpose. Reading the level again must still give
    // 300, which would fail if GetScores shared its storage with the caller.
    auto list = scores->GetScores("12");
    ASSERT_TRUE(list.has_value());
    EXPECT_EQ(*list, (std::vector<ScoreData>{{"7", 300}, {"8", 5}}));
    (*list)[0].score = 1;
    list->clear();
    EXPECT_EQ(scores->GetScores("12")->at(0).score, 300);
    EXPECT_FALSE(scores->GetScores("13").has_value());
    EXPECT_EQ(ScoreData("7", 300).ToString(), "[ScoreData: playerId=7, score=300]");
    EXPECT_EQ(scores->GetTableName(), "relationship_score_state");
}

// Three friends, two with a picture address. Friend 8 must cause neither a cache entry nor a
// request.
TEST_F(RelationshipModelsTest, ThePicturePreloadFetchesEveryFriendsPictureAndSkipsTheOnesWithout) {
    zintar::testing::LoopbackHttpServer images;
    images.On("GET", "/7.png", {200, "PNG7", {}, "image/png"});
    images.On("GET", "/9.png", {200, "PNG9", {}, "image/png"});
    Download({Friend("7", 1, images.Url("/7.png")), Friend("8", 2), Friend("9", 3, images.Url("/9.png"))});
    auto imageService = std::make_shared<RemoteImageService>();
    // The image service loads in routines, so it needs a runner before Init.
    imageService->routineRunner = std::make_shared<zintar::testing::TestRoutineRunner>();
    imageService->Init();
    HandleRelationshipsUpdateCommand command;
    command.remoteImageService = imageService;
    command.relationshipStateModel = friends;
    engine::LogCapture log;
    command.Execute();
    // Counted directly after Execute, before any waiting: the command queues both pictures at once
    // and does not wait for them to load.
    EXPECT_EQ(log.Count("HandleRelationshipsUpdateCommand - Adding image to cache..."), 2u);
    // The requests travel over a real socket, so engine steps alone are not enough; the wait is
    // bounded by 20 seconds of real time.
    ASSERT_TRUE(zintar::testing::StepUntil([&] { return images.Requests().size() == 2; },
                                           {.frames = 0, .dt = 0.1f, .realSeconds = 20}));
    std::vector<std::string> paths;
    for (const auto& r : images.Requests()) paths.push_back(r.path);
    // The two downloads may reach the server in either order, so the paths are sorted before they
    // are compared.
    std::sort(paths.begin(), paths.end());
    EXPECT_EQ(paths, (std::vector<std::string>{"/7.png", "/9.png"}));
}

}  // namespace
}  // namespace Zintar::testing
