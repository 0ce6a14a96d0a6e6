// The watcher figure: triggers only when its animation allows them, and the
// toy that shrinks and grows through one per-frame callback.
#include "WatcherWorld.h"

namespace Zintar::testing {
namespace {

// Reads a trigger as a bool: true from the moment it is set until a transition consumes it or it
// is reset.
bool TriggerSet(const Watcher* w, const char* name) { return w->animator->GetBool(name); }

TEST_F(Classroom, StartWatchingInWatchingOrOnTheWaySetsNoTriggerAndLeavesTheToy) {
    Build(false, 2);
    watcher->StartWatching();
    EXPECT_TRUE(TriggerSet(watcher, "watch"));
    // Two pieces but a count of 1: what is counted is the callback, which handles the whole toy.
    EXPECT_EQ(watcher->toyChanging(), 1u);
    Frame();  // now IdleToWatching; the toy shrinking
    EXPECT_TRUE(watcher->isWatching());
    // Cleared by hand, so that the next check can only see what the second StartWatching sets.
    watcher->animator->ResetTrigger("watch");
    watcher->StartWatching();
    EXPECT_FALSE(TriggerSet(watcher, "watch"));
    for (int i = 0; i < 10; ++i) Frame();
    EXPECT_EQ(watcher->toyChanging(), 0u);
    for (auto* piece : toy) {
        EXPECT_FALSE(piece->activeSelf());
        EXPECT_FLOAT_EQ(piece->transform().localScale().x, 0);
        EXPECT_FLOAT_EQ(piece->transform().localScale().z, 1);  // z kept
    }
    EXPECT_TRUE(watcher->hidden);
}

TEST_F(Classroom, TogglingTwiceWhileShrinkingKeepsOneCallbackThatFinishesTheShrink) {
    Build(false, 1);
    watcher->ToggleVisibilityOfWatcherToy();
    Frame();
    // This call lands in the middle of the shrink; the toy must still end hidden instead of
    // turning back.
    watcher->ToggleVisibilityOfWatcherToy();
    EXPECT_EQ(watcher->toyChanging(), 1u);
    for (int i = 0; i < 10; ++i) Frame();
    EXPECT_TRUE(watcher->hidden);
    EXPECT_EQ(watcher->toyChanging(), 0u);
    watcher->ToggleVisibilityOfWatcherToy();  // grows back over half a second
    // 20 frames are 0.33 s of the half second, so the toy is still below full size; 15 more make
    // 0.58 s.
    for (int i = 0; i < 20; ++i) Frame();
    EXPECT_TRUE(toy[0]->activeSelf());
    EXPECT_LT(toy[0]->transform().localScale().x, 1);
    for (int i = 0; i < 15; ++i) Frame();
    EXPECT_FLOAT_EQ(toy[0]->transform().localScale().x, 1);
    EXPECT_FALSE(watcher->hidden);
}

TEST_F(Classroom, ResetInIdleSetsNoTriggerButRestoresTheToyAndAnEmptyToyNeverChanges) {
    Build(false, 1);
    watcher->EnableWatcherToy(false);
    EXPECT_FALSE(toy[0]->activeSelf());
    // The figure is already in Idle, so only the toy has anything to restore.
    watcher->ResetWatcher();
    EXPECT_FALSE(TriggerSet(watcher, "reset"));
    EXPECT_TRUE(toy[0]->activeSelf());
    EXPECT_FLOAT_EQ(toy[0]->transform().localScale().x, 1);

    watcher->elementsForHide.clear();
    watcher->StartWatching();
    watcher->StopWatching();
    EXPECT_EQ(watcher->toyChanging(), 0u);
    // With no pieces, neither call may leave a further entry in the updater.
    EXPECT_EQ(watcher->updater.size(), 1u);
}

}  // namespace
}  // namespace Zintar::testing
