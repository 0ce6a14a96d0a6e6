// The sound tables: their built-in clip names, which resource each accessor
// takes, descriptions read from files, and the random draw of a clip.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <utility>

#include "SoundTestSupport.h"
#include "TempDir.h"
#include "platform/engine/Application.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Random.h"
#include "presentation/sound/CustomSoundMapping.h"

namespace Zintar::testing {
namespace {

using Expected = std::vector<std::pair<std::string, std::string>>;

// In declaration order, as the designers listed them (misspelt clip names included).
const Expected kDefaults = {
    {"GeneralButtonClick", "general_button"}, {"MenuSlideIn", "menu_slide_in"},
    {"MenuSlideOut", "menu_slide_out"}, {"MatchStart", "match_start"}, {"MatchEndList", "match_start"},
    {"GameMusic", "game-music"}, {"MusicMenu", "music-menu"}, {"MusicStartScreen", "music-menu"},
    {"MusicPowerupGhost", "music-powerup-ghost"}, {"MusicPowerupPizza", "music-powerup-pizza"},
    {"MusicPowerupPibbo", "music-powerup-pibbo"}, {"MusicPowerupDusko", "music-powerup-dusko"},
    {"MusicPowerupPlushk", "music-powerup-plushk"}, {"MenuTap", "menu-tap"}, {"MenuClose", "menu-close"},
    {"PopupAppear", "popup-appear"}, {"PopupClose", "popup-close"}, {"GiftAppear", "gift-apear"},
    {"GiftShakeLoop", "gift-shake-loop"}, {"GiftOpen", "gift-open"}, {"ObjectiveAppear", "objective-appear"},
    {"ObjectiveClose", "objective-close"}, {"Star1", "star-1"}, {"Star2", "star-2"}, {"Star3", "star-3"},
    {"ScoreCounterLoop", "score-counter-loop"}, {"CoinCounterLoop", "coin-counter-loop"},
    {"TapLevelOnMap", "tap-level-on-map"}, {"StarFeedBar1", "star-add-to-bar-1"},
    {"StarFeedBar2", "star-add-to-bar-2"}, {"StarFeedBar3", "star-add-to-bar-3"},
    {"MapStarsAnimation", "map-stars-animation"}, {"MogwinWalkingLoop", "mogwin-walking-loop"},
    {"MogwinBeggingLoop", "mogwin-begging-loop"}, {"MogwinEats", "mogwin-eats-1"},
    {"PatronAngerStart", "patron-anger-start"}, {"PatronBlockDeny", "patron-block-deny"},
    {"PatronLeaveStopped", "patron-leave-stopped"}, {"BabyCry", "baby-cry"}, {"BabyCrySignal", "baby-cry-signal"},
    {"BabyCryStopped", "baby-cry-stopped"}, {"WizardPoof", "wizard-poof"}, {"WizardVanish", "wizard-vanish"},
    {"AlienBeam", "alien-beam"}, {"SleepyBlock", "sleepy-block"}, {"PowerupSpawn", "powerup-spawn"},
    {"PowerupTaken", "powerup-taken"}, {"PowerupSuperhero", "superhero-pick-up"},
    {"PowerupPibboDistract", "powerup-pibbo-distract"}, {"FreezeTime", "freeze-time"}, {"CoinPops", "coin-pops"},
    {"WatcherSignal", "watcher-signal"}, {"WatcherBeamSpread", "watcher-beam-spread"},
    {"WatcherBeamRetract", "watcher-beam-retract"}, {"WatcherCatch", "watcher-catch"},
    {"DuskoAppear", "dusko-appear"}, {"DuskoLeave", "dusko-leave"}, {"LevelTimerWarning", "level-timer-warning"},
    {"HungerBarWarning", "hunger-bar-warning"}, {"PauseTimerCount", "pause-timer-count"}, {"Revive", "revive"},
    {"LevelStart", "level-start"}, {"LevelBusted", "level-busted"}, {"LevelWinBig", "level-win-big"},
    {"LevelWinSmall", "level-win-small"}, {"KittrelCatch", "kittrel-catch"}, {"KittrelEnter", "kittrel-enter"},
    {"KittrelLeave", "kittrel-leave"}, {"KittrelSignal", "kittrel-signal"},
};

// Flattens a table into name and clip pairs that compare directly with kDefaults. Each built-in
// list must hold exactly one clip, so a second clip is reported here by name instead of being
// dropped unnoticed by front().
Expected ListsOf(SoundMapping& table) {
    Expected lists;
    for (const auto& [name, list] : table.Lists()) {
        EXPECT_EQ(list->size(), 1u) << name;
        // EXPECT_EQ above does not stop the test, so an empty list still reaches this line. It
        // becomes an empty string, because front() on an empty vector is undefined.
        lists.emplace_back(name, list->empty() ? "" : list->front());
    }
    return lists;
}

// Compares whole ordered vectors, so a renamed, missing, extra or moved entry fails. A new list in
// the table therefore needs its row in kDefaults at the matching position.
TEST(SoundMappingDefaults, ANewTableHoldsTheBuiltInClipNamesInOrder) {
    CustomSoundMapping custom;
    EXPECT_EQ(ListsOf(custom), kDefaults);
    SoundMapping framework;
    // The framework's table holds just the first five rows, GeneralButtonClick to MatchEndList.
    // The game's table lists the same five first and its own after them, which is why one expected
    // vector serves both.
    EXPECT_EQ(ListsOf(framework), Expected(kDefaults.begin(), kDefaults.begin() + 5));
    // Reads the field itself rather than Lists(), which ties the member GiftAppear to its clip
    // name.
    EXPECT_EQ(custom.GiftAppear, SoundList{"gift-apear"});
}

// Points the engine's content path at a temporary directory, so a table can be found only if the
// test registers it or writes its JSON file there.
struct SoundMappingFiles : SoundTest {
    ::zintar::testing::TempDir content{"zintar-content"};
    void SetUp() override {
        // The base fixture empties the table registry, so a table found by an earlier test cannot
        // answer this test's lookups.
        SoundTest::SetUp();
        // An ofstream does not create missing directories. Without this step Write() would fail
        // silently and the tests would see no description at all.
        std::filesystem::create_directories(content.path() / "resources");
        engine::Application::SetContentPath(content.path());
    }
    void Write(const std::string& name, const std::string& text) {
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement and a lookup on the next line reads the full text. Opening it also truncates,
        // so writing the same name again replaces the old description.
        std::ofstream(content.path() / "resources" / (name + ".json")) << text;
    }
};

// Walks through the lookup with nothing registered, with one kind of table at a time, and with
// both kinds under each other's names.
TEST_F(SoundMappingFiles, EachAccessorTakesOnlyATableOfItsKind) {
    EXPECT_EQ(SoundMapping::Map(), nullptr);
    EXPECT_EQ(CustomSoundMapping::Map(), nullptr);

    auto plain = std::make_shared<SoundMapping>();
    SoundMappingResources::Add("SoundMapping", plain);
    EXPECT_EQ(SoundMapping::Map(), plain);
    EXPECT_EQ(CustomSoundMapping::Map(), nullptr);

    // A found table is kept, so the registry has to be emptied before each new arrangement, or the
    // accessors would go on returning the old one.
    SoundMappingResources::ResetForTests();
    auto custom = std::make_shared<CustomSoundMapping>();
    SoundMappingResources::Add("CustomSoundMapping", custom);
    // The game's table is also a framework table, so both accessors return the same object.
    EXPECT_EQ(SoundMapping::Map(), custom);
    EXPECT_EQ(CustomSoundMapping::Map(), custom);

    // The game's table under the framework's name is still the game's table.
    SoundMappingResources::ResetForTests();
    // The two names are swapped on purpose. The framework's accessor accepts either kind and takes
    // what stands under "CustomSoundMapping". The game's accessor passes over the plain table
    // there and finds its own kind under "SoundMapping".
    SoundMappingResources::Add("CustomSoundMapping", plain);
    SoundMappingResources::Add("SoundMapping", custom);
    EXPECT_EQ(SoundMapping::Map(), plain);
    EXPECT_EQ(CustomSoundMapping::Map(), custom);

    // Kept once found.
    SoundMappingResources::Add("CustomSoundMapping", std::make_shared<CustomSoundMapping>());
    EXPECT_EQ(SoundMapping::Map(), plain);
}

TEST_F(SoundMappingFiles, ADescriptionReplacesTheListsItNamesAndKeepsTheOthers) {
    // An empty array differs from an absent key: MenuTap is named and becomes empty, while
    // MusicMenu is not named and keeps its built-in clip.
    Write("CustomSoundMapping", R"({"type": "CustomSoundMapping", "GameMusic": ["a", "b"], "MenuTap": []})");
    auto table = CustomSoundMapping::Map();
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->GameMusic, (SoundList{"a", "b"}));
    EXPECT_TRUE(table->MenuTap.empty());
    EXPECT_EQ(table->MusicMenu, SoundList{"music-menu"});
    // Compares pointers: both accessors must share the one table read from the file, not hold a
    // copy each.
    EXPECT_EQ(SoundMapping::Map(), table);
}

TEST_F(SoundMappingFiles, AFaultyDescriptionIsLoggedAndGivesNoTable) {
    // In order: an unknown list name, a game list in a framework table, a string instead of an
    // array, a number as a clip, no type, broken JSON and an unknown type. One fault is enough to
    // refuse the whole table.
    for (const char* text : {R"({"type": "CustomSoundMapping", "GameMusik": ["a"]})",
                             R"({"type": "SoundMapping", "GameMusic": ["a"]})",
                             R"({"type": "CustomSoundMapping", "MenuTap": "menu-tap"})",
                             R"({"type": "CustomSoundMapping", "MenuTap": [1]})", R"({"MenuTap": ["x"]})", "[1, 2",
                             R"({"type": "Mapping"})"}) {
        SCOPED_TRACE(text);
        // Were one text wrongly accepted, its table would be kept and returned for the texts after
        // it, so each pass starts from an empty registry.
        SoundMappingResources::ResetForTests();
        Write("CustomSoundMapping", text);
        // Opened before the lookup, since the lookup reads the file and logs the fault. A new
        // capture in each pass keeps an earlier text's message from satisfying the check.
        engine::LogCapture log;
        EXPECT_EQ(CustomSoundMapping::Map(), nullptr);
        EXPECT_TRUE(log.Contains("SoundMapping: the table \"CustomSoundMapping\" is faulty"));
    }
}

TEST_F(SoundTest, AClipIsDrawnAtRandomFromItsListAtEachPlay) {
    // An empty list gives no path, which is different from a path with an empty name. A single
    // clip gets the "Sounds/" prefix.
    EXPECT_EQ(SoundMapping::GetSoundClipPathForEventType({}), std::nullopt);
    EXPECT_EQ(SoundMapping::GetSoundClipPathForEventType({"x"}), "Sounds/x");
    // A fixed seed makes the draws the same on each run.
    engine::Random::InitState(7);
    auto manager = Started();
    std::set<std::string> heard;
    // With an even draw among three clips, the chance that a given one is missed 60 times is
    // (2/3)^60, far below one in a billion. A missing name therefore means that the choice is not
    // made anew at each play.
    for (int i = 0; i < 60; ++i) manager->PlaySound({"click", "whoosh", "pop"}, SoundLayer::Main, false);
    for (const auto& record : Plays()) heard.insert(record.clip);
    EXPECT_EQ(heard, (std::set<std::string>{"click", "whoosh", "pop"}));
}

// The shipped content: the game's table and a clip for every name it holds.
TEST(ShippedSounds, EveryListOfTheShippedTableNamesAShippedClip) {
    // Drops a table that an earlier test may have registered, so that the lookup has to find the
    // shipped one.
    SoundMappingResources::ResetForTests();
    auto table = CustomSoundMapping::Map();
    ASSERT_NE(table, nullptr) << "no CustomSoundMapping under " << engine::Application::contentPath();
    for (const auto& [name, list] : table->Lists()) {
        // An empty list would pass the clip loop below without a single check, so it is refused
        // first.
        ASSERT_FALSE(list->empty()) << name;
        for (const auto& clip : *list)
            EXPECT_NE(engine::AudioResources::LoadClip("Sounds/" + clip), nullptr) << name << ": " << clip;
    }
    auto mixer = engine::AudioResources::LoadMixer("ZRMasterMixer");
    ASSERT_NE(mixer, nullptr);
    EXPECT_FALSE(mixer->FindMatchingGroups("Main").empty());
    EXPECT_FALSE(mixer->FindMatchingGroups("Music").empty());
    SoundMappingResources::ResetForTests();
}

}  // namespace
}  // namespace Zintar::testing
