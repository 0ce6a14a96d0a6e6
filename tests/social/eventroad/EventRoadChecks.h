#pragma once
// What the two roads of the running event (this folder's headless one and the
// window's, tests/platform/window/road/EventRoad_test.cpp) read alike: the
// event the local game server runs now, a leaderboard line's score beside the
// player's name, and an achievement reported to the games service stand-in.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "platform/engine/SceneObject.h"
#include "platform/engine/Text.h"
#include "platform/engine/Transform.h"
#include "platform/social/GamesService.h"
#include "social/events/EventConfigModel.h"

namespace Zintar::testing {

// The id of the window of the shipped rolling event the table holds ("lunch-rush-YYYYMMDD"), or "".
inline std::string RunningEventId(const EventConfigModel& events) {
    for (const auto& event : events.GetAllConfigs())
        if (event.id.rfind("lunch-rush-", 0) == 0) return event.id;
    return {};
}

// Whether the leaderboard line that shows `name` (the name's text object, or null) shows `score` too.
inline bool LineShows(const engine::Text* name, int score) {
    if (!name || !name->transform().parent()) return false;
    for (auto* text : name->transform().parent()->sceneObject().GetComponentsInChildren<engine::Text>())
        if (text->text == std::to_string(score)) return true;
    return false;
}

// The achievement's platform id was reported to the games service at 100 percent.
inline ::testing::AssertionResult ReportedComplete(const std::string& achievementId) {
    const auto& reported = social::GamesService::Instance().Progress();
    if (std::any_of(reported.begin(), reported.end(), [&](const social::ReportedProgress& p) {
            return p.achievementId == achievementId && p.progress == 100;
        }))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << achievementId << " was not reported at 100 percent (" << reported.size()
                                         << " reports)";
}

}  // namespace Zintar::testing
