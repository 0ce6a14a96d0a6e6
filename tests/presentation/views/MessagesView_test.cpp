// The messages badge: its count by type, the objects it shows, and its refresh on its two signals.
#include "presentation/views/MessagesView.h"

#include <gtest/gtest.h>

#include "platform/engine/SceneObject.h"

namespace {

using namespace Zintar;
using Type = MessagesView::MessagesViewCounterType;

// One object stands behind both interfaces, so a test sets the two counts in one place and the
// badge reads them through its two separate members.
struct Counts final : INewRequestsCount, IEndedEventsCount {
    int requests = 0;
    int events = 0;
    int NewRequestsCount() const override { return requests; }
    int EndedEventsCount() const override { return events; }
};

// The registration steps a context would run, callable without one.
class Badge final : public MessagesView {
public:
    using MessagesView::OnRegister;
    using MessagesView::RemoveListeners;
};

class MessagesViewTest : public ::testing::Test {
protected:
    // Builds a badge with a number text and one object for each state. It stays inactive until all
    // members are set, and OnRegister() is left to the test. Each call points counter, circle and
    // empty at the new badge's objects, so the helpers below see only the latest badge.
    Badge* Make(Type type) {
        auto* go = engine::SceneObject::Create("Badge");
        go->SetActive(false);
        auto* badge = go->AddComponent<Badge>();
        badge->requiresContext = false;
        badge->autoRegisterWithContext = false;
        badge->requestsStateModel = counts;
        badge->eventSystemService = counts;
        badge->requestReceivedSignal = requests;
        badge->eventEndedSignal = ended;
        badge->messagesType = type;
        counter = engine::SceneObject::Create("Counter", &go->transform())->AddComponent<engine::Text>();
        // A marker that no count can produce. If it is still there after a refresh, the badge did
        // not write a number.
        counter->text = "old";
        badge->newCounter = counter;
        circle = engine::SceneObject::Create("Circle", &go->transform());
        empty = engine::SceneObject::Create("Empty", &go->transform());
        badge->newMessagesArrivedUI = {circle};
        badge->noNewMessagesUI = {empty};
        go->SetActive(true);
        return badge;
    }
    // Both objects are checked, so a badge that shows both or neither fails this helper and the
    // next one alike.
    bool ShowsNew() const { return circle->activeSelf() && !empty->activeSelf(); }
    bool ShowsNothingNew() const { return !circle->activeSelf() && empty->activeSelf(); }

    std::shared_ptr<Counts> counts = std::make_shared<Counts>();
    std::shared_ptr<RequestReceivedSignal> requests = std::make_shared<RequestReceivedSignal>();
    std::shared_ptr<EventEndedSignal> ended = std::make_shared<EventEndedSignal>();
    engine::Text* counter = nullptr;
    engine::SceneObject* circle = nullptr;
    engine::SceneObject* empty = nullptr;
};

TEST_F(MessagesViewTest, CountsByTypeAndShowsTheNumberOrTheEmptyState) {
    struct Case {
        Type type;
        int events, requests;
        const char* text;  // "old": the number text is left as it was
    };
    // All adds the two counts, 2 + 3 = 5, and the other types read only their own. A type ignores
    // the other count, so Requests with 4 events and 0 requests is empty. The value 7 is no known
    // type and shows the empty state even with counts present.
    const std::vector<Case> cases = {
        {Type::All, 2, 3, "5"},      {Type::All, 0, 0, "old"},     {Type::Events, 2, 3, "2"},
        {Type::Requests, 2, 3, "3"}, {Type::Requests, 4, 0, "old"}, {static_cast<Type>(7), 2, 3, "old"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        counts->events = c.events;
        counts->requests = c.requests;
        auto* badge = Make(c.type);
        badge->OnRegister();
        EXPECT_EQ(counter->text, c.text);
        EXPECT_TRUE(std::string(c.text) == "old" ? ShowsNothingNew() : ShowsNew());
        // The signals belong to the fixture and are shared by the badges of all cases, so each
        // badge stops listening before the next one is made.
        badge->RemoveListeners();
    }
}

TEST_F(MessagesViewTest, RefreshesOnEachSignalUntilItStopsListening) {
    auto* badge = Make(Type::All);
    badge->OnRegister();
    EXPECT_TRUE(ShowsNothingNew());
    counts->requests = 1;
    requests->Dispatch({});
    EXPECT_EQ(counter->text, "1");
    EXPECT_TRUE(ShowsNew());
    // The badge counts again from its services and does not add up signals: one ended event is
    // dispatched while the service reports 2, and the text becomes 1 + 2 = 3.
    counts->events = 2;
    ended->Dispatch("event-1");
    EXPECT_EQ(counter->text, "3");
    counts->events = 0;
    counts->requests = 0;
    ended->Dispatch("event-1");
    EXPECT_TRUE(ShowsNothingNew());
    EXPECT_EQ(counter->text, "3") << "the last number stays";

    badge->RemoveListeners();
    // A badge that still listened would now show 9 as new, so the unchanged empty state proves
    // that the listener is gone.
    counts->requests = 9;
    requests->Dispatch({});
    EXPECT_TRUE(ShowsNothingNew());
}

// Requests needs requestsStateModel. A missing service has to throw, since a silent 0 would look
// the same as having no messages.
TEST_F(MessagesViewTest, ACountWithoutItsServiceFailsLoudly) {
    auto* badge = Make(Type::Requests);
    badge->requestsStateModel = nullptr;
    EXPECT_ANY_THROW(badge->CalcMessagesCount());
}

}  // namespace
