/*
 * Exercises the PlayerPrefs store in memory and the PlayerPrefs.json file that Save writes to the
 * persistent data folder. ResetForTests forgets the values in memory, so the next access loads the
 * file as a new process would. Because loading waits for that first access, a test that plants its
 * own file must write it, and start its LogCapture, before it touches the store.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/engine/Application.h"
#include "platform/engine/Debug.h"
#include "platform/engine/PlayerPrefs.h"

using engine::PlayerPrefs;

namespace {
// A file that cannot be opened gives an empty string, so a missing file shows up as a failed
// comparison and not as an exception.
std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}
// The temporary stream closes at the end of the statement, so the text is on disk before the next
// call reads it. The folder must exist already: a failed open goes unreported.
void WriteFile(const std::filesystem::path& path, const std::string& text) {
    std::ofstream(path) << text;
}
}  // namespace

TEST(PlayerPrefs, TypedValuesWithDefaults) {
    EXPECT_FALSE(PlayerPrefs::HasKey("n"));
    EXPECT_EQ(PlayerPrefs::GetInt("n"), 0);
    EXPECT_EQ(PlayerPrefs::GetInt("n", 7), 7);
    EXPECT_EQ(PlayerPrefs::GetFloat("f", 1.5f), 1.5f);
    EXPECT_EQ(PlayerPrefs::GetString("s"), "");
    EXPECT_EQ(PlayerPrefs::GetString("s", "dflt"), "dflt");

    PlayerPrefs::SetInt("n", -42);
    PlayerPrefs::SetFloat("f", 0.1f);
    PlayerPrefs::SetString("s", "héllo \"quoted\"\n");
    EXPECT_TRUE(PlayerPrefs::HasKey("n"));
    EXPECT_EQ(PlayerPrefs::GetInt("n", 7), -42);
    EXPECT_EQ(PlayerPrefs::GetFloat("f"), 0.1f);
    EXPECT_EQ(PlayerPrefs::GetString("s"), "héllo \"quoted\"\n");
}

TEST(PlayerPrefs, AKeyOfAnotherTypeGivesTheDefault) {
    PlayerPrefs::SetString("k", "12");
    EXPECT_EQ(PlayerPrefs::GetInt("k", -1), -1);
    EXPECT_EQ(PlayerPrefs::GetFloat("k", -1.0f), -1.0f);
    // From here the key holds an int and nothing else. The getters do not convert, so even
    // GetFloat gives its default and not 12.0.
    PlayerPrefs::SetInt("k", 12);  // a set replaces the type too
    EXPECT_EQ(PlayerPrefs::GetInt("k", -1), 12);
    EXPECT_EQ(PlayerPrefs::GetString("k", "none"), "none");
    EXPECT_EQ(PlayerPrefs::GetFloat("k", -1.0f), -1.0f);
}

TEST(PlayerPrefs, DeleteKeyAndDeleteAll) {
    PlayerPrefs::SetInt("a", 1);
    PlayerPrefs::SetInt("b", 2);
    PlayerPrefs::DeleteKey("a");
    // Deleting a key that was never set is allowed and leaves the other keys alone.
    PlayerPrefs::DeleteKey("never");
    EXPECT_FALSE(PlayerPrefs::HasKey("a"));
    EXPECT_TRUE(PlayerPrefs::HasKey("b"));
    PlayerPrefs::DeleteAll();
    EXPECT_FALSE(PlayerPrefs::HasKey("b"));
}

TEST(PlayerPrefs, SavedValuesSurviveARestartAndUnsavedOnesDoNot) {
    PlayerPrefs::SetInt("TimesLaunched", 3);
    // A whole number is the hard case for a float: written as plain 2 it would load as an int, and
    // GetFloat would then give its default.
    PlayerPrefs::SetFloat("volume", 2.0f);
    // Compared for exact equality after the reload, so the text in the file must carry enough
    // digits to restore the same float.
    PlayerPrefs::SetFloat("tiny", 1e-7f);
    PlayerPrefs::SetString("ip", "127.0.0.1");
    ASSERT_TRUE(PlayerPrefs::Save());
    PlayerPrefs::SetInt("unsaved", 1);

    PlayerPrefs::ResetForTests();  // a new process on the same folder
    EXPECT_EQ(PlayerPrefs::GetInt("TimesLaunched"), 3);
    EXPECT_EQ(PlayerPrefs::GetFloat("volume"), 2.0f);  // stays a float, not an int
    EXPECT_EQ(PlayerPrefs::GetInt("volume", -1), -1);
    EXPECT_EQ(PlayerPrefs::GetFloat("tiny"), 1e-7f);
    EXPECT_EQ(PlayerPrefs::GetString("ip"), "127.0.0.1");
    EXPECT_FALSE(PlayerPrefs::HasKey("unsaved"));

    PlayerPrefs::DeleteAll();
    // The emptied store has to be saved as well, so that the reload below reads a file without the
    // old keys.
    ASSERT_TRUE(PlayerPrefs::Save());
    PlayerPrefs::ResetForTests();
    EXPECT_FALSE(PlayerPrefs::HasKey("TimesLaunched"));
}

TEST(PlayerPrefs, SaveReplacesTheFileWholeAndLeavesNoTemporary) {
    const auto folder = engine::Application::persistentDataPath();
    PlayerPrefs::SetInt("a", 1);
    ASSERT_TRUE(PlayerPrefs::Save());
    EXPECT_EQ(PlayerPrefs::FilePath(), folder / "PlayerPrefs.json");
    // The second save meets an existing file, which is the case where a replacement could leave a
    // temporary behind. The folder listing below must then hold one name only.
    PlayerPrefs::SetInt("b", 2);
    ASSERT_TRUE(PlayerPrefs::Save());
    std::vector<std::string> names;
    for (auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    EXPECT_EQ(names, std::vector<std::string>{"PlayerPrefs.json"});
    EXPECT_EQ(nlohmann::json::parse(ReadFile(folder / "PlayerPrefs.json")),
              nlohmann::json({{"a", 1}, {"b", 2}}));
}

TEST(PlayerPrefs, UnreadableFileIsKeptAsideAndReported) {
    const auto folder = engine::Application::persistentDataPath();
    WriteFile(folder / "PlayerPrefs.json", "{ not json");
    // The capture starts before HasKey because that call triggers the load, and the load is what
    // logs the error.
    engine::LogCapture capture;
    EXPECT_FALSE(PlayerPrefs::HasKey("a"));
    EXPECT_TRUE(capture.Contains(engine::LogChannel::Error, "not valid JSON"));
    EXPECT_EQ(ReadFile(folder / "PlayerPrefs.json.unreadable"), "{ not json");
    // Once the bad file is set aside, its name is free again: a save and a reload must work as if
    // it had never been there.
    PlayerPrefs::SetInt("a", 1);
    ASSERT_TRUE(PlayerPrefs::Save());
    PlayerPrefs::ResetForTests();
    EXPECT_EQ(PlayerPrefs::GetInt("a"), 1);
}

TEST(PlayerPrefs, ValuesOfOtherKindsInTheFileAreIgnored) {
    const auto folder = engine::Application::persistentDataPath();
    WriteFile(folder / "PlayerPrefs.json",
              R"({"n": 5, "f": 0.5, "s": "x", "b": true, "o": {}, "big": 99999999999})");
    EXPECT_EQ(PlayerPrefs::GetInt("n"), 5);
    EXPECT_EQ(PlayerPrefs::GetFloat("f"), 0.5f);
    EXPECT_EQ(PlayerPrefs::GetString("s"), "x");
    EXPECT_FALSE(PlayerPrefs::HasKey("b"));
    EXPECT_FALSE(PlayerPrefs::HasKey("o"));
    EXPECT_EQ(PlayerPrefs::GetInt("big", -1), -1);  // out of range for an int
}

TEST(PlayerPrefs, NonFiniteFloatIsRefused) {
    // JSON has no way to write infinity or NaN, so such a value could not come back from the file.
    // The setter throws before storing anything, which leaves the key absent.
    EXPECT_THROW(PlayerPrefs::SetFloat("f", std::numeric_limits<float>::infinity()), std::invalid_argument);
    EXPECT_THROW(PlayerPrefs::SetFloat("f", std::numeric_limits<float>::quiet_NaN()), std::invalid_argument);
    EXPECT_FALSE(PlayerPrefs::HasKey("f"));
}

TEST(PlayerPrefs, EachTestStartsWithAnEmptyStore) {
    // The test main resets the store and gives every test its own data folder.
    EXPECT_FALSE(PlayerPrefs::HasKey("a"));
    EXPECT_FALSE(std::filesystem::exists(engine::Application::persistentDataPath() / "PlayerPrefs.json"));
}

TEST(PlayerPrefs, SaveThatCannotWriteReportsFailure) {
    const auto folder = engine::Application::persistentDataPath();
    WriteFile(folder / "blocker", "a file where a folder should be");
    // A regular file stands where a parent folder is needed, so the data folder cannot be created
    // whatever rights the user running the tests has. The local folder variable is a copy and
    // still names the old place.
    engine::Application::SetPersistentDataPath(folder / "blocker" / "data");
    PlayerPrefs::SetInt("a", 1);
    engine::LogCapture capture;
    EXPECT_FALSE(PlayerPrefs::Save());
    EXPECT_TRUE(capture.Contains(engine::LogChannel::Error, "PlayerPrefs: cannot write"));
    EXPECT_EQ(PlayerPrefs::GetInt("a"), 1);  // the values in memory are kept
}

TEST(PlayerPrefs, HostileFilesAreKeptAsideAndTheStoreStartsEmpty) {
    struct Case {
        std::string name;
        std::string text;  // empty: a folder stands where the file should be
        std::string reason;
    };
    const Case cases[] = {
        {"a folder in the file's place", "", "not a file"},
        {"deep nesting", "{\"a\":" + std::string(100000, '[') + std::string(100000, ']') + "}", "deeper than 256"},
        {"bytes that are not UTF-8", "{\"a\": \"\xFF\"}", "not UTF-8"},
    };
    // Every round ends with a good file saved and a bad one set aside. The reset and both removals
    // clear these, so that each round loads its own file and the check for ".unreadable" cannot
    // pass on a leftover. remove_all is needed because the first case sets aside a folder with
    // contents.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PlayerPrefs::ResetForTests();
        const auto folder = engine::Application::persistentDataPath();
        std::filesystem::remove_all(folder / "PlayerPrefs.json");
        std::filesystem::remove_all(folder / "PlayerPrefs.json.unreadable");
        if (c.text.empty()) {
            // The inner folder keeps the obstacle from being empty, so it cannot be overwritten or
            // removed like an empty folder; it has to be moved out of the way before Save can
            // succeed.
            std::filesystem::create_directories(folder / "PlayerPrefs.json" / "inside");
        } else {
            WriteFile(folder / "PlayerPrefs.json", c.text);
        }
        engine::LogCapture capture;
        EXPECT_NO_THROW(EXPECT_EQ(PlayerPrefs::GetInt("a", 3), 3));
        EXPECT_TRUE(capture.Contains(engine::LogChannel::Error, c.reason));
        EXPECT_TRUE(std::filesystem::exists(folder / "PlayerPrefs.json.unreadable"));
        PlayerPrefs::SetInt("a", 1);
        ASSERT_TRUE(PlayerPrefs::Save());
        PlayerPrefs::ResetForTests();
        EXPECT_EQ(PlayerPrefs::GetInt("a"), 1);
    }
}
