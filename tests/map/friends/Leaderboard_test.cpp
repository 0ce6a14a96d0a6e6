// The level friends' table on a real database and the real general
// services: who is listed and how the rows rank, the player's row with the
// running level's score in the level scene, the logged-out panels, one
// rebuild per scores answer, the login and relationships refreshes, and the
// rows' gifts of a life.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "../../economy/general/GeneralFixture.h"
#include "../../levelflow/popups/LevelPopupWorld.h"
#include "contracts/gameplay/Game.h"
#include "data/db/Sqlite.h"
#include "map/friends/LevelFriendsLeaderboardView.h"
#include "platform/engine/Debug.h"
#include "platform/engine/PlayerPrefs.h"
#include "platform/engine/SceneManager.h"
#include "server/preferences/ZRPreferences.h"
#include "server/time/ClockSource.h"

namespace Zintar::testing {
namespace {

// Tests the level friends' table from stored rows to the labels on screen. SetUp writes the shared
// rows into the database, Wire starts the models over them and binds them in the context, and Make
// builds a view and joins it, so a test calls Wire before Make. The view asks for fresh scores and
// draws from what is stored; a test plays the server by rewriting a row and dispatching the update
// signal. Table and RowOf read the rows back, while the recording services show what the view
// asked for.
class RecordingSocialSync final : public ISocialSync {
public:
    // Level ids in the order asked for. The request is noted and not answered, so a test decides
    // when, and whether, the answer comes.
    std::vector<std::string> scoreRefreshes;
    int relationshipRefreshes = 0;
    void RefreshRelationsScores(const std::string& levelConfigId) override { scoreRefreshes.push_back(levelConfigId); }
    void RefreshRelationships() override { ++relationshipRefreshes; }
};

class CountingSync final : public ISyncService {
public:
    // Tells a gift that was sent, with one sync, from a press while offline, with none.
    int syncs = 0;
    int GetMaxProgress() override { return 0; }
    void ReportMaxProgress(int) override {}
    void SyncData() override { ++syncs; }
    void GetServerTime() override {}
};

// The level controller as the layers below see it, with the score it has now.
class RunningLevel final : public engine::CopyableComponent<RunningLevel>, public GameBase {
public:
    // Read at each LevelScore call, so it can be set after the component has been created.
    int score = 0;
    int LevelScore() const override { return score; }

protected:
    // Registers itself as the current game on creation and lets go on destruction, so a level from
    // an earlier scene does not stay current.
    void OnCreate() override { MakeCurrent(); }
    void OnDestroyed() override { Release(); }
};

// Is the current level loader for as long as its object lives; the logged-out test changes its
// cross promotion switch between cases.
class StandInLoader final : public engine::CopyableComponent<StandInLoader>, public LevelLoaderBase {
protected:
    void OnCreate() override { MakeCurrent(); }
    void OnDestroyed() override { Release(); }
};

struct Leaderboard : LevelPopupWorldOn<GeneralServicesTest> {
    std::shared_ptr<RecordingSocialSync> socialSync = std::make_shared<RecordingSocialSync>();
    std::shared_ptr<CountingSync> sync = std::make_shared<CountingSync>();
    std::shared_ptr<NetworkCheck> reachability = std::make_shared<NetworkCheck>();
    std::shared_ptr<ServerTime> serverTime = std::make_shared<ServerTime>();
    // This model and the three below are null until Wire runs; Scores checks its own pointer to
    // see whether there is a model to notify.
    std::shared_ptr<RelationshipStateModel> relationships;
    std::shared_ptr<RelationshipScoreStateModel> scores;
    std::shared_ptr<RequestStateModel> requests;
    std::shared_ptr<RequestsManager> manager;
    std::shared_ptr<NullSocialNetworkProvider> noPictures = std::make_shared<NullSocialNetworkProvider>();
    // Not owned: the view belongs to its scene object and the pointer is dead once that object is
    // destroyed.
    LevelFriendsLeaderboardView* view = nullptr;

    void SetUp() override {
        GeneralServicesTest::SetUp();
        // Wire gives the social model the same id, and a friend row and a score entry below carry
        // it too, so the view has to recognise the player in both lists.
        ZRPreferences::SetValue("playerId", std::string("me"));
        // Emptied first, so the rankings rest on this fixture's rows alone.
        for (const char* table : {"relationship_state", "relationship_score_state", "request_state"})
            Sql(Local(), std::string("DELETE FROM ") + table);
        // Levels count from zero in the view and by name in the level states: level 2 is "L3",
        // which is why the tests store the player's best under that name.
        Rows("map_config", nlohmann::json::array({{{"id", "Default"}, {"levelNames", {"L1", "L2", "L3", "L4"}}}}));
        // A fixed time keeps the requests model independent of the machine's clock.
        serverTime->SetClockSource(std::make_shared<ManualClockSource>(Data::DateTime(2027, 1, 10, 12, 0, 0)));
        Friend("ann", "Ann", 3);
        Friend("bob", "Bob", 1);
        Friend("cy", "Cy", 2);
        Friend("me", "Myself", 9);
        Friend("dee", "Dee", 5);
        // Each entry tests a rule for level 2. bob's 90 would lead, but he has reached level 1
        // only; ann appears twice and her 50 must win over the later 5; the player's 70 must give
        // way to the locally stored best. cy has reached the level but has no entry.
        Scores("2", {{"bob", 90}, {"ann", 50}, {"me", 70}, {"dee", 20}, {"ann", 5}});
        login->loggedIn = true;
        login->userId = "fb-me";
    }
    void TearDown() override {
        // The network check has state that is reset through a static call, so it is cleared here
        // to keep an offline result from reaching the next test.
        NetworkCheck::ResetForTests();
        GeneralServicesTest::TearDown();
    }

    // Writes through a connection of its own that closes on return. The values are bound, but a
    // table name cannot be a parameter, so it is quoted into the statement.
    static void Shared(const std::string& table, const nlohmann::json& row) {
        SqliteConnection connection(Local(), SqliteConnection::Mode::ReadWrite, 1000);
        SqliteStatement statement(connection, "INSERT INTO " + QuoteIdentifier(table) + " VALUES (?, ?, 3)");
        statement.BindAll({row.value("id", std::string()), row.dump()});
        statement.Step();
    }
    static void Friend(const std::string& id, const std::string& name, int maxLevel) {
        Shared("relationship_state", {{"id", id}, {"name", name}, {"progress", {{"maxLevel", maxLevel}}}});
    }
    // Replaces the level's whole row, so players not passed lose their score. A list of pairs
    // keeps order and repeats, which a map would not, and the double entry for ann needs both.
    void Scores(const std::string& level, const std::vector<std::pair<std::string, int>>& entries) {
        nlohmann::json list = nlohmann::json::array();
        for (const auto& [player, score] : entries) list.push_back({{"playerId", player}, {"score", score}});
        Sql(Local(), "DELETE FROM relationship_score_state WHERE relationship_score_state_id = '" + level + "'");
        Shared("relationship_score_state", {{"id", level}, {"scores", list}});
        // Before Wire there is no model to tell; it reads the row when it starts.
        if (scores) sharedSignal->Dispatch({"relationship_score_state"});
    }
    void StoredBest(const std::string& level, int score) {
        // Starts from the stored row and changes the score alone, so the level's other values are
        // kept.
        LevelStateData row = levels->GetLevel(level);
        row.score = score;
        ASSERT_TRUE(levels->SetLevel(row));
    }

    // The services over the rows written so far, bound in the context.
    void Wire() {
        // Comes first because the models below are built on the database and signals of the
        // started world.
        Start();
        ASSERT_TRUE(social->SetPlayerId("me"));
        relationships = std::make_shared<RelationshipStateModel>(db, sharedSignal);
        relationships->Init();
        scores = std::make_shared<RelationshipScoreStateModel>(db, sharedSignal);
        scores->Init();
        auto player = std::make_shared<PlayerInfoService>();
        requests = std::make_shared<RequestStateModel>(db, sharedSignal);
        // The dependencies are set by hand and Init runs last, so the model starts with its
        // services in place.
        requests->serverTime = serverTime;
        requests->socialNetworkService = login;
        requests->relationshipStateModel = relationships;
        requests->generalParameterConfigModel = parameters;
        requests->playerInfoService = player;
        requests->Init();
        manager = std::make_shared<RequestsManager>();
        manager->requestStateModel = requests;
        manager->gameDB = db;
        manager->playerInfoService = player;
        manager->relationshipStateModel = relationships;
        auto pictures = std::make_shared<PictureLoadingManager>();
        // Pictures come from a provider of their own, apart from the login service whose state the
        // tests switch.
        pictures->socialNetworkService = noPictures;
        // Online unless a test says otherwise; the gift test turns it off halfway.
        reachability->OnProbeResult(true);

        auto& b = context.injectionBinder();
        // Bound under the interface type, because the binder looks a service up by the type asked
        // for and not by the class behind it.
        b.Bind<ISocialNetworkService>().ToValue(std::static_pointer_cast<ISocialNetworkService>(login));
        b.Bind<ISocialSync>().ToValue(std::static_pointer_cast<ISocialSync>(socialSync));
        b.Bind<RelationshipStateModel>().ToValue(relationships);
        b.Bind<RelationshipScoreStateModel>().ToValue(scores);
        b.Bind<SocialStateModel>().ToValue(social);
        b.Bind<LevelStateModel>().ToValue(levels);
        b.Bind<MapConfigModel>().ToValue(maps);
        b.Bind<GeneralServices>().ToValue(general);
        b.Bind<GeneralParameterConfigModel>().ToValue(parameters);
        b.Bind<RequestsManager>().ToValue(manager);
        b.Bind<ISyncService>().ToValue(std::static_pointer_cast<ISyncService>(sync));
        b.Bind<NetworkCheck>().ToValue(reachability);
        b.Bind<PictureLoadingManager>().ToValue(pictures);
        Signal<SocialNetworkLoginCompletedSignal>();
        Signal<RelationshipsScoresUpdateSignal>();
        Signal<RelationshipsUpdateSignal>();
    }

    static engine::SceneObject* Child(engine::SceneObject& parent, const char* name) {
        return engine::SceneObject::Create(name, &parent.transform());
    }
    // The table, joined before its first enable as under a popup's root.
    LevelFriendsLeaderboardView* Make(bool crossPromotionPart = true) {
        auto* object = engine::SceneObject::Create("Friends");
        // Inactive until the references are set, so that the first enable does not run on a
        // half-built table.
        object->SetActive(false);
        auto* v = object->AddComponent<LevelFriendsLeaderboardView>();
        context.AddView(*v);
        v->parent = Child(*object, "Rows");
        auto* row = Child(*object, "RowTemplate");
        auto* element = row->AddComponent<FBFriendListElement>();
        element->background = Child(*row, "Background")->AddComponent<engine::Image>();
        element->rank = Child(*row, "Rank")->AddComponent<engine::Text>();
        element->avatar = Child(*row, "Avatar")->AddComponent<engine::Image>();
        element->name = Child(*row, "Name")->AddComponent<engine::Text>();
        element->score = Child(*row, "Score")->AddComponent<engine::Text>();
        element->rewardButton = Child(*row, "Reward")->AddComponent<engine::Button>();
        row->SetActive(false);
        v->rowTemplate = row;
        v->connectedPanel = Child(*object, "Connected");
        v->notConnectedPanel = Child(*object, "Connect");
        // Without this part the reference stays empty, which is how the logged-out test covers a
        // scene that has none.
        if (crossPromotionPart) v->notConnectedPartWithCrossPromotion = Child(*object, "CrossPromotion");
        // Twelve are enough for the nine filler rows that a table holding just the player needs,
        // so no avatar has to repeat.
        for (int i = 0; i < 12; ++i)
            v->fakeFriendsAvatars.push_back(std::make_shared<engine::Sprite>("fake" + std::to_string(i), nullptr));
        object->SetActive(true);
        Frame();
        return v;
    }
    // "rank name score" of each row in the container's order, after the frame's destroys.
    std::vector<std::string> Table() const {
        // Reads the children in container order and prints the rank label as well, so a row with
        // the right rank in the wrong place still fails. The container must hold nothing but list
        // rows, as the component is used unchecked.
        std::vector<std::string> rows;
        auto& t = view->parent.Get()->transform();
        for (int i = 0; i < t.childCount(); ++i) {
            auto* row = t.GetChild(i)->sceneObject().GetComponent<FBFriendListElement>();
            rows.push_back(row->rank.Get()->text + " " + row->name.Get()->text + " " + row->score.Get()->text);
        }
        return rows;
    }
    // Searches the view's own list, not the container, and gives null for a player who is not
    // listed.
    FBFriendListElement* RowOf(const std::string& id) const {
        for (const auto& item : view->meAndFriendsItems)
            if (item.Get() && item.Get()->ID == id) return item.Get();
        return nullptr;
    }
    std::vector<std::string> GiftsTo() const {
        std::vector<std::string> to;
        // Reads the stored requests instead of asking the manager, so a gift counts once it has
        // been saved. Repeats are kept, so a double gift would show.
        for (const auto& row : db->LoadSharedState<RequestStateData>())
            if (row.sender == "me" && row.type == Social::RequestType::gift) to.push_back(row.receiver);
        std::sort(to.begin(), to.end());
        return to;
    }
};

TEST_F(Leaderboard, FriendsWhoReachedTheLevelWithAScoreRankWithThePlayerHighestFirst) {
    Wire();
    // Differs from the 70 in the shared scores on purpose: "2 Me 30" shows that the player's row
    // comes from the local level state.
    StoredBest("L3", 30);
    view = Make();
    engine::LogCapture log;
    engine::Ref<LevelFriendsLeaderboardBase> asThePopupsHoldIt(view);
    asThePopupsHoldIt->CheckLoginAndShowleaderboard(2);
    Frame();

    // bob is below the level, cy has no score there, "me" is the player; ann's first entry counts.
    EXPECT_EQ(Table(), (std::vector<std::string>{"1 Ann 50", "2 Me 30", "3 Dee 20"}));
    EXPECT_EQ(view->level, 2);
    EXPECT_EQ(socialSync->scoreRefreshes, std::vector<std::string>{"2"});
    EXPECT_TRUE(log.Contains("MapPlayerLeaderboardView: Showing FB friends leaderboard panel for level 2"));
    EXPECT_TRUE(log.Contains("MapPlayerLeaderboardView: Getting shared item ID cy"));
    // The player's row has its own background colour; a friend's row stays white.
    EXPECT_EQ(RowOf("me")->background.Get()->color, engine::Color(engine::Color32(255, 192, 0, 255)));
    EXPECT_EQ(RowOf("ann")->background.Get()->color, engine::Color::white());
    EXPECT_EQ(RowOf("dee")->scoreNumber, 20);
    // Reward buttons start hidden on each row, so the gift test has to switch one on before
    // pressing it.
    for (const auto& item : view->meAndFriendsItems)
        EXPECT_FALSE(item.Get()->rewardButton.Get()->sceneObject().activeSelf()) << item.Get()->ID;
    EXPECT_TRUE(view->connectedPanel.Get()->activeSelf());
    EXPECT_FALSE(view->notConnectedPanel.Get()->activeSelf());
    EXPECT_FALSE(view->notConnectedPartWithCrossPromotion.Get()->activeSelf());
    EXPECT_EQ(view->imageObjects.size(), 3u);

    // The player's name when there is one; a level without a score row lists only the player.
    ASSERT_TRUE(social->SetPlayerName("Mila"));
    // Shared scores exist for level 2 alone, and the player has no stored best for level 0, so one
    // row with score 0 remains.
    view->CheckLoginAndShowleaderboard(0);
    Frame();
    EXPECT_EQ(Table(), std::vector<std::string>{"1 Mila 0"});

    // The filler pads the rows to ten: names and scores from the parameters, avatars in turn.
    Rows("general_parameter_config", nlohmann::json::array({{{"id", "fb_fake_friend_2"}, {"type", "string"}, {"value", "Zoe"}},
                                                            {{"id", "fb_fake_friend_2_score"}, {"type", "int"}, {"value", "7"}}}));
    // The parameters were written after the services started, so the change has to be announced
    // before they are read.
    configsSignal->Dispatch({"general_parameter_config"});
    // Called directly, because the build above left a single row: the table does not pad itself.
    view->AddFakeFriendsToList();
    ASSERT_EQ(view->meAndFriendsItems.size(), 10u);
    // The player is item 0, so filler n sits at index n. Item 2 takes its name and score from the
    // parameters numbered 2 and its picture from the second avatar, index 1. Item 9, which has no
    // name written here, reads "Friend".
    auto* second = view->meAndFriendsItems[2].Get();
    EXPECT_EQ(second->name.Get()->text + " " + second->score.Get()->text, "Zoe 7");
    EXPECT_EQ(second->avatar.Get()->sprite, view->fakeFriendsAvatars[1]);
    EXPECT_EQ(view->meAndFriendsItems[9].Get()->name.Get()->text, "Friend");
}

TEST_F(Leaderboard, InTheLevelSceneThePlayerRowShowsTheRunningScoreWhenItBeatsTheStoredBest) {
    Wire();
    StoredBest("L3", 30);
    // The stored best is 30. In the level scene a running 80 replaces it and moves the player from
    // second to first, while a running 10 leaves the 30 standing. In the map scene the same 80 is
    // ignored, although a running level exists there too.
    const struct {
        const char* scene;
        int running;
        std::vector<std::string> table;
    } cases[] = {{"Game", 80, {"1 Me 80", "2 Ann 50", "3 Dee 20"}},
                 {"Game", 10, {"1 Ann 50", "2 Me 30", "3 Dee 20"}},
                 {"Map", 80, {"1 Ann 50", "2 Me 30", "3 Dee 20"}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.scene) + " " + std::to_string(c.running));
        const int running = c.running;
        // "Game" is registered twice, with 80 and then with 10, so the second case relies on the
        // newer builder taking the place of the first.
        engine::SceneManager::AddScene(c.scene, [running] {
            engine::SceneObject::Create("Level")->AddComponent<RunningLevel>()->score = running;
        });
        ASSERT_TRUE(engine::SceneManager::LoadScene(c.scene));
        Frame();
        // Made after the scene has loaded, so each table is built inside the scene its case is
        // about.
        view = Make();
        view->CheckLoginAndShowleaderboard(2);
        Frame();
        EXPECT_EQ(Table(), c.table);
    }
}

TEST_F(Leaderboard, LoggedOutTheConnectPanelOrTheCrossPromotionPartShowsAsTheAgeGateAndCrossPromotionAllow) {
    Rows("general_parameter_config",
         nlohmann::json::array({{{"id", "CrossPromotionEnabledAndroid"}, {"type", "bool"}, {"value", "true"}}}));
    Wire();
    login->loggedIn = false;
    auto* loader = engine::SceneObject::Create("LevelLoader")->AddComponent<StandInLoader>();
    // The first level's star is the same in each case, so the results differ just by the values in
    // the table below.
    LevelStateData first = levels->GetLevel("L1");
    first.progress = {GameElementData::CreateState("LEVEL_STARS", 1)};
    ASSERT_TRUE(levels->SetLevel(first));
    // With the age gate at 1, the connect panel shows unless cross promotion is on and the scene
    // has the part, which then shows instead. Cross promotion without the part falls back to the
    // connect panel. At 0 or 2 neither shows, so a value other than zero is not enough.
    const struct {
        int allowed;
        bool crossPromotion, part;
        bool connectShown, partShown;
    } cases[] = {
        {1, false, true, true, false}, {1, true, true, false, true}, {0, true, true, false, false},
        {1, true, false, true, false}, {0, false, false, false, false}, {2, false, true, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.allowed) + (c.crossPromotion ? " cross" : "") + (c.part ? " part" : ""));
        engine::PlayerPrefs::SetInt("isSocialNetworkAllowed", c.allowed);
        loader->allowCrossPromotion = c.crossPromotion;
        view = Make(c.part);
        view->CheckLoginAndShowleaderboard(1);
        EXPECT_FALSE(view->connectedPanel.Get()->activeSelf());
        EXPECT_EQ(view->notConnectedPanel.Get()->activeSelf(), c.connectShown);
        // The reference is empty when Make left the part out, so it is read just for the cases
        // that have one.
        if (c.part) { EXPECT_EQ(view->notConnectedPartWithCrossPromotion.Get()->activeSelf(), c.partShown); }
        EXPECT_TRUE(view->meAndFriendsItems.empty());
        engine::DestroyImmediate(&view->sceneObject());
    }
    // Covers the six cases together: a logged-out table does not ask for scores.
    EXPECT_TRUE(socialSync->scoreRefreshes.empty());
}

TEST_F(Leaderboard, EachScoresAnswerRebuildsOnceAndALoginRefreshesTheFriendsWhileShown) {
    Wire();
    view = Make();
    view->CheckLoginAndShowleaderboard(2);
    // Names level 2, the one on show, in the set of updated levels.
    auto answer = [&] { Signal<RelationshipsScoresUpdateSignal>()->Dispatch(std::set<std::string>{"2"}); };

    // The rows are stored before the answer goes out, because the signal carries level ids and no
    // scores. Dee now leads with 60, and the player has no stored best in this test and comes last
    // with 0.
    Scores("2", {{"dee", 60}, {"ann", 50}});
    answer();
    Frame();
    EXPECT_EQ(Table(), (std::vector<std::string>{"1 Dee 60", "2 Ann 50", "3 Me 0"}));
    Scores("2", {{"ann", 99}});
    answer();  // one rebuild per request: this one is not listened to
    // A rebuild would now give two rows, ann and the player; three rows mean that the earlier
    // table still stands.
    Frame();
    EXPECT_EQ(Table().size(), 3u);

    // Logged out and hidden when the login arrives: the listener only goes.
    login->loggedIn = false;
    view->CheckLoginAndShowleaderboard(2);
    view->CheckLoginAndShowleaderboard(2);
    view->sceneObject().SetActive(false);
    login->loggedIn = true;
    Signal<SocialNetworkLoginCompletedSignal>()->Dispatch(true, "fb-me");
    EXPECT_EQ(socialSync->relationshipRefreshes, 0);
    // Shown and logged in again: a listener that had survived would now refresh the friends, so
    // the zero below shows that it is gone.
    view->sceneObject().SetActive(true);
    Signal<SocialNetworkLoginCompletedSignal>()->Dispatch(true, "fb-me");
    EXPECT_EQ(socialSync->relationshipRefreshes, 0) << "no longer listening";

    // Shown: the login refreshes the friends, shows the table, and the friends' answer shows it again.
    login->loggedIn = false;
    view->CheckLoginAndShowleaderboard(2);
    login->loggedIn = true;
    // Cleared so that the count below starts at this login and leaves out the table's earlier
    // requests.
    socialSync->scoreRefreshes.clear();
    Signal<SocialNetworkLoginCompletedSignal>()->Dispatch(true, "fb-me");
    // The second login signal must change nothing, as the first one used up the listener: one
    // relationships refresh and one scores request in total.
    Signal<SocialNetworkLoginCompletedSignal>()->Dispatch(true, "fb-me");
    EXPECT_EQ(socialSync->relationshipRefreshes, 1);
    EXPECT_EQ(socialSync->scoreRefreshes, std::vector<std::string>{"2"});
    EXPECT_TRUE(view->connectedPanel.Get()->activeSelf());
    Frame();
    // ann's 99 was stored earlier without being drawn; the build after the login is the first to
    // pick it up.
    EXPECT_EQ(Table(), (std::vector<std::string>{"1 Ann 99", "2 Me 0"}));
    // The login's own build made the first scores request and this answer makes the second; the
    // repeat on the next line must not make a third.
    Signal<RelationshipsUpdateSignal>()->Dispatch();
    Signal<RelationshipsUpdateSignal>()->Dispatch();
    EXPECT_EQ(socialSync->scoreRefreshes.size(), 2u) << "one refresh of the table per relationships answer listened to";

    // Gone with the view.
    engine::DestroyImmediate(&view->sceneObject());
    // The view is destroyed while the scores answer to its last request is still due, so this
    // signal would reach a dead object if its listener had stayed. From here on view must not be
    // used.
    answer();
    Signal<RelationshipsUpdateSignal>()->Dispatch();
    Signal<SocialNetworkLoginCompletedSignal>()->Dispatch(true, "fb-me");
    EXPECT_EQ(socialSync->scoreRefreshes.size(), 2u);
}

TEST_F(Leaderboard, ARowsRewardButtonGivesThatFriendALifeWhenOnlineAndHidesItself) {
    Wire();
    view = Make();
    view->CheckLoginAndShowleaderboard(2);
    auto* ann = RowOf("ann");
    // Switched on by hand, because built rows hide it; otherwise the check that a press hides the
    // button would prove nothing.
    ann->rewardButton.Get()->sceneObject().SetActive(true);
    ann->OnClickHandlerRewardButton();
    EXPECT_EQ(GiftsTo(), std::vector<std::string>{"ann"});
    EXPECT_EQ(sync->syncs, 1);
    EXPECT_FALSE(ann->rewardButton.Get()->sceneObject().activeSelf());

    reachability->OnProbeResult(false);
    // dee has no open gift, so nothing but the failed probe can explain why none is stored. The
    // button hides all the same.
    auto* dee = RowOf("dee");
    dee->rewardButton.Get()->sceneObject().SetActive(true);
    dee->OnClickHandlerRewardButton();
    EXPECT_EQ(GiftsTo(), std::vector<std::string>{"ann"}) << "offline: nothing sent";
    EXPECT_EQ(sync->syncs, 1);
    EXPECT_FALSE(dee->rewardButton.Get()->sceneObject().activeSelf());

    // A life to every row, the player's own included; ann's gift is still open.
    view->SendMessage("OnClickHandlerSendLife");  // as its button names it
    // ann appears once: her open gift blocks a second one, which GiftsTo would have listed twice.
    EXPECT_EQ(GiftsTo(), (std::vector<std::string>{"ann", "dee", "me"}));
}

}  // namespace
}  // namespace Zintar::testing
