// The running timed event on the shipped game, started as scripts/play starts
// it (GameRoad.h) with the local game server, which always runs one, for a
// player who won level 1 by the mouse on an earlier visit: the map's
// event button counts it as available, its popup signs the player up under the
// proposed name, the current-event popup's GO plays an event level to its end
// while holding a wizard's seat (its first block earns "You_shall_not_pass",
// reported to the games service), and back on the map the current-event popup
// comes by itself with the level's meals as the event score, which the event
// leaderboard shows on the player's line. What is asserted is what a player
// sees (drawn texts, pixels); the models are read only to wait for the server
// and to check what was saved.
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <string>

#include "../../../social/eventroad/EventRoadChecks.h"
#include "GameRoad.h"
#include "gameplay/level/Game.h"
#include "platform/engine/Button.h"
#include "platform/engine/InputField.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Text.h"
#include "platform/engine/Transform.h"
#include "popups/events/ModalPopupCurrentEvent.h"
#include "social/achievements/AchievementStateModel.h"
#include "social/events/EventConfigModel.h"
#include "social/events/EventStateModel.h"

namespace Zintar::testing {
namespace {

class EventRoad : public GameRoad {
protected:
    // Old enough for the social services: the start-up signs in to the games service.
    void Preset() override { PresetAgeAnswered(true); }

    bool ShownWithin(std::string_view text, int frames) {
        return FramesUntil([&] { return Shows(text); }, frames);
    }
    engine::SceneObject* MapChild(const char* path) const {
        auto* map = engine::SceneObject::Find("Map");
        auto* found = map ? map->transform().Find(path) : nullptr;
        return found ? &found->sceneObject() : nullptr;
    }
};

TEST_F(EventRoad, APlayerJoinsTheRunningEventPlaysItsLevelAndFindsTheScoreOnItsLeaderboard) {
    // Level 1 won by the mouse on an earlier visit: the corridor's first door leads to the map.
    EarnByPlaying(1);
    ASSERT_FALSE(HasFatalFailure());
    engine::Button* tap = WaitForTapToPlay();
    ASSERT_NE(tap, nullptr);
    std::string eventId;
    ASSERT_TRUE(WaitUntil([&] { return !(eventId = RunningEventId(*Get<EventConfigModel>())).empty(); }))
        << "the start-up's download brings the server's running event";
    ASSERT_TRUE(ThroughTheFirstDoorToTheMap(*tap));
    // The map offers the next level by itself; its pre-level popup is closed first.
    ASSERT_TRUE(ShownWithin("PLAY", 5 * 60)) << Drawn();
    Frames(30);
    ASSERT_TRUE(ClickText("X"));
    ASSERT_TRUE(FramesUntil([&] { return !Shows("PLAY"); }, 120)) << Drawn();

    // --- The map's event button shows, counting the event as open.
    auto* button = MapChild("Hud/Event/Button");
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(FramesUntil([&] { return button->activeInHierarchy() && Shows("Available"); }, 120))
        << "the event button and its countdown; drawn: " << Drawn();
    Shot("event-map.png");
    {
        const auto drawn = DrawnRect(*button);
        ASSERT_TRUE(drawn);
        const SDL_Point face{static_cast<int>(drawn->x + 8), static_cast<int>(drawn->y + 8)};
        EXPECT_TRUE(Near(Pixel(face), {242, 191, 51, 255})) << "the button's face: " << Show(Pixel(face));
    }

    // --- Its popup: the open event, its time left, and the sign-up under a proposed name.
    Click(CentreOf(*button));
    ASSERT_TRUE(ShownWithin("NEW EVENT", 120)) << Drawn();
    ASSERT_TRUE(ShownWithin("SIGN UP", 60)) << Drawn();
    EXPECT_TRUE(FramesUntil([&] {
        const auto texts = DrawnTexts();
        return std::any_of(texts.begin(), texts.end(), [](const std::string& t) {
            return t.find(" Days") != std::string::npos || std::count(t.begin(), t.end(), ':') == 2;
        });
    }, 10)) << "the time left is counted down; drawn: " << Drawn();
    Shot("event-available.png");
    ASSERT_TRUE(ClickText("SIGN UP"));
    ASSERT_TRUE(ShownWithin("YOUR EVENT NAME", 120)) << Drawn();
    Frames(30);
    auto* field = engine::FindObjectOfType<engine::InputField>();
    ASSERT_NE(field, nullptr);
    const std::string name = field->text;
    ASSERT_GE(name.size(), 3u) << "a name is proposed";
    ASSERT_TRUE(ClickText("JOIN"));

    // --- Registered: the current-event popup with its first goal.
    ASSERT_TRUE(WaitUntil([&] { return Shows("NEXT GOAL: 5 FOOD"); })) << "the current event; drawn: " << Drawn();
    EXPECT_NE(Get<EventStateModel>()->GetEvent(eventId), nullptr) << "the registration is kept";
    Frames(20);
    Shot("event-current.png");
    {
        // ("GO" is also part of the goal's line: the button is clicked where it is drawn.)
        auto* popup = engine::FindObjectOfType<ModalPopupCurrentEvent>();
        ASSERT_NE(popup, nullptr);
        auto* go = popup->transform().Find("Frame/Go");
        ASSERT_NE(go, nullptr);
        Click(CentreOf(go->sceneObject()));
    }

    // --- The event level, played to its end holding the wizard's seat.
    ASSERT_TRUE(WaitUntil([&] {
        return Game::game() && Game::game()->state == Game::State::PLAYING && Game::game()->level;
    })) << "the event level never started; drawn: " << Drawn();
    Game* game = Game::game();
    const int level = std::stoi(game->level->id);
    EXPECT_TRUE(level >= 101 && level < 104) << "one of the event's levels: " << game->level->id;
    const SDL_Point seat = ScreenOf({-5, -1, 0});
    Press(seat);
    ASSERT_TRUE(FramesUntil([&] { return game->mealsEaten >= 2; }, 30 * 60)) << "meals while holding the seat";
    ASSERT_TRUE(FramesUntil([&] { return game->state != Game::State::PLAYING; }, 150 * 60)) << game->mealsEaten;
    Release(seat);
    const int meals = game->mealsEaten;
    ASSERT_TRUE(FramesUntil([&] { return Shows("MAP") || Shows("NEXT"); }, 20 * 60)) << "no end screen; " << Drawn();
    Frames(60);
    Shot("event-end.png");
    EXPECT_EQ(Get<EventStateModel>()->GetEventScore(eventId), meals) << "the level's meals are the event score";

    // The wizard's first block completed the achievement, reported at 100 percent.
    EXPECT_TRUE(Get<AchievementStateModel>()->GetAchievementStatus("You_shall_not_pass"));
    EXPECT_TRUE(ReportedComplete("zintar.achievement.you_shall_not_pass"));

    // --- Back on the map the current-event popup comes by itself, with the score.
    ASSERT_TRUE(ClickText(Shows("MAP") ? "MAP" : "NEXT"));
    ASSERT_TRUE(WaitForScene("MapUI"));
    ASSERT_TRUE(WaitUntil([&] { return Shows("LEADERBOARD") && Shows("NEXT GOAL"); }))
        << "the current event after its level; drawn: " << Drawn();
    EXPECT_TRUE(Shows(std::to_string(meals))) << "the event score is drawn; drawn: " << Drawn();
    Shot("event-after.png");

    // --- Its leaderboard: the player's line with the name and the score.
    ASSERT_TRUE(ClickText("LEADERBOARD"));
    ASSERT_TRUE(WaitUntil([&] { return Shows("BACK") && Shows(name); })) << "the player's line; drawn: " << Drawn();
    Frames(10);
    Shot("event-leaderboard.png");
    // The drawn name's line shows the score beside it.
    const auto line = [&] {
        auto* shown = TextObject(name);
        return shown && LineShows(shown->GetComponent<engine::Text>(), meals);
    };
    EXPECT_TRUE(line()) << "the line shows the event score " << meals << "; drawn: " << Drawn();
    {
        // The player's line stands inside the list, painted in the player's colour.
        auto& row = TextObject(name)->transform().parent()->sceneObject();
        auto& list = row.transform().parent()->parent()->parent()->sceneObject();
        const auto drawnRow = DrawnRect(row), drawnList = DrawnRect(list);
        ASSERT_TRUE(drawnRow && drawnList);
        EXPECT_GE(drawnRow->y, drawnList->y - 1) << "the line's top at " << drawnRow->y << ", the list's at " << drawnList->y;
        EXPECT_LE(drawnRow->y + drawnRow->h, drawnList->y + drawnList->h + 1);
        const SDL_Point face{static_cast<int>(drawnRow->x + 4), static_cast<int>(drawnRow->y + drawnRow->h / 2)};
        EXPECT_TRUE(Near(Pixel(face), {255, 192, 0, 255})) << "the player's line: " << Show(Pixel(face));
    }
    // The top of the bucket ranks the uploaded rows: the upload at the match's end carried the score.
    ASSERT_TRUE(ClickText("TOP"));
    EXPECT_TRUE(WaitUntil(line)) << "the top lines; drawn: " << Drawn();
}

}  // namespace
}  // namespace Zintar::testing
