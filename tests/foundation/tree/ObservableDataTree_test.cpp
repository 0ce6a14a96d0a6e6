// Subscriptions of the observable data tree nodes.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "foundation/tree/ObservableDataArray.h"
#include "foundation/tree/ObservableDataObject.h"

using namespace Zintar::Data;
using Zintar::Collections::CollectionAction;
using Zintar::Collections::INotifyCollectionChanged;

namespace {

using ArrayHandler = ObservableDataArray::Handler;
using Items = ObservableDataArray::Items;

// Keeps handlers alive until it is reset, like a view's retainer.
template <class H>
struct TestRetainer : Zintar::IRetainerOf<H> {
    // Each entry owns one weakly subscribed handler, so emptying this vector or destroying the
    // retainer is what lets such a subscription lapse.
    std::vector<std::shared_ptr<H>> held;
    void Retain(std::shared_ptr<H> handler) override { held.push_back(std::move(handler)); }
};

// A target for handlers bound to a method. Its address identifies it when handlers are compared or
// removed by target, so it must stay in place while subscribed. Each call logs name, numeric
// action and new item count, so "first:0:1" means Add with one new item. The log is borrowed and
// must outlive the listener's subscriptions.
struct Listener {
    std::vector<std::string>* log;
    std::string name;
    void OnChanged(const INotifyCollectionChanged<DataElementPtr>&, CollectionAction action, const Items&, const Items& newItems) {
        log->push_back(name + ":" + std::to_string(static_cast<int>(action)) + ":" + std::to_string(newItems.size()));
    }
};

// Wraps a lambda rather than a bound method, so the handler has no listener to be removed by. The
// log is captured by reference and must outlive the subscription, while the name is copied into
// the lambda.
ArrayHandler Recording(std::vector<std::string>& log, std::string name) {
    return ArrayHandler([&log, name](const INotifyCollectionChanged<DataElementPtr>&, CollectionAction, const Items&,
                                     const Items&) { log.push_back(name); });
}

}  // namespace

TEST(ObservableDataArray, BehavesAsAnArrayAndNotifiesOnlyWhenAsked) {
    auto array = ObservableDataArray::Create();
    std::vector<std::string> log;
    // Subscribing before the two Add calls matters: a change that did notify would leave an "a" in
    // the log.
    array->Subscribe(Recording(log, "a"));
    array->Add(1);
    array->Add(2);
    EXPECT_EQ(array->ToString(), "[1, 2]");
    EXPECT_TRUE(log.empty()) << "the array's own changes raise nothing";

    const INotifyCollectionChanged<DataElementPtr>* sender = nullptr;
    Items seenOld, seenNew;
    array->Subscribe(ArrayHandler([&](const INotifyCollectionChanged<DataElementPtr>& s, CollectionAction action,
                                      const Items& oldItems, const Items& newItems) {
        sender = &s;
        EXPECT_EQ(action, CollectionAction::Replace);
        seenOld = oldItems;
        seenNew = newItems;
    }));
    // The caller supplies the action and both lists, and the handlers receive them as given.
    // Nothing is replaced in the array here, although the action says Replace.
    array->InvokeHandlers(CollectionAction::Replace, {array->Get(0)}, {array->Get(1)});
    EXPECT_EQ(sender, array.get());
    EXPECT_EQ(seenOld.at(0), array->Get(0));
    EXPECT_EQ(seenNew.at(0), array->Get(1));
    // A single "a" shows that the earlier subscriber was also reached, exactly once, by the one
    // explicit notification.
    EXPECT_EQ(log, std::vector<std::string>{"a"});
}

TEST(ObservableDataArray, StrongSubscriptionsAreUniqueAndWeakOnesAreNot) {
    auto array = ObservableDataArray::Create();
    std::vector<std::string> log;
    Listener listener{&log, "L"};
    ArrayHandler bound(&listener, &Listener::OnChanged);
    ArrayHandler plain = Recording(log, "plain");
    array->Subscribe(bound);
    array->Subscribe(ArrayHandler(&listener, &Listener::OnChanged));  // equal: same method, same object
    array->Subscribe(plain);
    array->Subscribe(plain);  // a copy of the same handler
    // Four calls leave two subscriptions: the two bound handlers compare equal, and so do the two
    // copies of the plain one.
    EXPECT_EQ(array->StrongSubscriptionCount(), 2u);

    TestRetainer<ArrayHandler> retainer;
    // The weak list is checked neither against itself nor against the strong one, so the same
    // handler is now subscribed three times in all.
    array->Subscribe(retainer, plain);
    array->Subscribe(retainer, plain);
    EXPECT_EQ(array->WeakSubscriptionCount(), 2u);

    // The bound handler logs once, as action 0 with no new items. The plain one logs three times:
    // once for its strong subscription and twice for the weak ones.
    array->InvokeHandlers(CollectionAction::Add, {}, {});
    EXPECT_EQ(log, (std::vector<std::string>{"L:0:0", "plain", "plain", "plain"}));
}

TEST(ObservableDataArray, NotificationOrderAndUnsubscribing) {
    auto array = ObservableDataArray::Create();
    array->Add("x");
    std::vector<std::string> log;
    Listener first{&log, "first"}, second{&log, "second"};
    // Must live as long as the test expects "weak" to be called, since the array itself does not
    // keep weakly subscribed handlers alive.
    TestRetainer<ArrayHandler> retainer;
    // Subscribed first on purpose: it is still logged last, because weak subscriptions run after
    // the strong ones, and only within the strong group does subscription order decide.
    array->Subscribe(retainer, Recording(log, "weak"));
    array->Subscribe(ArrayHandler(&first, &Listener::OnChanged));
    array->Subscribe(ArrayHandler(&second, &Listener::OnChanged));
    array->Subscribe(Recording(log, "plain"));

    array->InvokeHandlers(CollectionAction::Add, {}, {array->Get(0)});
    EXPECT_EQ(log, (std::vector<std::string>{"first:0:1", "second:0:1", "plain", "weak"})) << "strong ones first";

    log.clear();
    // A freshly built handler is enough to unsubscribe, because the match is by method and object.
    // No copy of the original has to be kept.
    array->UnSubscribe(ArrayHandler(&first, &Listener::OnChanged));
    // The cast to a plain address selects removal by target, which needs no knowledge of the
    // method that was bound.
    array->UnSubscribe(static_cast<const void*>(&second));
    // Both listeners are gone. The recording handlers stay, as neither removal matched them.
    array->InvokeHandlers(CollectionAction::Reset, {}, {});
    EXPECT_EQ(log, (std::vector<std::string>{"plain", "weak"}));

    // Unsubscribing by target leaves that target's weak subscriptions alone.
    log.clear();
    // The retainer holds the handler, not this listener, so the listener has to stay alive
    // separately until the last notification has run.
    auto weakListener = std::make_shared<Listener>(Listener{&log, "weakBound"});
    array->Subscribe(retainer, ArrayHandler(weakListener.get(), &Listener::OnChanged));
    array->UnSubscribe(static_cast<const void*>(weakListener.get()));
    // Removal by an equal handler also touches strong subscriptions only, so "weakBound" is still
    // called below, with Move logged as 1.
    array->UnSubscribe(ArrayHandler(weakListener.get(), &Listener::OnChanged));
    array->InvokeHandlers(CollectionAction::Move, {}, {});
    EXPECT_EQ(log, (std::vector<std::string>{"plain", "weak", "weakBound:1:0"}));
}

TEST(ObservableDataArray, ReleasedWeakSubscriptionsAreNotCalledAndArePruned) {
    auto array = ObservableDataArray::Create();
    std::vector<std::string> log;
    // The optional allows this retainer to be destroyed in the middle of the test while the other
    // one lives on.
    std::optional<TestRetainer<ArrayHandler>> retainer(std::in_place);
    TestRetainer<ArrayHandler> keeper;
    array->Subscribe(*retainer, Recording(log, "released"));
    array->Subscribe(keeper, Recording(log, "kept"));
    EXPECT_EQ(array->WeakSubscriptionCount(), 2u);

    // Destroys the sole owner of the "released" handler, leaving the array with an expired
    // reference.
    retainer.reset();
    array->InvokeHandlers(CollectionAction::Remove, {}, {});
    EXPECT_EQ(log, std::vector<std::string>{"kept"});
    // The count is read after a notification has run: it went from 2 to 1, so the dead entry was
    // dropped and not merely skipped.
    EXPECT_EQ(array->WeakSubscriptionCount(), 1u);
}

TEST(ObservableDataArray, AFailingHandlerEndsTheNotification) {
    auto array = ObservableDataArray::Create();
    std::vector<std::string> log;
    array->Subscribe(Recording(log, "before"));
    // The exception passes through InvokeHandlers to the caller. Handlers that ran earlier keep
    // their effects, and later ones are not reached, so "after" is missing from the log.
    array->Subscribe(ArrayHandler([](const INotifyCollectionChanged<DataElementPtr>&, CollectionAction, const Items&,
                                     const Items&) { throw std::runtime_error("handler failed"); }));
    array->Subscribe(Recording(log, "after"));
    EXPECT_THROW(array->InvokeHandlers(CollectionAction::Add, {}, {}), std::runtime_error);
    EXPECT_EQ(log, std::vector<std::string>{"before"});
}

TEST(ObservableDataArray, HandlersMayChangeTheSubscriptionsWhileNotified) {
    auto array = ObservableDataArray::Create();
    std::vector<std::string> log;
    ArrayHandler late = Recording(log, "late");
    // The lambda needs its own handler in order to unsubscribe it, but that object is still being
    // constructed when the lambda is written. The pointer is filled in before the first
    // notification.
    ArrayHandler* selfRef = nullptr;
    ArrayHandler self([&](const INotifyCollectionChanged<DataElementPtr>&, CollectionAction, const Items&, const Items&) {
        log.push_back("self");
        // The lambda goes on to use its captures after this call, so a notification has to keep
        // the running handler alive even when its subscription has just been removed.
        array->UnSubscribe(*selfRef);
        array->Subscribe(late);
    });
    selfRef = &self;
    array->Subscribe(self);
    array->InvokeHandlers(CollectionAction::Add, {}, {});
    EXPECT_EQ(log, std::vector<std::string>{"self"}) << "a handler added during a notification waits for the next";
    // By now the first handler is unsubscribed and "late" is in its place, so only "late" is added
    // to the log.
    array->InvokeHandlers(CollectionAction::Add, {}, {});
    EXPECT_EQ(log, (std::vector<std::string>{"self", "late"}));
}

TEST(ObservableDataObject, BehavesAsAnObjectAndNotifiesPairs) {
    auto object = ObservableDataObject::Create();
    object->Add("a", 1);
    // The merged pair lands after the existing one, and both the text form and the notified pairs
    // below rely on that order.
    object->Merge(DataObject::Create({{"b", 2}}));
    EXPECT_EQ(object->ToString(), R"({"a": 1, "b": 2})");
    EXPECT_EQ((*object)["b"].To<int>(), 2);

    std::vector<std::string> keys;
    using Handler = ObservableDataObject::Handler;
    Handler handler([&](const INotifyCollectionChanged<DataPair>&, CollectionAction, const Handler::Items&,
                        const Handler::Items& newItems) {
        for (const auto& pair : newItems) keys.push_back(pair.first);
    });
    object->Subscribe(handler);
    object->Subscribe(handler);
    TestRetainer<Handler> retainer;
    object->Subscribe(retainer, handler);
    // The two strong calls collapsed into one subscription and the weak one counts separately, so
    // each key is seen twice, in two complete passes.
    object->InvokeHandlers(CollectionAction::Add, {}, object->GetDataPairs());
    EXPECT_EQ(keys, (std::vector<std::string>{"a", "b", "a", "b"})) << "one strong and one weak subscription";
    object->UnSubscribe(handler);
    // The weak subscription follows the retainer's shared copy. The local handler is still alive
    // here, yet that does not keep the subscription going.
    retainer.held.clear();
    keys.clear();
    object->InvokeHandlers(CollectionAction::Add, {}, object->GetDataPairs());
    EXPECT_TRUE(keys.empty());
    EXPECT_EQ(object->WeakSubscriptionCount(), 0u);
}
