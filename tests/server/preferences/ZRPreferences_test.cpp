/*
 * Checks the typed preferences over the engine's PlayerPrefs, where the type of the default passed
 * to GetValue picks how the entry is read.
 */
#include "server/preferences/ZRPreferences.h"

#include <gtest/gtest.h>

#include "platform/engine/PlayerPrefs.h"

namespace {

using Zintar::ZRPreferences;

TEST(ZRPreferences, BoolsAreStoredAsOneOrZeroAndReadAsEqualToOne) {
    EXPECT_TRUE(ZRPreferences::GetValue("missing", true));
    EXPECT_FALSE(ZRPreferences::GetValue("missing", false));
    EXPECT_FALSE(ZRPreferences::HasKey("missing"));

    ZRPreferences::SetValue("flag", true);
    EXPECT_TRUE(ZRPreferences::HasKey("flag"));
    // The fallback of -1 differs from both stored forms, so a missing key cannot be mistaken for a
    // stored flag.
    EXPECT_EQ(engine::PlayerPrefs::GetInt("flag", -1), 1);
    // The int default selects the integer reading, so the stored flag shows as 1; the bool default
    // on the next line gives true from the same entry.
    EXPECT_EQ(ZRPreferences::GetValue("flag", 0), 1);
    EXPECT_TRUE(ZRPreferences::GetValue("flag", false));

    ZRPreferences::SetValue("flag", false);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("flag", -1), 0);
    EXPECT_FALSE(ZRPreferences::GetValue("flag", true));

    // Any integer other than 1 reads as false, whatever the default.
    ZRPreferences::SetValue("count", 2);
    EXPECT_FALSE(ZRPreferences::GetValue("count", true));
    // A text under the key is not an integer: the default decides.
    ZRPreferences::SetValue("text", "1");
    EXPECT_TRUE(ZRPreferences::GetValue("text", true));
    EXPECT_FALSE(ZRPreferences::GetValue("text", false));
}

TEST(ZRPreferences, TypedValuesSurviveARestartOnlyAfterSave) {
    ZRPreferences::SetValue("ServerTime", "2015-01-01T12:00:00");
    ZRPreferences::SetValue("ratio", 0.25f);
    ZRPreferences::SetValue("firstTimer", true);
    ZRPreferences::Save();
    ZRPreferences::SetValue("unsaved", 7);
    // Drops the values in memory as a restart would, so the reads below get only what Save had
    // written; "unsaved" was set after it and is back to its default.
    engine::PlayerPrefs::ResetForTests();

    EXPECT_EQ(ZRPreferences::GetValue("ServerTime", "none"), "2015-01-01T12:00:00");
    EXPECT_FLOAT_EQ(ZRPreferences::GetValue("ratio", 1.0f), 0.25f);
    EXPECT_TRUE(ZRPreferences::GetValue("firstTimer", false));
    EXPECT_EQ(ZRPreferences::GetValue("unsaved", -1), -1);

    ZRPreferences::DeleteKey("ratio");
    EXPECT_FALSE(ZRPreferences::HasKey("ratio"));
    ZRPreferences::DeleteAll();
    EXPECT_FALSE(ZRPreferences::HasKey("ServerTime"));
}

}  // namespace
