// The current-event popup on the real popup manager and event service, with
// the local game server answering the rank: goals reached, the bar, the
// marker and the next-goal line; prize texts and picture copies; the rank
// prizes and the player's rank; the banner and the time left; GO's level
// draw and its refusals; close, back and the leaderboard button.
#include <gtest/gtest.h>

#include <set>

#include "EventPopupWorld.h"
#include "platform/engine/Random.h"
#include "platform/engine/RawImage.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/Text.h"
#include "popups/events/ModalPopupCurrentEvent.h"

namespace Zintar::testing {
namespace {

// Opens the current-event popup through the real manager and compares what it shows with event
// rows written to the test database. A test stores an event and the player's score, starts the
// services so that they read the rows, then opens the popup and inspects the view behind the
// handle. Rank and banner arrive later from a local server, so those tests step frames until the
// answer is in. Every text is laid out with this one string, which shows afterwards whether the
// popup wrote to a field or left it alone.
constexpr const char* kLaidOut = "laid out";

// The new object keeps its local position and scale under the parent, so copies made later start
// from a plain transform.
engine::SceneObject* Child(engine::SceneObject& parent, const std::string& name) {
    auto* child = engine::SceneObject::Create(name);
    child->transform().SetParent(&parent.transform(), false);
    return child;
}

engine::Ref<engine::Text> TextChild(engine::SceneObject& parent, const std::string& name) {
    auto* text = Child(parent, name)->AddComponent<engine::Text>();
    text->text = kLaidOut;
    return text;
}

// A popup laid out with six goal slots, five rank tiers and the four picture templates.
void LayOut(engine::SceneObject& o) {
    auto* v = o.AddComponent<ModalPopupCurrentEvent>();
    v->bannerImage = Child(o, "Banner")->AddComponent<engine::RawImage>();
    v->eventCounter = TextChild(o, "Counter");
    v->nextGoalText = TextChild(o, "NextGoal");
    v->nextGoalPointsNumberText = TextChild(o, "Points");
    auto* bubble = Child(o, "Bubble");
    // The height of 25 is deliberately not zero, so a test can tell that moving the marker changes
    // only its x.
    bubble->AddComponent<engine::RectTransform>()->SetAnchoredPosition({0, 25});
    v->pointsBubble = bubble;
    // Object names count from 1 but the lists from 0, so "Arrow1" is element 0. The lists must
    // stay equally long, as one index addresses the same goal in all of them.
    for (int k = 1; k <= 6; ++k) {
        const std::string n = std::to_string(k);
        v->barArrows.emplace_back(Child(o, "Arrow" + n));
        v->objectiveWonGfx.emplace_back(Child(o, "Won" + n));
        v->prizeIcon.emplace_back(Child(o, "Icon" + n));
        v->pointsGoalTextNotWon.push_back(TextChild(o, "GoalNotWon" + n));
        v->pointsGoalTextWon.push_back(TextChild(o, "GoalWon" + n));
        v->prizeTextNotWon.push_back(TextChild(o, "PrizeNotWon" + n));
        v->prizeTextWon.push_back(TextChild(o, "PrizeWon" + n));
    }
    v->winnersPrizeText = TextChild(o, "WinnersPrize");
    v->prizesYourRank = TextChild(o, "YourRank");
    v->winnersPrizeImage = Child(o, "WinnersImage");
    for (int t = 1; t <= 5; ++t) {
        const std::string n = std::to_string(t);
        v->topPlaceTiersText.push_back(TextChild(o, "Tier" + n));
        v->tierRewardsText.push_back(TextChild(o, "TierReward" + n));
        v->tierRewardsImage.emplace_back(Child(o, "TierImage" + n));
    }
    // These four are the pictures the popup copies into its holders. Their names matter, because a
    // copy is recognised as "Coins(Clone)" and so on.
    v->softCurrencyImage = Child(o, "Coins");
    v->mysteryBoxImage = Child(o, "LunchBox");
    v->summonDuskoImage = Child(o, "Summon");
    v->winnerCoinsImage = Child(o, "WinnerCoins");
}

struct CurrentEvent : EventPopupWorld {
    CurrentEvent() {
        // Both popups are registered because the leaderboard button opens the second one; that one
        // needs no layout of its own here.
        Template(PopupPaths::CurrentEvent, "CurrentEventPopup", "", "", LayOut);
        Template(PopupPaths::EventLeaderboard, "EventLeaderboardPopup", "", "", {});
    }
    // The event "cup" with these prizes and levels; this player joined it with the score.
    void Joined(int score, json progression, json ranks = json::array(), json more = json::object()) {
        more["progressionPrizes"] = std::move(progression);
        more["rankPrizes"] = std::move(ranks);
        // The default range applies only when the caller gives no levels, so a test can supply a
        // list of its own.
        if (!more.contains("levels")) more["levels"] = {"5", "9"};
        // The event and the player's entry are stored before Start, which is when the services
        // load them.
        Row("event_config", Event("cup", more));
        JoinAsMe("cup", score);
        Start();
    }
    static json SixGoals() {
        // Stored out of order: the popup shows them by threshold.
        return {Prize(1000, 0, "SOFT", 1500), Prize(100, 0, "SOFT", 50), Prize(4000, 1, "SummonDusko", 3),
                Prize(250, 1, "MysteryBox", 1), Prize(2000, 2, "Collectible", 1), Prize(500, 0, "SOFT", 200)};
    }
    std::shared_ptr<AppModalHandle<>> Open() {
        // The start signal is handed over with the path, and one frame then runs so the popup has
        // been through its first update when a test looks at it.
        auto handle = PopupFrame::Open(manager, PopupPaths::CurrentEvent, IModalMaskType::Masked, true, true,
                                       Signal<CurrentEventPopupModalStarted>());
        Frame();
        return handle;
    }
    static ModalPopupCurrentEvent* View(const std::shared_ptr<AppModalHandle<>>& h) {
        // Null when there is no handle or its view is gone, so callers that are not sure of the
        // popup assert on it first.
        return h && h->View() ? h->View()->GetComponent<ModalPopupCurrentEvent>() : nullptr;
    }
    static std::string Of(const engine::Ref<engine::Text>& t) { return t->text; }
    static std::vector<std::string> Texts(const std::vector<engine::Ref<engine::Text>>& list) {
        std::vector<std::string> texts;
        for (const auto& t : list) texts.push_back(t->text);
        return texts;
    }
    static std::vector<bool> Active(const std::vector<engine::Ref<engine::SceneObject>>& list) {
        std::vector<bool> shown;
        for (const auto& o : list) shown.push_back(o->activeSelf());
        return shown;
    }
    // The names of the picture copies in the holder ("" when it holds none), with their scale.
    static std::string Copy(const engine::Ref<engine::SceneObject>& holder) {
        // All the copies are listed, not just the first, so a leftover from an earlier start shows
        // up as a second name.
        auto& t = holder->transform();
        if (t.childCount() == 0) return "";
        std::string text;
        for (int i = 0; i < t.childCount(); ++i) {
            auto* c = t.GetChild(i);
            // The scale is rounded to one decimal, which gives texts such as "Coins(Clone)@0.7"
            // that compare exactly.
            text += (text.empty() ? "" : " ") + c->sceneObject().name() + "@" +
                    engine::TextFormat::Format("{0:0.0}", c->localScale().x);
        }
        return text;
    }
    void Close(const std::shared_ptr<AppModalHandle<>>& h) {
        // The frame after the click lets the closed popup be cleared away before the next one
        // opens.
        View(h)->OnClickHandlerClose();
        Frame();
    }
};

TEST_F(CurrentEvent, GoalsReachedSetTheBarTheMarkerAndTheNextGoalLine) {
    Joined(0, SixGoals());
    struct Case {
        int score, reached;
        float x;
        const char* nextGoal;
    };
    // A goal counts as reached when the score equals its threshold: 99 reaches none and 100
    // reaches one. A score of 600 passes 100, 250 and 500, so three are reached and 1000 comes
    // next. Beyond the last goal nothing changes, as 25000 shows.
    const Case cases[] = {
        {0, 0, -290, "NEXT GOAL: 100 FOOD"},   {99, 0, -290, "NEXT GOAL: 100 FOOD"},
        {100, 1, -190, "NEXT GOAL: 250 FOOD"}, {600, 3, 70, "NEXT GOAL: 1000 FOOD"},
        {3999, 5, 340, "NEXT GOAL: 4000 FOOD"}, {4000, 6, 430, "GOAL COMPLETE!"},
        {25000, 6, 430, "GOAL COMPLETE!"},
    };
    for (const auto& c : cases) {
        auto row = stateModel->GetEvent("cup");
        // The score is changed on the loaded record, not in the database, and the popup picks it
        // up at its next opening.
        row->score = c.score;
        auto h = Open();
        auto* v = View(h);
        ASSERT_TRUE(v);
        std::vector<bool> reached(6, false);
        // The expected flags are filled from the front, since goals are reached in ascending order
        // without gaps.
        std::fill_n(reached.begin(), c.reached, true);
        EXPECT_EQ(Active(v->barArrows), reached) << c.score;
        EXPECT_EQ(Active(v->objectiveWonGfx), reached) << c.score;
        EXPECT_EQ(Of(v->nextGoalText), c.nextGoal) << c.score;
        EXPECT_EQ(Of(v->nextGoalPointsNumberText), std::to_string(c.score));
        const auto marker = v->pointsBubble->GetComponent<engine::RectTransform>()->anchoredPosition();
        EXPECT_FLOAT_EQ(marker.x, c.x) << c.score;
        EXPECT_FLOAT_EQ(marker.y, 25) << "the marker's height stays";
        // The popup writes the number of goals reached into the loaded record.
        EXPECT_EQ(service->GetCurrentEvents().front()->progressionIndex, c.reached) << c.score;
        Close(h);
    }
    // Starting again loads the stored row, where the index is still 0, which proves that the value
    // above was only held in memory.
    Start();
    EXPECT_EQ(stateModel->GetEvent("cup")->progressionIndex, 0) << "the popup does not save the record";
}

TEST_F(CurrentEvent, GoalSlotsShowThresholdsAndPrizesInAscendingOrder) {
    Joined(600, SixGoals());
    auto h = Open();
    auto* v = View(h);
    // Thresholds in the slots carry a thousands separator, unlike the next-goal line, which reads
    // "1000".
    const std::vector<std::string> thresholds{"100", "250", "500", "1,000", "2,000", "4,000"};
    EXPECT_EQ(Texts(v->pointsGoalTextNotWon), thresholds);
    EXPECT_EQ(Texts(v->pointsGoalTextWon), thresholds);
    // A single MysteryBox reads as "Lunch Box" and currency is shown as a grouped amount. The
    // Collectible at 2000 leaves the fifth text untouched.
    const std::vector<std::string> prizes{"50", "Lunch Box", "200", "1,500", kLaidOut, "3"};
    EXPECT_EQ(Texts(v->prizeTextNotWon), prizes);
    EXPECT_EQ(Texts(v->prizeTextWon), prizes);
    std::vector<std::string> icons;
    for (const auto& holder : v->prizeIcon) icons.push_back(Copy(holder));
    EXPECT_EQ(icons, (std::vector<std::string>{"Coins(Clone)@1.0", "LunchBox(Clone)@1.0", "Coins(Clone)@1.0",
                                               "Coins(Clone)@1.0", "", "Summon(Clone)@1.0"}))
        << "a state prize leaves its slot as laid out";

    // A second start replaces the copies of the first.
    Signal<CurrentEventPopupModalStarted>()->Dispatch();
    // The frame gives the replaced copies time to disappear before the holder is read again.
    Frame();
    EXPECT_EQ(Copy(v->prizeIcon[0]), "Coins(Clone)@1.0");
}

TEST_F(CurrentEvent, EveryListedGoalReachedIsCompleteAlsoWithFewerThanSix) {
    Joined(300, {Prize(200, 0, "SOFT", 10), Prize(100, 0, "SOFT", 5), Prize(300, 0, "SOFT", 20)});
    auto h = Open();
    auto* v = View(h);
    EXPECT_EQ(Of(v->nextGoalText), ModalPopupCurrentEvent::GoalComplete);
    // Completion depends on the goals the event lists, here three, not on the six slots; the
    // unused slots stay dark and keep their text.
    EXPECT_EQ(Active(v->barArrows), (std::vector<bool>{true, true, true, false, false, false}));
    EXPECT_EQ(Texts(v->pointsGoalTextWon),
              (std::vector<std::string>{"100", "200", "300", kLaidOut, kLaidOut, kLaidOut}));
    // The same x as for three goals reached out of six, so the marker follows the count reached
    // and not the share.
    EXPECT_FLOAT_EQ(v->pointsBubble->GetComponent<engine::RectTransform>()->anchoredPosition().x, 70);
    Close(h);

    stateModel->GetEvent("cup")->score = 250;
    h = Open();
    // A score of 250 passes 100 and 200 but not 300.
    EXPECT_EQ(Of(View(h)->nextGoalText), "NEXT GOAL: 300 FOOD");
}

TEST_F(CurrentEvent, RankPrizesFillTheTiersAndTheRankComesFromTheServer) {
    Rival("cup", "Ann", 900);
    Rival("cup", "Bo", 300);
    // The rank prizes are given out of order too. Sorted by rank, the first goes to the winners'
    // line and the other four fill the tiers from the top.
    Joined(600, SixGoals(),
           {Prize(3, 1, "SummonDusko", 3), Prize(1, 1, "MysteryBox", 5), Prize(2, 0, "SOFT", 2500),
            Prize(10, 1, "MysteryBox", 1), Prize(20, 2, "Collectible", 1)});
    auto h = Open();
    auto* v = View(h);
    EXPECT_EQ(Of(v->winnersPrizeText), "5 COINS") << "the first rank prize reads as coins whatever its kind";
    EXPECT_EQ(Copy(v->winnersPrizeImage), "WinnerCoins(Clone)@1.0");
    // Ranks 2, 3, 10 and 20 take four of the five tiers. The Collectible at rank 20 still gets its
    // rank text, but neither a reward text nor a picture.
    EXPECT_EQ(Texts(v->topPlaceTiersText), (std::vector<std::string>{"2", "3", "10", "20", kLaidOut}));
    EXPECT_EQ(Texts(v->tierRewardsText), (std::vector<std::string>{"2,500", "3", "Lunch Box", kLaidOut, kLaidOut}));
    std::vector<std::string> images;
    for (const auto& holder : v->tierRewardsImage) images.push_back(Copy(holder));
    // Tier pictures are copied at a scale of 0.7, while the winners' picture and the goal icons
    // keep 1.0.
    EXPECT_EQ(images, (std::vector<std::string>{"Coins(Clone)@0.7", "Summon(Clone)@0.7", "LunchBox(Clone)@0.7", "", ""}));

    EXPECT_EQ(Of(v->prizesYourRank), kLaidOut) << "until the server answers";
    ASSERT_TRUE(FramesUntil([&] { return Of(v->prizesYourRank) != kLaidOut; }));
    // Ann's 900 is ahead of this player's 600 and Bo's 300 is behind, so the rank is 2.
    EXPECT_EQ(Of(v->prizesYourRank), "2");
}

TEST_F(CurrentEvent, TheRankIsGroupedAndAFailedRankRequestLeavesTheText) {
    Joined(600, SixGoals());
    // The prepared answer replaces the server's own ranking, giving a rank high enough to need a
    // separator.
    Answer(Endpoint::EventNeighbors, {{"rank", 12345}, {"neighborsLeaderboard", json::array()}});
    auto h = Open();
    ASSERT_TRUE(FramesUntil([&] { return Of(View(h)->prizesYourRank) != kLaidOut; }));
    EXPECT_EQ(Of(View(h)->prizesYourRank), "12,345");
    EXPECT_EQ(Of(View(h)->winnersPrizeText), kLaidOut) << "no rank prizes: the winners' line stays";
    Close(h);

    Refuse(Endpoint::EventNeighbors, 404);
    h = Open();
    ASSERT_TRUE(FramesUntil([&] { return log.Contains("Rank request failed"); }));
    // A few more frames run after the failure is logged, so that a late write to the text would be
    // caught.
    Frames(3);
    EXPECT_EQ(Of(View(h)->prizesYourRank), kLaidOut);
}

TEST_F(CurrentEvent, TheBannerLoadsOnTheFirstFrameAndTheCounterShowsTheTimeLeft) {
    // The length is passed explicitly because the data contains zero bytes; without it the string
    // would end at the first one.
    probe.On("GET", "/banner.png", {200, std::string("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR\0\0\0\x14\0\0\0\x0a\x08\x06\0\0\0", 29), {}, "image/png"});
    Joined(0, SixGoals(), json::array(),
           {{"assets", {{{"id", "banner"}, {"assetType", 0}, {"value", probe.Url("/banner.png")}}}}});
    auto h = Open();
    auto* v = View(h);
    ASSERT_TRUE(v->BannerLoad());
    ASSERT_TRUE(FramesUntil([&] { return v->bannerImage->texture != nullptr; }));
    EXPECT_EQ(v->bannerImage->texture->width(), 20);
    EXPECT_EQ(Of(v->eventCounter), "2 Days");
    // The event has 48 hours left at opening. Taking off 24 hours and one second leaves 23:59:59,
    // so the counter changes from days to a clock.
    clock->Advance(Data::TimeSpan::FromHours(24) + Data::TimeSpan::FromSeconds(1));
    Frame();
    EXPECT_EQ(Of(v->eventCounter), "23:59:59");
    // Another 24 hours puts the time one second past the end, where the counter is empty and not
    // negative.
    clock->Advance(Data::TimeSpan::FromHours(24));
    Frame();
    EXPECT_EQ(Of(v->eventCounter), "");
}

TEST_F(CurrentEvent, AnEventWithoutAssetsLogsAndABannerThatFailsLeavesTheImageEmpty) {
    Joined(0, SixGoals());
    auto h = Open();
    EXPECT_TRUE(log.Contains(engine::LogChannel::Error, "Event with id cup has no assets defined"));
    // Without assets there is no address to load from, so no request is started.
    EXPECT_FALSE(View(h)->BannerLoad());
    Close(h);

    probe.On("GET", "/gone.png", {404, "", {}, "text/plain"});
    // Only the event's configuration is replaced; the player's entry stays, so the event is still
    // joined after the restart.
    Exec("DELETE FROM event_config");
    Row("event_config", Event("cup", {{"assets", {{{"id", "b"}, {"assetType", 0}, {"value", probe.Url("/gone.png")}}}}}));
    Start();
    h = Open();
    auto* v = View(h);
    ASSERT_TRUE(v->BannerLoad());
    ASSERT_TRUE(FramesUntil([&] { return v->BannerLoad()->isDone(); }));
    // The request being done does not mean that the popup has handled it yet, so two more frames
    // pass before the image is checked.
    Frames(2);
    EXPECT_FALSE(v->bannerImage->texture);
}

TEST_F(CurrentEvent, GoStartsALevelOfTheEventsRangeAndSetsTheEventMode) {
    Joined(0, SixGoals());
    std::set<std::string> levels;
    for (int seed = 0; seed < 40; ++seed) {
        // Seeding with the loop counter makes the forty draws the same on each run, so the set of
        // levels found below does not vary.
        engine::Random::InitState(seed);
        auto h = Open();
        View(h)->OnClickHandlerGoButton();
        EXPECT_TRUE(EventModeGlobalVars::isLevelEventMode());
        // Checked before the next frame, because GO has to close the popup within the click
        // itself.
        EXPECT_FALSE(manager->IsModalPresent()) << "closed at once";
        ASSERT_TRUE(match->GetLevel());
        levels.insert(*match->GetLevel());
        Frame();
    }
    EXPECT_EQ(levels, (std::set<std::string>{"5", "6", "7", "8"})) << "from 5 up to, not including, 9";
    // One load per click: a second load for the same press would raise the count above 40.
    EXPECT_EQ(loader.levelLoads, 40);
}

TEST_F(CurrentEvent, GoWithoutARisingPairOfWholeNumbersIsLoggedAndStartsNothing) {
    Joined(0, SixGoals());
    // The lists cover too few values, words, a falling pair, an equal pair, trailing characters
    // and an empty text. The upper bound is exclusive, so "5" to "5" holds no level to draw.
    const std::vector<std::vector<std::string>> lists{
        {}, {"5"}, {"a", "9"}, {"5", "nine"}, {"9", "5"}, {"5", "5"}, {"5x", "9"}, {"", "9"}};
    for (const auto& list : lists) {
        Exec("DELETE FROM event_config");
        Row("event_config", Event("cup", {{"levels", list}}));
        Start();
        // Cleared for each list, or the message of an earlier round would satisfy the check.
        log.Clear();
        auto h = Open();
        View(h)->OnClickHandlerGoButton();
        EXPECT_TRUE(log.Contains(engine::LogChannel::Error, "has no level range")) << json(list).dump();
        EXPECT_FALSE(EventModeGlobalVars::isLevelEventMode());
        EXPECT_TRUE(Shown(h)) << "the popup stays";
        // No level may be chosen either, so a refused GO leaves the match as it was.
        EXPECT_FALSE(match->GetLevel());
        Close(h);
    }
    EXPECT_EQ(loader.levelLoads, 0);
}

TEST_F(CurrentEvent, CloseAndBackClearTheEventModeAndCloseAtOnceWithoutASound) {
    Joined(0, SixGoals());
    for (bool viaBack : {false, true}) {
        // Switched on by hand, since otherwise the check after closing would pass without the
        // popup doing anything.
        EventModeGlobalVars::isLevelEventMode() = true;
        auto h = Open();
        // This call discards the sounds of the opening, so the later one reports only what closing
        // played.
        Played();
        if (viaBack) back->Press();
        else View(h)->OnClickHandlerClose();
        EXPECT_FALSE(EventModeGlobalVars::isLevelEventMode());
        EXPECT_FALSE(manager->IsModalPresent());
        EXPECT_TRUE(Played().empty());
        Frame();
    }
}

TEST_F(CurrentEvent, TheLeaderboardButtonOpensTheLeaderboardOverThePopupAndStartsIt) {
    Joined(0, SixGoals());
    // Counting starts before the popup opens, so an early or repeated start signal would be
    // noticed too.
    auto started = Count<EventLeaderboardPopupModalStarted>();
    auto h = Open();
    View(h)->OnClickHandlerLeaderboardsButton();
    Frame();
    EXPECT_EQ(*started, 1);
    EXPECT_FALSE(Shown(h)) << "moved to the background";
    ASSERT_TRUE(manager->Current());
    // The manager's current handle does not expose the template path through its general type, so
    // it is cast to the application's own handle; a null result means another kind of modal is on
    // top.
    auto* app = dynamic_cast<AppModalHandleBase*>(manager->Current().get());
    ASSERT_TRUE(app);
    EXPECT_EQ(app->TemplatePath(), PopupPaths::EventLeaderboard);
}

}  // namespace
}  // namespace Zintar::testing
