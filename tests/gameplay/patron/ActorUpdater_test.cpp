// An actor's per-frame callback list: what a pass runs while its callbacks
// change the list, and what the list holds afterwards.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "gameplay/patron/ActorUpdater.h"

namespace Zintar {
namespace {

// Checks a keyed callback list whose callbacks add, remove, copy or invoke while a pass is
// running. Tests fill the list through World, call Invoke, then compare the logged names with what
// should have run, and Keys with what should remain. A running pass keeps to the keys it began
// with, while Has, a copy and a nested pass see the changes made so far.
enum class Step { A, B, C };

struct World {
    ActorUpdater<Step> updater;
    std::vector<std::string> ran;
    // Logs the name before running also, so a callback that throws or starts a nested pass is
    // already in ran.
    void Add(Step key, const std::string& name, std::function<void()> also = {}) {
        updater.Add(key, [this, name, also] {
            ran.push_back(name);
            if (also) also();
        });
    }
};

TEST(ActorUpdater, ChangesMadeDuringAPassCountFromTheNextPassInTheOrderMade) {
    World w;
    bool hadC = false, hadA = true;
    w.Add(Step::A, "a", [&] {
        w.updater.Remove(Step::B);  // B was there at the start: it still runs now
        w.Add(Step::C, "c");        // not now
        hadC = w.updater.Has(Step::C);
        w.updater.Remove(Step::A);  // itself: it finishes
        hadA = w.updater.Has(Step::A);
        // The removed key rejoins at the end, not in its old place: A, B becomes C, A.
        w.Add(Step::A, "a again");  // back, after C
    });
    w.Add(Step::B, "b");
    w.updater.Invoke();
    EXPECT_EQ(w.ran, (std::vector<std::string>{"a", "b"}));
    EXPECT_TRUE(hadC) << "Has tells the list as changed so far";
    EXPECT_FALSE(hadA);
    EXPECT_EQ(w.updater.Keys(), (std::vector<Step>{Step::C, Step::A}));
    w.ran.clear();
    w.updater.Invoke();
    EXPECT_EQ(w.ran, (std::vector<std::string>{"c", "a again"}));
}

TEST(ActorUpdater, AThrowingCallbackEndsThePassAndItsChangesStillCount) {
    World w;
    w.Add(Step::A, "a", [&] {
        w.updater.Remove(Step::A);
        throw std::runtime_error("boom");
    });
    w.Add(Step::B, "b");
    EXPECT_THROW(w.updater.Invoke(), std::runtime_error);
    EXPECT_EQ(w.ran, (std::vector<std::string>{"a"}));
    w.ran.clear();
    w.updater.Invoke();
    EXPECT_EQ(w.ran, (std::vector<std::string>{"b"}));
}

TEST(ActorUpdater, APassRunFromACallbackSeesTheChangesMadeSoFar) {
    World w;
    bool nested = false;
    w.Add(Step::A, "a", [&] {
        // The nested Invoke calls this callback again; without the flag the recursion would not
        // end.
        if (nested) return;
        nested = true;
        w.updater.Remove(Step::B);
        w.Add(Step::C, "c");
        w.updater.Invoke();  // a, c
    });
    w.Add(Step::B, "b");
    // The outer pass began with A and B, so B still runs after the nested pass has logged a and c.
    w.updater.Invoke();
    EXPECT_EQ(w.ran, (std::vector<std::string>{"a", "a", "c", "b"}));
    EXPECT_EQ(w.updater.Keys(), (std::vector<Step>{Step::A, Step::C}));
}

TEST(ActorUpdater, ACopyTakenDuringAPassHoldsTheListAsChangedSoFar) {
    World w;
    ActorUpdater<Step> copy;
    w.Add(Step::A, "a", [&] {
        w.updater.Remove(Step::B);
        copy = w.updater;
    });
    w.Add(Step::B, "b");
    w.updater.Invoke();
    EXPECT_EQ(copy.Keys(), (std::vector<Step>{Step::A}));
    EXPECT_EQ(w.updater.Keys(), (std::vector<Step>{Step::A}));
}

}  // namespace
}  // namespace Zintar
