/*
 * Checks that the player id kept in the preferences is read as text and as a number, where an
 * absent or malformed id gives the number 0.
 */
#include "server/preferences/PlayerInfoService.h"

#include <gtest/gtest.h>

#include "platform/engine/Debug.h"
#include "server/preferences/ZRPreferences.h"

namespace {

using namespace Zintar;

TEST(PlayerInfoService, ReadsTheStoredPlayerIdAsTextAndAsNumber) {
    PlayerInfoService info;
    EXPECT_EQ(info.PlayerId(), "0");
    EXPECT_EQ(info.NumericalPlayerId(), 0);
    // This is 2^53 + 1, which a double cannot hold, so a detour through floating point would
    // change the last digit.
    ZRPreferences::SetValue("playerId", "9007199254740993");
    EXPECT_EQ(info.PlayerId(), "9007199254740993");
    EXPECT_EQ(info.NumericalPlayerId(), 9007199254740993LL);
    // The last one exceeds the range of a 64-bit integer, and " 7" fails on its leading space.
    for (const char* bad : {"", "12x", " 7", "99999999999999999999"}) {
        SCOPED_TRACE(bad);
        ZRPreferences::SetValue("playerId", bad);
        engine::LogCapture log;
        EXPECT_EQ(info.NumericalPlayerId(), 0);
        EXPECT_TRUE(log.Contains(engine::LogChannel::Warning, "is not a number"));
    }
}

}  // namespace
