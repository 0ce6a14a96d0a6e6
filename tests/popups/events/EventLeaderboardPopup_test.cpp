// The event leaderboard popup on the real popup manager and event service,
// the local game server answering (or answering what a case needs): rows
// sorted by score, the player's row and the even rows painted, each answer
// replacing the rows, failed requests, and the scroll to the player's row.
#include <gtest/gtest.h>

#include "EventPopupWorld.h"
#include "analytics/catalogue/DeltaDNAEventsService.h"
#include "contracts/analytics/NullAnalyticsProvider.h"
#include "economy/catalogue/IAPConfigModel.h"
#include "economy/catalogue/ItemConfigModel.h"
#include "economy/levels/LevelStateModel.h"
#include "economy/levels/MapStateModel.h"
#include "economy/state/CurrencyStateModel.h"
#include "economy/state/InventoryStateModel.h"
#include "economy/state/ProgressStateModel.h"
#include "map/config/MapConfigModel.h"
#include "platform/engine/Image.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/ScrollRect.h"
#include "platform/engine/Text.h"
#include "popups/events/ModalPopupEventLeaderboard.h"

namespace Zintar::testing {
namespace {

// The colour a row keeps when it is not painted; the expected colours use it for odd rows other
// than the player's.
const engine::Color kTemplateColor{0.1f, 0.2f, 0.3f, 1};
// Taken from the view's own constants, so the expectations follow when those colours change.
const engine::Color kPlayer(ModalPopupEventLeaderboard::PlayerColor);
const engine::Color kEven(ModalPopupEventLeaderboard::EvenRowColor);

engine::SceneObject* Child(engine::SceneObject& parent, const std::string& name) {
    auto* child = engine::SceneObject::Create(name);
    child->transform().SetParent(&parent.transform(), false);
    return child;
}

engine::RectTransform* Rect(engine::SceneObject& o, float height) {
    auto* rect = o.AddComponent<engine::RectTransform>();
    rect->SetSizeDelta({400, height});
    return rect;
}

// Scroll view (300 high viewport) with its content, and an inactive row template beside it.
void LayOut(engine::SceneObject& o) {
    auto* v = o.AddComponent<ModalPopupEventLeaderboard>();
    // The nesting Scroll, Viewport, Content matters: the scroll test climbs two parents from the
    // content to reach the ScrollRect.
    auto* scroll = Child(o, "Scroll");
    scroll->AddComponent<engine::ScrollRect>();
    auto* viewport = Child(*scroll, "Viewport");
    Rect(*viewport, 300);
    auto* content = Child(*viewport, "Content");
    // The height stays 0 because nothing here lays out rows; the scroll test sets the content's
    // height itself.
    Rect(*content, 0);
    v->parent = content;
    // The template lies outside the content, so it is not counted among the rows.
    auto* row = Child(o, "Row");
    // The z of 9 and the scale of 2 are there to be changed: a shown row must have z 0 and scale 1
    // but keep x 3 and y 4.
    row->transform().SetLocalPosition({3, 4, 9});
    row->transform().SetLocalScale({2, 2, 2});
    auto* item = row->AddComponent<EventLeaderboardItem>();
    auto* background = row->AddComponent<engine::Image>();
    background->color = kTemplateColor;
    item->background = background;
    item->rank = Child(*row, "Rank")->AddComponent<engine::Text>();
    item->name = Child(*row, "Name")->AddComponent<engine::Text>();
    item->score = Child(*row, "Score")->AddComponent<engine::Text>();
    // Rows made from the inactive template have to be switched on by the view, which the first
    // test checks.
    row->SetActive(false);
    v->rowTemplate = row;
}

json Line(long long id, const std::string& name, int rank, int score) {
    return {{"playerId", id}, {"playerName", name}, {"rank", rank}, {"score", score}};
}

class RecordingAnalytics final : public NullAnalyticsProvider {
public:
    using NullAnalyticsProvider::LogEvent;
    // Overriding one overload would hide the others of the base, hence the using line above. An
    // event without a leaderboardName is recorded with nothing after the space, so it cannot match
    // "leaderboard cup".
    void LogEvent(const std::string& name, const AnalyticsParameters& parameters, bool) override {
        auto it = parameters.find("leaderboardName");
        events.push_back(name + " " + (it == parameters.end() ? "" : std::get<std::string>(it->second)));
    }
    std::vector<std::string> events;
};

// Tests call Joined first, then Open, and only then the row helpers, which read through the view
// that Open stores.
struct Leaderboard : EventPopupWorld {
    Leaderboard() { Template(PopupPaths::EventLeaderboard, "EventLeaderboardPopup", "", "", LayOut); }

    // The event and the player's entry are in the database before Start loads the models from it.
    void Joined(int score) {
        Row("event_config", Event("cup"));
        JoinAsMe("cup", score);
        Start();
    }
    std::shared_ptr<AppModalHandle<>> Open() {
        auto handle = PopupFrame::Open(manager, PopupPaths::EventLeaderboard, IModalMaskType::Masked, true, false,
                                       Signal<EventLeaderboardPopupModalStarted>());
        // Replaces the view of an earlier showing, so the helpers read the popup opened last.
        view = handle->View()->GetComponent<ModalPopupEventLeaderboard>();
        return handle;
    }
    engine::Transform& Content() const { return view->parent->transform(); }
    // Waits until the content holds `count` rows.
    bool RowsUntil(int count) {
        // Both the objects on screen and the view's own list must reach the count, so a state
        // where just one of them is filled does not pass.
        return FramesUntil([&] { return Content().childCount() == count && (int)view->meAndEventPlayersItems.size() == count; });
    }
    struct Shown {
        std::string rank, name, score, id;
        // The number behind the score text: a row can show "1,200" while this holds 1200.
        int scoreNumber;
        bool operator==(const Shown&) const = default;
    };
    std::vector<Shown> Rows() const {
        std::vector<Shown> rows;
        // Goes through the children in their order under the content, which is the order the rows
        // are shown in, so comparing the result also checks the sorting.
        for (int i = 0; i < Content().childCount(); ++i) {
            auto* item = Content().GetChild(i)->sceneObject().GetComponent<EventLeaderboardItem>();
            auto text = [](const TextWidgetRef& t) { return dynamic_cast<engine::Text*>(t.Get())->text; };
            rows.push_back({text(item->rank), text(item->name), text(item->score), item->ID, item->scoreNumber});
        }
        return rows;
    }
    std::vector<engine::Color> Colours() const {
        std::vector<engine::Color> colours;
        for (int i = 0; i < Content().childCount(); ++i)
            colours.push_back(Content().GetChild(i)->sceneObject().GetComponent<engine::Image>()->color);
        return colours;
    }
    // Null until Open has run.
    ModalPopupEventLeaderboard* view = nullptr;
};

TEST_F(Leaderboard, TheMeAnswerIsSortedByScoreWithThePlayersRowAndTheEvenRowsPainted) {
    // The prepared answer below is set before Open, because opening the popup is what requests the
    // neighbours.
    Joined(500);
    Answer(Endpoint::EventNeighbors,
           {{"rank", 12},
            {"neighborsLeaderboard",
             {Line(7, "Gus", 13, 480), Line(3, "Ann", 10, 1200), Line(4, "Bo", 11, 900), Line(5, "Me", 12, 500),
              Line(6, "Cy", 14, 20)}}});
    Open();
    ASSERT_TRUE(RowsUntil(5));
    EXPECT_EQ(Rows(), (std::vector<Shown>{{"10", "Ann", "1,200", "3", 1200},
                                          {"11", "Bo", "900", "4", 900},
                                          {"12", "Me", "500", "5", 500},
                                          {"13", "Gus", "480", "7", 480},
                                          {"14", "Cy", "20", "6", 20}}));
    // Colours go by position from 0: rows 0 and 4 are even, 1 and 3 keep the template's colour.
    // Row 2 is even as well, but it is the player's, and that colour wins.
    EXPECT_EQ(Colours(), (std::vector<engine::Color>{kEven, kTemplateColor, kPlayer, kTemplateColor, kEven}));
    // The answer's rank 12 matches the rank text of the third row, so the position counted from 0
    // is 2.
    EXPECT_EQ(view->PlayerPosition(), 2);
    for (int i = 0; i < Content().childCount(); ++i) {
        auto* row = Content().GetChild(i);
        EXPECT_TRUE(row->sceneObject().activeSelf());
        EXPECT_EQ(row->localPosition(), engine::Vector3(3, 4, 0)) << "x and y kept, z 0";
        EXPECT_EQ(row->localScale(), engine::Vector3(1, 1, 1));
    }
}

TEST_F(Leaderboard, EveryShowingReportsALeaderboardViewNamedByTheEvent) {
    Joined(0);
    // The analytics catalogue over the player's models.
    auto catalogue = std::make_shared<DeltaDNAEventsService>();
    auto recorder = std::make_shared<RecordingAnalytics>();
    // The item, level and map models are built and loaded first, because the player's state models
    // below are constructed over them.
    auto items = std::make_shared<ItemConfigModel>(db, configsSignal, std::make_shared<IAPConfigModel>(db, configsSignal));
    items->Init();
    auto levels = std::make_shared<LevelStateModel>(db, sharedSignal);
    levels->Init();
    auto maps = std::make_shared<MapConfigModel>(db, configsSignal);
    maps->Init();
    catalogue->analyticsService = recorder;
    catalogue->currencystate = std::make_shared<CurrencyStateModel>(db, statesSignal);
    catalogue->currencystate->Init();
    catalogue->inventoryStateModel = std::make_shared<InventoryStateModel>(db, statesSignal, items);
    catalogue->inventoryStateModel->Init();
    catalogue->mapStateModel = std::make_shared<MapStateModel>(db, statesSignal, parameters, levels, maps);
    catalogue->mapStateModel->Init();
    catalogue->progressState = std::make_shared<ProgressStateModel>(db, statesSignal, nullptr);
    catalogue->progressState->Init();
    // This model is created by Start, so Joined has to run before the catalogue is put together.
    catalogue->generalParametersConfigModel = parameters;
    // Bound before the popup opens, so that it is there when the view looks for it.
    context.injectionBinder().Bind<DeltaDNAEventsService>().ToValue(catalogue);

    Open();
    view->OnClickHandlerTop();
    view->OnClickHandlerMe();
    // One report each for opening, Top and Me. No frame is stepped in between, so a report goes
    // out with the request and not with the server's answer.
    EXPECT_EQ(recorder->events, (std::vector<std::string>(3, "leaderboard cup")));
}

TEST_F(Leaderboard, TopAndMeFromTheServerEachReplaceTheRowsShown) {
    // The rivals exist on the server only, so their rows can reach the popup solely through a real
    // answer.
    Rival("cup", "Ann", 900);
    Rival("cup", "Bo", 300);
    Joined(600);
    Open();
    ASSERT_TRUE(RowsUntil(3));
    auto names = [&] {
        std::vector<std::string> n;
        for (const auto& r : Rows()) n.push_back(r.name);
        return n;
    };
    EXPECT_EQ(names(), (std::vector<std::string>{"Ann", "Me", "Bo"}));
    EXPECT_EQ(view->PlayerPosition(), 1);

    view->OnClickHandlerTop();
    // Since the press empties the list, the wait for three rows below can only be met by the new
    // answer.
    EXPECT_EQ(Content().childCount(), 0) << "emptied at the press";
    ASSERT_TRUE(RowsUntil(3));
    EXPECT_EQ(names(), (std::vector<std::string>{"Ann", "Me", "Bo"}));
    EXPECT_EQ(Colours()[1], kPlayer);
    // These rows come from the real server, so the marked one carries the id this device logged in
    // with.
    EXPECT_EQ(Rows()[1].id, playerId);

    view->OnClickHandlerMe();
    // Two presses send two requests. If an answer added its rows instead of replacing them, six
    // would be left after the extra frames.
    view->OnClickHandlerMe();
    ASSERT_TRUE(RowsUntil(3));
    Frames(5);
    EXPECT_EQ(Content().childCount(), 3) << "the last answer replaces the earlier one";
}

// In the second case the row even carries this player's own id and still stays unmarked: the row
// is found by its rank text, not by its id.
TEST_F(Leaderboard, NoRowIsMarkedForAnAbsentPlayerOrAGroupedRank) {
    Joined(0);
    struct Case {
        Endpoint endpoint;
        json answer;
        // Opening asks for the neighbours, so a case about the top list also needs the Top button
        // pressed.
        bool top;
    };
    const Case cases[] = {
        // The player is not among the top lines: rank -1.
        {Endpoint::EventTop, {{"topLeaderboard", {Line(3, "Ann", 1, 90), Line(4, "Bo", 2, 80)}}}, true},
        // Rank 1000 is written "1,000" in the row and never equals the plain "1000".
        {Endpoint::EventNeighbors,
         {{"rank", 1000}, {"neighborsLeaderboard", {Line(3, "Ann", 999, 90), Line(std::stoll(playerId), "Me", 1000, 80)}}},
         false},
    };
    for (const auto& c : cases) {
        Answer(c.endpoint, c.answer);
        auto h = Open();
        if (c.top) view->OnClickHandlerTop();
        ASSERT_TRUE(RowsUntil(2));
        // Scrolling happens two frames after the rows appear, so three frames are enough for an
        // unwanted scroll to show.
        Frames(3);
        EXPECT_EQ(view->PlayerPosition(), -1);
        EXPECT_EQ(Colours(), (std::vector<engine::Color>{kEven, kTemplateColor}));
        EXPECT_FLOAT_EQ(Content().localPosition().y, 0) << "not scrolled";
        view->OnClickHandlerBack();
        EXPECT_FALSE(manager->IsModalPresent()) << "back closes at once";
        Frame();
    }
}

TEST_F(Leaderboard, FailedRequestsLeaveTheListEmpty) {
    Joined(0);
    Answer(Endpoint::EventNeighbors, {{"rank", 1}, {"neighborsLeaderboard", {Line(5, "Me", 1, 10)}}});
    Open();
    // One row is on screen first, so the empty list later is the result of the button and not of a
    // list that was never filled.
    ASSERT_TRUE(RowsUntil(1));
    Refuse(Endpoint::EventTop);
    Refuse(Endpoint::EventNeighbors);
    view->OnClickHandlerTop();
    // The press has already emptied the list, so its emptiness alone proves nothing; the log line
    // shows that the failed answer was handled.
    ASSERT_TRUE(FramesUntil([&] { return log.Contains("HandleGetTopLeaderboardResponse (result="); }));
    Frames(3);
    EXPECT_EQ(Content().childCount(), 0) << "a failed top answers with no rows";
    view->OnClickHandlerMe();
    ASSERT_TRUE(FramesUntil([&] { return log.Contains("Leaderboard request failed"); }));
    EXPECT_EQ(Content().childCount(), 0);
    EXPECT_TRUE(view->meAndEventPlayersItems.empty());
}

TEST_F(Leaderboard, TheListScrollsTwoFramesLaterToCentreThePlayersRowWithinTheContent) {
    Joined(0);
    struct Case {
        int rows, player;
        float y;  // with a 300 high viewport and content 148 per row
    };
    // Before it is held in range, the target is -h/2 + player * 148 + 71 - v/2. With h 1480 and v
    // 300, player 0 gives -819, which is held at -740, and player 9 gives 513, held at 440. Two
    // rows are 296 high, less than the viewport.
    const Case cases[] = {
        {10, 5, -79},   // -740 + 740 + 71 - 150
        {10, 0, -740},  // held at the top: -h/2
        {10, 9, 440},   // held at the bottom: (h - 2v) / 2
        {2, 1, 0},      // the rows fit the viewport: no scroll
    };
    for (const auto& c : cases) {
        json lines = json::array();
        // Falling scores keep the lines in the given order after sorting, and rank i + 1 makes the
        // player's rank c.player + 1 land on position c.player.
        for (int i = 0; i < c.rows; ++i) lines.push_back(Line(100 + i, "P" + std::to_string(i), i + 1, 1000 - i));
        Answer(Endpoint::EventNeighbors, {{"rank", c.player + 1}, {"neighborsLeaderboard", lines}});
        auto h = Open();
        // The height is set right after opening, before the rows and the scroll that follows them,
        // because the scroll position is computed from it.
        view->parent->GetComponent<engine::RectTransform>()->SetSizeDelta({400, 148.0f * c.rows});
        auto* scroll = view->parent->transform().parent()->parent()->sceneObject().GetComponent<engine::ScrollRect>();
        // A velocity other than zero, so the check at the end can tell that the view stopped a
        // running movement.
        scroll->velocity = {0, 40};
        ASSERT_TRUE(RowsUntil(c.rows));
        EXPECT_EQ(view->PlayerPosition(), c.player);
        // Checked in the very frame the rows are found, before the delayed scroll has had its two
        // frames.
        EXPECT_FLOAT_EQ(Content().localPosition().y, 0) << "not before two frames";
        Frames(2);
        EXPECT_FLOAT_EQ(Content().localPosition().y, c.y) << c.rows << " rows, player at " << c.player;
        EXPECT_EQ(scroll->velocity, engine::Vector2(0, 0)) << "the movement stops";
        view->OnClickHandlerBack();
        Frame();
    }
}

}  // namespace
}  // namespace Zintar::testing
