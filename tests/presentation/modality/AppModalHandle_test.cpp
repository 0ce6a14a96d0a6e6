// Popup handles over the pool, over existing objects and over templates
// without a view; the view state machine in its plain and animated forms.
#include "PopupWorld.h"
#include "StepUntil.h"

#include "platform/engine/Animator.h"
#include "platform/engine/AnimatorController.h"
#include "presentation/modals/AnimatorModalView.h"

namespace Zintar::testing {
namespace {

// Kept behind a shared pointer so that a receiver copied from a template writes into the same list
// as the receiver it was copied from.
struct Received {
    std::vector<std::string> calls;
};

// Takes text data and notes whether the view was already opening then.
class TextReceiver : public engine::CopyableComponent<TextReceiver>, public IModalDataReceiver<std::string> {
public:
    std::shared_ptr<Received> received = std::make_shared<Received>();
    // The view on the same object is asked for its state at the moment the data arrives, so the
    // suffix records the order of the two steps. An object without a view also gives "before
    // open".
    void SetData(std::string data) override {
        auto* view = GetComponent<AppModalView>();
        received->calls.push_back(data + (view && view->IsOpen() ? " while open" : " before open"));
    }
};

// The PopupWorld base is built first, so the pool, the canvas and the manager already exist when
// these templates are added.
struct HandleTest : PopupWorld {
    std::vector<std::string> events;
    HandleTest() {
        Popup("Popups/A", "A");
        NoViewTemplate("Popups/NoView", "NoView");
        engine::Resources::AddTemplate("Popups/Text", "Text", [](engine::SceneObject& root) {
            root.AddComponent<AppModalView>();
            root.AddComponent<TextReceiver>();
        });
    }
    // A template because handles with different data types are different classes. Call it before
    // Open: the "open" and, for a failed open, the "complete" are raised during that call and
    // would be missed.
    template <class H>
    void Follow(H& h) {
        h.SubscribeOpenHandlerEvent([this] { events.push_back("open"); });
        h.SubscribeCloseHandlerEvent([this] { events.push_back("close"); });
        h.SubscribeCloseCompleteEvent([this](IModalHandle&) { events.push_back("complete"); });
    }
};

// The handle is used without the manager, so nothing releases it after Close, and the view stays
// reachable until Destroy. The second Open must neither make another instance nor add a second
// "open" to the list.
TEST_F(HandleTest, EventsComeOncePerPopupInOrderAndASecondOpenDoesNothing) {
    AppModalHandle<> h("Popups/A");
    Follow(h);
    h.Open();
    AppModalView* first = h.View();
    h.Open();
    EXPECT_EQ(h.View(), first);
    // The name comes without the "(Clone)" suffix that an instantiated object carries, as the
    // error text in the next test shows.
    EXPECT_EQ(h.Name(), "A");
    h.Close();
    EXPECT_EQ(events, (std::vector<std::string>{"open", "close", "complete"}));
    h.Destroy();
    EXPECT_EQ(h.View(), nullptr);
}

// A failed open raises just the completion event, with no "open" or "close" before it. Whoever
// waits for completion, such as the manager, can therefore go on after a failure too.
TEST_F(HandleTest, ATemplateWithoutAViewFailsOnceAndIsDestroyed) {
    AppModalHandle<> h("Popups/NoView");
    Follow(h);
    h.Open();
    EXPECT_EQ(events, (std::vector<std::string>{"complete"}));
    EXPECT_TRUE(log.Contains(engine::LogChannel::Error,
                             "AppModalHandle: Open NoView(Clone) does not contain AppModalBase component"));
    // A frame is run before the lookup, so the object may be destroyed by the engine's step and
    // need not vanish inside Open.
    Frame();
    EXPECT_EQ(engine::SceneObject::Find("NoView(Clone)"), nullptr);
}

TEST_F(HandleTest, APooledPopupComesFromThePoolAndGoesBackToIt) {
    // One pooled instance is enough to show the reuse: the second handle's object is compared by
    // address with the first one's.
    pool->AddToPool("Popups/A", 1);
    auto h = Handle("Popups/A");
    ASSERT_TRUE(h->IsCached());
    manager->Add(h, true, false);
    // Taken while the popup is open, because the manager releases the handle when it closes and
    // View() is null from then on.
    engine::SceneObject* instance = &h->View()->sceneObject();
    EXPECT_TRUE(pool->IsInstanceAllocated(instance));
    EXPECT_EQ(instance->transform().parent(), &popups->transform());
    h->Close();
    EXPECT_FALSE(instance->activeSelf());
    // The pool component sits on the kernel object, so a returned instance hangs under that object
    // again and no longer under the popup canvas.
    EXPECT_EQ(instance->transform().parent(), &kernelObject->transform());
    EXPECT_FALSE(pool->IsInstanceAllocated(instance));

    // A new handle for the same path receives the instance that was just given back, switched on
    // again and shown under the canvas.
    auto again = Handle("Popups/A");
    manager->Add(again, true, false);
    EXPECT_EQ(&again->View()->sceneObject(), instance);
    EXPECT_TRUE(instance->activeInHierarchy());
}

// Showing moves the object under the popup canvas, so closing has to undo that. With a former
// parent the object goes back there and lives on; with none it has no place to return to and is
// destroyed.
TEST_F(HandleTest, AnExistingObjectGoesBackToItsParentOrIsDestroyedWithout) {
    auto* home = engine::SceneObject::Create("Home");
    auto* shown = engine::SceneObject::Create("Shown");
    shown->transform().SetParent(&home->transform(), false);
    shown->AddComponent<AppModalView>();
    auto h = std::make_shared<AppModalHandle<>>(shown);
    manager->Add(h, true, false);
    EXPECT_EQ(shown->transform().parent(), &popups->transform());
    h->Close();
    EXPECT_EQ(shown->transform().parent(), &home->transform());
    // Gives a pending destruction the chance to happen, so that the check for a living object
    // means something.
    Frame();
    EXPECT_TRUE(shown->IsAlive());

    auto* loose = engine::SceneObject::Create("Loose");
    loose->AddComponent<AppModalView>();
    // The reference reads null once its object is gone, so the last check needs no access through
    // the raw pointer to a destroyed object.
    engine::Ref<engine::SceneObject> looseRef(loose);
    auto l = std::make_shared<AppModalHandle<>>(loose);
    manager->Add(l, true, false);
    l->Close();
    Frame();
    EXPECT_EQ(looseRef.Get(), nullptr);
}

TEST_F(HandleTest, DataReachesOnlyAReceiverOfItsTypeBeforeTheOpen) {
    // The handle's type parameter is the type of the data it delivers, and TextReceiver takes
    // std::string, so the two match. The recorded suffix proves that SetData ran before the view's
    // Open.
    auto typed = std::make_shared<AppModalHandle<std::string>>("Popups/Text", std::string("hello"));
    manager->Add(typed, true, false);
    auto* receiver = typed->View()->sceneObject().GetComponent<TextReceiver>();
    EXPECT_EQ(receiver->received->calls, (std::vector<std::string>{"hello before open"}));

    // A handle without data for the same template must not call SetData at all. The count
    // therefore stays at 1 although a second popup with a receiver has opened.
    auto plain = Handle("Popups/Text");
    manager->Add(plain, true, true);
    // Copies of the template share its record: still only the typed handle's call.
    EXPECT_EQ(plain->View()->sceneObject().GetComponent<TextReceiver>()->received->calls.size(), 1u);
}

// The plain state machine: what each call does in each state.
struct ViewTest : ::testing::Test {
    // Members are initialised in the order they are declared, and view is made from object, so
    // object must stay first.
    engine::SceneObject* object = engine::SceneObject::Create("View");
    AppModalView* view = object->AddComponent<AppModalView>();
    std::vector<std::string> events;
    ViewTest() {
        // Each event adds its own word, so one list shows both how often and in which order they
        // came.
        view->SubscribeOpenEvent([this] { events.push_back("open"); });
        view->SubscribeOpenCompleteEvent([this] { events.push_back("opened"); });
        view->SubscribeCloseCompleteEvent([this] { events.push_back("closed"); });
    }
};

// Without an animation, Open raises "open" and "opened" in the same call, and Close goes straight
// to Closed and switches the object off. The repeated Open adds nothing, hence three entries and
// not five.
TEST_F(ViewTest, APlainViewOpensAndClosesAtOnce) {
    view->Open();
    view->Open();
    EXPECT_EQ(view->State(), AppModalView::States::Open);
    view->Close();
    EXPECT_EQ(view->State(), AppModalView::States::Closed);
    EXPECT_FALSE(object->activeSelf());
    EXPECT_EQ(events, (std::vector<std::string>{"open", "opened", "closed"}));
}

// Moving behind switches the object off but leaves the state at Open, so an inactive object is no
// proof that its popup has closed.
TEST_F(ViewTest, BackgroundAndForeground) {
    view->Open();
    view->MoveToBackground();
    EXPECT_FALSE(object->activeSelf());
    EXPECT_EQ(view->State(), AppModalView::States::Open);
    view->RetunToForeground();
    EXPECT_TRUE(object->activeSelf());
    view->MoveToBackground();
    view->Close();  // in the background: at once
    EXPECT_EQ(view->State(), AppModalView::States::Closed);
}

// The animated variant on the shipped popup graph.
struct AnimatedViewTest : ::testing::Test {
    engine::SceneObject* object = engine::SceneObject::Create("Animated");
    engine::Animator* animator = object->AddComponent<engine::Animator>(engine::AnimatorControllers::Load("Animators/ModalView"));
    AnimatorModalView* view = object->AddComponent<AnimatorModalView>();
    int closed = 0;
    AnimatedViewTest() { view->SubscribeCloseCompleteEvent([this] { ++closed; }); }

    // The outcome of the wait is not passed on, so callers check State() afterwards; a state that
    // is never reached shows up there as a failed expectation.
    void FramesUntil(AppModalView::States state) {
        zintar::testing::StepUntil([&] { return view->State() == state; }, {600, 1.0f / 30});
    }
};

TEST_F(AnimatedViewTest, OpenAndCloseWaitForTheirClips) {
    // Stops the test here if the popup graph did not load, since the waits below depend on its
    // clips.
    ASSERT_NE(animator->runtimeAnimatorController(), nullptr);
    view->Open();
    EXPECT_EQ(view->State(), AppModalView::States::Opening);
    FramesUntil(AppModalView::States::Open);
    EXPECT_EQ(view->State(), AppModalView::States::Open);
    view->Close();
    EXPECT_EQ(view->State(), AppModalView::States::Closing);
    // While the close clip plays, a further Close and a return to the foreground are both ignored.
    // They neither reopen the view nor complete the close twice, so the counter ends at 1.
    view->Close();
    view->RetunToForeground();
    EXPECT_EQ(view->State(), AppModalView::States::Closing);
    FramesUntil(AppModalView::States::Closed);
    EXPECT_EQ(view->State(), AppModalView::States::Closed);
    EXPECT_EQ(closed, 1);
}

// Both cases skip the clip: closing a view that is still opening, and moving one behind that is
// already closing. In each the completion comes within the call, with no frame in between.
TEST_F(AnimatedViewTest, ACloseWhileOpeningOrMovingBehindWhileClosingCompletesAtOnce) {
    view->Open();
    view->Close();
    EXPECT_EQ(view->State(), AppModalView::States::Closed);
    // The parameter must not stay set, or it would still be waiting in the animator when the same
    // view is opened again below.
    EXPECT_FALSE(animator->GetBool("close"));
    EXPECT_EQ(closed, 1);

    view->Open();
    FramesUntil(AppModalView::States::Open);
    view->Close();
    view->MoveToBackground();
    EXPECT_EQ(view->State(), AppModalView::States::Closed);
    EXPECT_EQ(closed, 2);
}

}  // namespace
}  // namespace Zintar::testing
