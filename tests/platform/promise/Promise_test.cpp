/*
 * Settles promises by hand and checks what their handlers recorded, which pins down order,
 * chaining, error passing and lifetime. There is no event loop: a handler runs inside the Resolve
 * or Reject call, or inside Then if the promise is already settled, so an expectation can follow
 * directly on the next line. Handlers report through locals they capture by reference, or hold a
 * counted token where the question is when they are freed. The last test reads the engine log
 * instead, where a rejection that no handler took is reported.
 */
#include "platform/promise/Promise.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/Debug.h"

namespace {

using promise::Error;
using promise::Promise;
using promise::PromiseState;
using promise::PromiseStateError;

// Carries a number beside its text, so a handler that gets it back by type shows that the
// exception object itself travelled, not just its message. For 5 the message is "custom 5".
struct CustomFailure : std::runtime_error {
    explicit CustomFailure(int c) : std::runtime_error("custom " + std::to_string(c)), code(c) {}
    int code;
};

TEST(Promise, ContinuationsRunOnResolveInOrderAndAtOnceWhenAlreadySettled) {
    Promise<int> p;
    std::vector<std::string> calls;
    p.Then([&](const int& v) { calls.push_back("a" + std::to_string(v)); });
    p.Then([&](const int& v) { calls.push_back("b" + std::to_string(v)); });
    EXPECT_TRUE(calls.empty());
    EXPECT_TRUE(p.IsPending());

    p.Resolve(7);
    EXPECT_EQ(calls, (std::vector<std::string>{"a7", "b7"}));
    EXPECT_EQ(p.State(), PromiseState::Resolved);

    // Registered after settling, this handler has run by the time Then returns, with the stored
    // value 7.
    p.Then([&](const int& v) { calls.push_back("late" + std::to_string(v)); });
    EXPECT_EQ(calls.back(), "late7");
    EXPECT_EQ(calls.size(), 3u);
}

TEST(Promise, CopiesShareOneStateSoEveryWaiterSeesTheOutcome) {
    Promise<bool> shared;
    Promise<bool> handedOutA = shared;
    Promise<bool> handedOutB = shared;
    int watchedFalse = 0;
    // A value of false and a rejection both add one, so only a value of true would leave the
    // counter alone. Two waiters on two copies must therefore bring it to 2.
    handedOutA.Then([&](const bool& v) { watchedFalse += v ? 0 : 1; },
                    [&](const Error&) { ++watchedFalse; });
    handedOutB.Then([&](const bool& v) { watchedFalse += v ? 0 : 1; },
                    [&](const Error&) { ++watchedFalse; });

    shared.Reject("Attempted to show a rewarded video while a video is playing");
    EXPECT_EQ(watchedFalse, 2);
    EXPECT_TRUE(handedOutA.IsRejected());
}

TEST(Promise, ThenChainsValuesAndVoid) {
    Promise<int> p;
    std::string seen;
    bool ended = false;
    // The type of the next promise follows the handler's return type: int, int, std::string, void,
    // void. With 21 the values run 42, then "42!", and the single Resolve below carries through to
    // the end of the chain.
    Promise<void> end = p.Then([](const int& v) { return v * 2; })
                            .Then([](const int& v) { return std::to_string(v) + "!"; })
                            .Then([&](const std::string& s) { seen = s; })
                            .Then([&] { ended = true; });
    EXPECT_TRUE(end.IsPending());
    p.Resolve(21);
    EXPECT_EQ(seen, "42!");
    EXPECT_TRUE(ended);
    EXPECT_TRUE(end.IsResolved());
}

TEST(Promise, ThenReturningAPromiseIsFollowed) {
    Promise<void> first;
    Promise<std::string> inner;
    std::string result;
    // The handler returns a copy of inner, yet outer carries a std::string and not a promise, as
    // the next handler's parameter shows. Resolving the local inner later settles outer because
    // copies share one state.
    auto outer = first.Then([&] { return inner; });
    outer.Then([&](const std::string& s) { result = s; });

    first.Resolve();
    EXPECT_TRUE(outer.IsPending()) << "the outer promise waits for the one the handler returned";
    inner.Resolve("DE");
    EXPECT_EQ(result, "DE");

    Promise<void> second;
    Promise<int> failing;
    std::string why;
    // A rejection of the followed promise passes through as well, and Catch receives its message
    // unchanged.
    second.Then([&] { return failing; }).Catch([&](const Error& e) { why = e.Message(); });
    second.Resolve();
    failing.Reject("no country");
    EXPECT_EQ(why, "no country");
}

TEST(Promise, RejectionSkipsResolvedHandlersAndReachesCatch) {
    Promise<int> p;
    int resolvedCalls = 0;
    std::string why;
    // Neither value handler may run on a rejection, although one returns a value and the other
    // returns void. The error passes both links untouched until Catch takes it.
    Promise<void> end = p.Then([&](const int& v) {
                             ++resolvedCalls;
                             return v;
                         })
                            .Then([&](const int&) { ++resolvedCalls; })
                            .Catch([&](const Error& e) { why = e.Message(); });
    p.Reject("reply text");
    EXPECT_EQ(resolvedCalls, 0);
    EXPECT_EQ(why, "reply text");
    EXPECT_TRUE(end.IsResolved()) << "Catch ends the chain: its promise resolves once the handler ran";
}

TEST(Promise, CatchOnAResolvedPromiseResolvesWithoutCallingTheHandler) {
    Promise<int> p;
    bool called = false;
    auto end = p.Catch([&](const Error&) { called = true; });
    p.Resolve(1);
    EXPECT_FALSE(called);
    EXPECT_TRUE(end.IsResolved());
}

TEST(Promise, RejectionKeepsTheExceptionAndItsType) {
    Promise<void> p;
    int code = 0;
    p.Catch([&](const Error& e) {
        try {
            // Rethrow is how a handler gets at the concrete type. The code 13 can only come from
            // the stored CustomFailure, as Error is otherwise read by message here.
            e.Rethrow();
        } catch (const CustomFailure& f) {
            code = f.code;
        }
    });
    p.Reject(std::make_exception_ptr(CustomFailure(13)));
    EXPECT_EQ(code, 13);

    Promise<void> byMessage;
    bool isRejectionError = false;
    byMessage.Catch([&](const Error& e) {
        try {
            // Rejecting with plain text also yields a real exception: a RejectionError whose
            // what() is exactly that text.
            e.Rethrow();
        } catch (const promise::RejectionError& r) {
            isRejectionError = std::string(r.what()) == "Could not load event";
        }
    });
    byMessage.Reject("Could not load event");
    EXPECT_TRUE(isRejectionError);
}

TEST(Promise, TwoHandlerThenRecoversFromRejection) {
    Promise<int> p;
    int result = 0;
    // The rejection handler returns an int like its partner, so the chain goes on as resolved.
    // "four" has 4 characters, and the next handler receives 4 as an ordinary value.
    p.Then([](const int& v) { return v; }, [](const Error& e) { return static_cast<int>(e.Message().size()); })
        .Then([&](const int& v) { result = v; });
    p.Reject("four");
    EXPECT_EQ(result, 4);
}

TEST(Promise, AThrowingHandlerRejectsTheNextPromise) {
    Promise<int> p;
    std::string why;
    // The explicit int return type matters: a body that only throws would be deduced as void, and
    // the next promise would then carry no value.
    p.Then([](const int&) -> int { throw CustomFailure(5); }).Catch([&](const Error& e) { why = e.Message(); });
    p.Resolve(1);
    EXPECT_EQ(why, "custom 5");

    Promise<void> q;
    std::string catchWhy;
    // An error thrown by a Catch handler replaces the one it was handling, so the second Catch
    // sees "handler broke" and not "first".
    q.Catch([](const Error&) { throw std::runtime_error("handler broke"); }).Catch([&](const Error& e) {
        catchWhy = e.Message();
    });
    q.Reject("first");
    EXPECT_EQ(catchWhy, "handler broke");
}

TEST(Promise, SettlingTwiceIsAnErrorAndKeepsTheFirstOutcome) {
    struct Case {
        const char* name;
        bool firstResolves;
        bool secondResolves;
    };
    for (const Case& c : {Case{"resolve, resolve", true, true}, Case{"resolve, reject", true, false},
                          Case{"reject, resolve", false, true}, Case{"reject, reject", false, false}}) {
        SCOPED_TRACE(c.name);
        Promise<int> p;
        int calls = 0;
        int value = 0;
        // Both handlers add to calls, so a total of 1 shows that the second settlement ran
        // nothing. The value tells which outcome stayed: 1 after a first resolve, 0 after a first
        // reject, never 2.
        p.Then([&](const int& v) { ++calls, value = v; }, [&](const Error&) { ++calls; });
        if (c.firstResolves) {
            p.Resolve(1);
        } else {
            p.Reject("first");
        }
        if (c.secondResolves) {
            EXPECT_THROW(p.Resolve(2), PromiseStateError);
        } else {
            EXPECT_THROW(p.Reject("second"), PromiseStateError);
        }
        EXPECT_EQ(calls, 1);
        EXPECT_EQ(p.IsResolved(), c.firstResolves);
        EXPECT_EQ(value, c.firstResolves ? 1 : 0);
    }
    Promise<void> v;
    v.Resolve();
    EXPECT_THROW(v.Resolve(), PromiseStateError);
}

TEST(Promise, MisuseInsideAContinuationReachesTheSettlerAfterTheOtherContinuationsRan) {
    Promise<void> done;
    done.Resolve();
    Promise<void> p;
    bool laterRan = false;
    p.Then([&] { done.Resolve(); });  // a bug: resolves a settled promise
    p.Then([&] { laterRan = true; });
    // Misuse is treated differently from other exceptions in a handler: PromiseStateError comes
    // out of the settling call instead of only rejecting the next promise. It is held back until
    // the remaining handlers have run.
    EXPECT_THROW(p.Resolve(), PromiseStateError);
    EXPECT_TRUE(laterRan);
}

TEST(Promise, ContinuationAddedDuringSettlingRunsAtOnce) {
    Promise<int> p;
    std::vector<int> order;
    p.Then([&](const int&) {
        order.push_back(1);
        // The promise already counts as settled while its handlers run, so this nested Then calls
        // its handler on the spot. That puts 9 between 1 and 2.
        p.Then([&](const int& w) { order.push_back(w); });
        order.push_back(2);
    });
    p.Resolve(9);
    EXPECT_EQ(order, (std::vector<int>{1, 9, 2}));
}

TEST(Promise, ErrorNeedsAnExceptionAndNamesForeignOnes) {
    EXPECT_THROW(Error(std::exception_ptr{}), std::invalid_argument);
    Promise<void> p;
    EXPECT_THROW(p.Reject(std::exception_ptr{}), std::invalid_argument);
    // The null exception is refused before any state changes, so the promise can still be settled
    // afterwards.
    EXPECT_TRUE(p.IsPending());
    // An int is not a std::exception and has no what() to read, so a fixed text stands in for the
    // message.
    EXPECT_EQ(Error(std::make_exception_ptr(42)).Message(), "unknown error");
}

TEST(Promise, ADroppedPendingChainFreesItsContinuations) {
    // A continuation must not keep its own promise alive: a request that is
    // never answered would leak every handler waiting on it.
    auto token = std::make_shared<int>(0);
    {
        Promise<int> p;
        // Every handler holds a copy of token, which makes use_count a tally of handlers not yet
        // destroyed. It can return to 1 only when all of them are gone.
        p.Then([token](const int&) { return 1; })
            .Then([token](const int&) {})
            .Catch([token](const promise::Error&) {});
        Promise<void> q;
        q.Then([token]() { return Promise<int>(); }).Then([token](const int&) {});
        q.Resolve();  // follows an inner promise that is dropped unanswered
        // Guards against an empty pass: the handlers must really be stored here for the drop to 1
        // below to mean anything.
        EXPECT_GT(token.use_count(), 1);
    }
    EXPECT_EQ(token.use_count(), 1);
}

TEST(Promise, AContinuationMayDropTheLastCopyOfThePromiseItRunsOn) {
    auto holder = std::make_unique<Promise<int>>();
    int seen = 0;
    holder->Then([&](const int& v) {
        seen = v;
        holder.reset();
    });
    // Still has to run after the first handler destroyed the promise object, and with the value
    // intact: 4 + 4 = 8. Settling must keep the shared state alive until its last handler returns.
    holder->Then([&](const int& v) { seen += v; });
    holder->Resolve(4);
    EXPECT_EQ(seen, 8);
    EXPECT_EQ(holder, nullptr);
}

}  // namespace

TEST(Promise, ARejectionNobodyObservesIsLoggedOnceAtTheEndOfItsChain) {
    // Created before the block, because the report comes when the promises inside it are
    // destroyed.
    engine::LogCapture log;
    {
        promise::Promise<void> ready;
        // The chain's last promise is dropped, as a caller that ignores Then's result does.
        (void)ready.Then([] {});
        ready.Reject("the SDK is missing");
    }
    // Both ready and the promise made by Then end up rejected, yet only the end of the chain
    // reports, hence one line and not two.
    EXPECT_EQ(log.Count("Promise: a rejection nobody handled: the SDK is missing"), 1u);

    log.Clear();
    {
        promise::Promise<int> value;
        value.Then([](const int&) {}).Catch([](const promise::Error&) {});
        value.Reject("seen");
        promise::Promise<int> resolved;
        resolved.Resolve(1);
        promise::Promise<int> pending;  // never settled: nothing to tell
    }
    EXPECT_FALSE(log.Contains(engine::LogChannel::Error, "nobody handled"));

    {
        // A handler that throws inside a continuation whose result was dropped.
        promise::Promise<void> ready;
        (void)ready.Then([] { throw std::runtime_error("InitCommand failed"); });
        // The promise resolved here is fine itself. The rejection belongs to the dropped result of
        // Then, and carries the text of what the handler threw.
        ready.Resolve();
    }
    EXPECT_TRUE(log.Contains(engine::LogChannel::Error, "nobody handled: InitCommand failed"));
}
