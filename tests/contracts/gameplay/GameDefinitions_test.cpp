// The game's shared tables: grades by stars, the objective texts filled once,
// and the popup lists of the two pooled scenes.
#include <gtest/gtest.h>

#include <set>

#include "contracts/gameplay/GameDefinitions.h"
#include "contracts/gameplay/TutorialStep.h"

namespace Zintar {
namespace {

using Modes = GameDefinitions::GameModes;

TEST(GameDefinitions, GradesFollowTheStarsAndHoldOutOfRangeCountsAtTheEnds) {
    struct Case {
        int stars;
        const char* grade;
    };
    // Counts outside 0 to 3 are clamped, not rejected: -1 gets the grade of 0 and 4 gets the grade
    // of 3. The streamed star count names the failing case.
    for (const Case& c : {Case{0, "C"}, Case{1, "B"}, Case{2, "A"}, Case{3, "A+"}, Case{-1, "C"}, Case{4, "A+"}})
        EXPECT_EQ(GameDefinitions::Grade(c.stars), c.grade) << c.stars;
}

TEST(GameDefinitions, ObjectivesAreAddedOnceWithTheirExactApostrophes) {
    // The table is shared by the whole process, so this holds only if nothing has filled it
    // earlier in the same run.
    EXPECT_TRUE(GameDefinitions::objectives().empty());
    GameDefinitions::AddObjectives();
    auto& texts = GameDefinitions::objectives();
    ASSERT_EQ(texts.size(), 7u);
    EXPECT_EQ(texts.at(Modes::BASIC), "Get at least a B!");
    // These bytes are the UTF-8 form of the curly apostrophe. It is used here and for
    // BELLY_RUMBLE, while FIRST_TO_FINISH has the plain ASCII one, so the texts must not be
    // normalised to one style.
    EXPECT_EQ(texts.at(Modes::ANGER_MANAGEMENT), "Don\xE2\x80\x99t anger anyone");
    EXPECT_EQ(texts.at(Modes::FIRST_TO_FINISH), "Don't let anyone leave!");
    EXPECT_EQ(texts.at(Modes::NOWHERE_TO_RUN), "No sitting back down!");
    EXPECT_EQ(texts.at(Modes::BELLY_RUMBLE), "Don\xE2\x80\x99t stop cheating!");
    EXPECT_EQ(texts.at(Modes::RIOT), "Make all students angry!");
    EXPECT_EQ(texts.at(Modes::EVENT_MODE), "Cheat cheat cheat!");

    // A later start finds the table filled and changes nothing.
    texts[Modes::BASIC] = "changed";
    GameDefinitions::AddObjectives();
    EXPECT_EQ(texts.at(Modes::BASIC), "changed");
}

TEST(GameDefinitions, TheTwoScenesPoolDifferentPopups) {
    // A set drops repeats, so a size of 12 also shows that the map scene's list names 12 different
    // popups. The loop below then checks that no level popup is among them.
    const std::set<std::string> map(GameDefinitions::modalityPopupsForPoolMap.begin(),
                                    GameDefinitions::modalityPopupsForPoolMap.end());
    EXPECT_EQ(map.size(), 12u);
    for (const auto& path : GameDefinitions::modalityPopupsForPoolLevel) EXPECT_FALSE(map.contains(path)) << path;
    // The first and last entries pin the ends of the list, so reordering it can fail here even if
    // the contents are unchanged.
    EXPECT_EQ(GameDefinitions::modalityPopupsForPoolLevel.front(), "Prefabs/Popup/Level/PausePanel");
    EXPECT_EQ(GameDefinitions::modalityPopupsForPoolLevel.back(), "Prefabs/Popup/Level/PrelevelBooster");
}

TEST(TutorialNames, StepsAndKindsAreNamedForAnalytics) {
    EXPECT_EQ(ToString(TutorialStep::REMINDER_LEVEL_FAILED_DUE_TIME_OUT), "REMINDER_LEVEL_FAILED_DUE_TIME_OUT");
    EXPECT_EQ(ToString(TutorialStep::HUNGER_STEP_1), "HUNGER_STEP_1");
    // A value without a name falls back to its number as text, negative ones included, instead of
    // failing.
    EXPECT_EQ(ToString(static_cast<TutorialStep>(28)), "28");
    EXPECT_EQ(ToString(TutorialLevelType::BEAM), "BEAM");
    EXPECT_EQ(ToString(static_cast<TutorialLevelType>(-1)), "-1");
}

}  // namespace
}  // namespace Zintar
