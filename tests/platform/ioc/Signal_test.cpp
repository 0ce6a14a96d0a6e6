/*
 * Checks the signal by itself, without contexts or binders: the order of calls, changes to the
 * listeners during a dispatch, removal, listener lifetime and exceptions. Listeners write to a
 * local log or counter, which is compared after each dispatch. A listener is either a plain
 * callable, removed by the id it was given, or an object with a member function, which can also be
 * removed by that pair. Objects are held weakly, so the tests keep them in shared pointers.
 */
#include "platform/ioc/Signal.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

struct LevelWon final : ioc::Signal<bool> {};
struct Nothing final : ioc::Signal<> {};
struct FourThings final : ioc::Signal<int, std::string, float, bool> {};

// A listener object whose calls are recorded in a shared log.
class Recorder : public std::enable_shared_from_this<Recorder> {
public:
    // Stores a pointer to the log, so the log has to outlive the recorder's calls. Being owned by
    // a shared_ptr is what lets a signal follow a recorder that is passed as a raw pointer.
    explicit Recorder(std::vector<std::string>& log, std::string name = "r") : log_(&log), name_(std::move(name)) {}
    void OnWon(bool first) { log_->push_back(name_ + (first ? ":first" : ":again")); }
    void OnWonOnce(bool) { log_->push_back(name_ + ":once"); }
    // Const, and takes its argument by reference, to show that a member's signature need not
    // repeat the signal's types exactly.
    void OnWonByRef(const bool& first) const { log_->push_back(name_ + ":const" + (first ? "1" : "0")); }
    // The signal treats an object that answers false here as gone, even while a shared_ptr still
    // owns it.
    bool IsAlive() const { return alive; }
    bool alive = true;

private:
    std::vector<std::string>* log_;
    std::string name_;
};

TEST(Signal, DispatchCallsListenersInOrderWithTheArguments) {
    FourThings signal;
    std::vector<std::string> log;
    signal.AddListener([&](int i, const std::string& s, float f, bool b) {
        log.push_back(std::to_string(i) + s + std::to_string(static_cast<int>(f)) + (b ? "T" : "F"));
    });
    signal.AddListener([&](int, const std::string&, float, bool) { log.push_back("second"); });
    // The first listener joins 1, "x", 2.0f cut to 2, and true as "T" into "1x2T".
    signal.Dispatch(1, "x", 2.0f, true);
    EXPECT_EQ(log, (std::vector<std::string>{"1x2T", "second"}));

    Nothing nothing;
    int calls = 0;
    nothing.AddListener([&] { ++calls; });
    nothing.Dispatch();
    nothing.Dispatch();
    EXPECT_EQ(calls, 2);
}

TEST(Signal, DispatchWalksASnapshot) {
    LevelWon signal;
    std::vector<std::string> log;
    // Declared before the lambdas because the remover captures it by reference, and its value is
    // set only once the victim is added.
    ioc::ListenerId victim;
    signal.AddListener([&](bool) {
        log.push_back("adder");
        signal.AddListener([&](bool) { log.push_back("added"); });
    });
    signal.AddListener([&](bool) {
        log.push_back("remover");
        signal.RemoveListener(victim);
    });
    victim = signal.AddListener([&](bool) { log.push_back("victim"); });

    signal.Dispatch(true);
    EXPECT_EQ(log, (std::vector<std::string>{"adder", "remover"}))
        << "an added listener waits for the next dispatch; a removed one not yet called is skipped";

    log.clear();
    // The adder, the remover and the listener added during the dispatch are still attached and
    // would mix into the next check.
    signal.RemoveAllListeners();
    signal.AddListener([&](bool) {
        log.push_back("clearer");
        signal.RemoveAllListeners();
    });
    signal.AddListener([&](bool) { log.push_back("after clear"); });
    signal.Dispatch(true);
    EXPECT_EQ(log, (std::vector<std::string>{"clearer"}));
    EXPECT_EQ(signal.ListenerCount(), 0u);
}

TEST(Signal, NestedDispatchIsReentrantAndOneTimeListenersRunOnce) {
    LevelWon signal;
    std::vector<std::string> log;
    signal.AddListener([&](bool first) {
        log.push_back(first ? "outer" : "inner");
        if (first) signal.Dispatch(false);
    });
    signal.AddOnce([&](bool first) { log.push_back(first ? "once-outer" : "once-inner"); });
    signal.AddListener([&](bool first) { log.push_back(first ? "last-outer" : "last-inner"); });

    signal.Dispatch(true);
    // The first listener dispatches false before the outer round goes on, so the inner round runs
    // in full and uses up the one-time listener. The outer round then skips it and ends with
    // "last-outer".
    EXPECT_EQ(log, (std::vector<std::string>{"outer", "inner", "once-inner", "last-inner", "last-outer"}));
    EXPECT_EQ(signal.ListenerCount(), 2u);
}

TEST(Signal, RemovalByIdAndByObjectAndMember) {
    LevelWon signal;
    std::vector<std::string> log;
    auto a = std::make_shared<Recorder>(log, "a");
    auto b = std::make_shared<Recorder>(log, "b");
    auto idA = signal.AddListener(a, &Recorder::OnWon);
    EXPECT_EQ(signal.AddListener(a.get(), &Recorder::OnWon), idA) << "the same pair is held once";
    signal.AddListener(b, &Recorder::OnWon);
    // A one-time listener is kept apart from the regular one for the same pair, so "a:first"
    // appears twice in the first dispatch.
    signal.AddOnce(a.get(), &Recorder::OnWon);
    auto lambda = signal.AddListener([&](bool) { log.push_back("lambda"); });
    signal.AddListener(a, &Recorder::OnWonByRef);

    signal.Dispatch(true);
    EXPECT_EQ(log, (std::vector<std::string>{"a:first", "b:first", "a:first", "lambda", "a:const1"}));

    log.clear();
    EXPECT_TRUE(signal.RemoveListener(a.get(), &Recorder::OnWon));
    // The regular listener was just removed and the one-time listener was used up by the dispatch,
    // so nothing is left for this pair.
    EXPECT_FALSE(signal.RemoveListener(a.get(), &Recorder::OnWon));
    EXPECT_FALSE(signal.RemoveListener(a.get(), &Recorder::OnWonOnce)) << "another member is another listener";
    EXPECT_TRUE(signal.RemoveListener(lambda));
    EXPECT_FALSE(signal.RemoveListener(lambda));
    signal.Dispatch(false);
    EXPECT_EQ(log, (std::vector<std::string>{"b:again", "a:const0"}));
}

TEST(Signal, RemovingAPairRemovesItsOneTimeListenerToo) {
    LevelWon signal;
    std::vector<std::string> log;
    auto a = std::make_shared<Recorder>(log, "a");
    signal.AddOnce(a, &Recorder::OnWonOnce);
    signal.AddListener(a, &Recorder::OnWonOnce);
    // A single call removes both entries, as the empty log shows.
    EXPECT_TRUE(signal.RemoveListener(a, &Recorder::OnWonOnce));
    signal.Dispatch(true);
    EXPECT_TRUE(log.empty());
}

TEST(Signal, ListenersHoldTheirObjectsWeakly) {
    LevelWon signal;
    std::vector<std::string> log;
    auto gone = std::make_shared<Recorder>(log, "gone");
    auto destroyed = std::make_shared<Recorder>(log, "destroyed");
    auto kept = std::make_shared<Recorder>(log, "kept");
    signal.AddListener(gone, &Recorder::OnWon);
    signal.AddOnce(destroyed.get(), &Recorder::OnWonOnce);
    signal.AddListener(kept, &Recorder::OnWon);
    EXPECT_EQ(signal.ListenerCount(), 3u);

    std::weak_ptr<Recorder> watch = gone;
    // This was the only strong pointer, so the object is destroyed here if the signal holds none.
    gone.reset();
    EXPECT_TRUE(watch.expired()) << "the signal does not keep its listeners alive";
    destroyed->alive = false;  // as an engine object reports after its destruction
    // Of three listeners, one has expired and one reports itself dead, which leaves one.
    EXPECT_EQ(signal.ListenerCount(), 1u);

    signal.Dispatch(true);
    EXPECT_EQ(log, (std::vector<std::string>{"kept:first"}));
    // Coming back to life does not help: the entry is already dropped, so the second dispatch adds
    // only the line of "kept".
    destroyed->alive = true;
    signal.Dispatch(true);
    EXPECT_EQ(log.size(), 2u) << "a listener found dead is dropped for good";
}

TEST(Signal, ObjectsThatCannotBeFollowedAreRefused) {
    LevelWon signal;
    std::vector<std::string> log;
    // No shared_ptr owns this object, so the signal could not notice its end.
    Recorder onStack(log);
    EXPECT_THROW(signal.AddListener(&onStack, &Recorder::OnWon), std::invalid_argument);
    EXPECT_THROW(signal.AddListener(std::shared_ptr<Recorder>(), &Recorder::OnWon), std::invalid_argument);
    // An empty callable is refused when it is added, before any dispatch could call it.
    EXPECT_THROW(signal.AddListener(ioc::Signal<bool>::Listener()), std::invalid_argument);
    EXPECT_EQ(signal.ListenerCount(), 0u);
}

TEST(Signal, AListenerThatThrowsReachesTheDispatcherAndLeavesTheSignalSound) {
    LevelWon signal;
    int calls = 0;
    signal.AddOnce([&](bool) {
        ++calls;
        throw std::runtime_error("listener broke");
    });
    signal.AddListener([&](bool) { ++calls; });
    EXPECT_THROW(signal.Dispatch(true), std::runtime_error);
    // The exception ended the round, so the second listener was not reached.
    EXPECT_EQ(calls, 1);
    // Only the regular listener runs now and raises the count from 1 to 2. A one-time listener
    // counts as used even when it throws.
    signal.Dispatch(true);
    EXPECT_EQ(calls, 2) << "the one-time listener is gone, the other one is still there";
}

}  // namespace
