// A popup view of the main context: its modal view's completions drive its
// animator, and the end of the closing clip closes the modal view.
#include <gtest/gtest.h>

#include <memory>

#include "IocFixture.h"
#include "platform/engine/Animator.h"
#include "platform/engine/AnimatorController.h"
#include "presentation/modals/GameModalView.h"

namespace Zintar::testing {
namespace {

class SamplePopup final : public GameModalView {
public:
    void OnCloseComplete() override { ++closed; }
    int closed = 0;
};

// Idle -> Shown on "openPanel"; Shown -> Hiding on "closePanel"; Hiding (0.5 s)
// calls OnCloseAnimationComplete at its end.
std::shared_ptr<const engine::AnimatorController> PanelController() {
    using engine::AnimatorControllerParameterType;
    auto onTrigger = [](const char* destination, const char* trigger) {
        engine::AnimatorStateTransition transition;
        transition.destinationState = destination;
        engine::AnimatorCondition condition;
        condition.parameter = trigger;
        transition.conditions.push_back(condition);
        return transition;
    };
    engine::AnimatorState idle;
    idle.name = "Idle";
    idle.transitions.push_back(onTrigger("Shown", "openPanel"));
    engine::AnimatorState shown;
    shown.name = "Shown";
    shown.loop = true;
    shown.transitions.push_back(onTrigger("Hiding", "closePanel"));
    engine::AnimatorState hiding;
    hiding.name = "Hiding";
    hiding.motion = std::make_shared<engine::AnimationClip>("hide", 0.5f);
    engine::AnimationEvent end;
    end.time = 0.5f;
    end.functionName = "OnCloseAnimationComplete";
    hiding.events.push_back(end);
    std::vector<engine::AnimatorControllerParameter> parameters(2);
    parameters[0].name = "openPanel";
    parameters[1].name = "closePanel";
    return std::make_shared<engine::AnimatorController>("Panel", parameters,
                                                        std::vector<engine::AnimatorState>{idle, shown, hiding});
}

class GameModalViewTest : public IocTest {
protected:
    // A popup object as a template builds it: modal view and animator before the view.
    SamplePopup* MakePopup() {
        engine::SceneObject* object = engine::SceneObject::Create("SamplePopup");
        modal = object->AddComponent<AppModalView>();
        animator = object->AddComponent<engine::Animator>(PanelController());
        return object->AddComponent<SamplePopup>();
    }
    std::string State() const { return animator->GetCurrentAnimatorStateInfo(0).name; }

    AppModalView* modal = nullptr;
    engine::Animator* animator = nullptr;
};

TEST_F(GameModalViewTest, OpenPlaysTheOpeningClipAndTheClosingClipsEndClosesThePopup) {
    RunStartUp();
    SamplePopup* popup = MakePopup();
    EXPECT_EQ(popup->JoinedContext(), Root()->MainContext());

    modal->Open();
    EXPECT_EQ(modal->State(), AppModalView::States::Open);
    Frame();
    EXPECT_EQ(State(), "Shown");

    // The close control plays the clip; the popup stays open until it ends.
    popup->sceneObject().SendMessage("Close");
    Frame();
    EXPECT_EQ(State(), "Hiding");
    EXPECT_EQ(modal->State(), AppModalView::States::Open);
    FramesUntil([&] { return modal->State() == AppModalView::States::Closed; }, 40);
    EXPECT_EQ(modal->State(), AppModalView::States::Closed);
    EXPECT_FALSE(popup->sceneObject().activeSelf());
    EXPECT_EQ(popup->closed, 1);
}

TEST_F(GameModalViewTest, ADestroyedPopupHearsNoMoreOfItsModalView) {
    RunStartUp();
    SamplePopup* popup = MakePopup();
    auto kept = std::static_pointer_cast<AppModalView>(modal->shared_from_this());
    auto keptPopup = std::static_pointer_cast<SamplePopup>(popup->shared_from_this());
    engine::DestroyImmediate(popup);
    // The modal view lives on (a pooled object keeps it); nothing reaches the destroyed view.
    kept->Open();
    kept->Close();
    EXPECT_EQ(kept->State(), AppModalView::States::Closed);
    EXPECT_EQ(keptPopup->closed, 0);
}

TEST(AppModalViewTest, ThePlainViewCompletesAtOnceAndFollowsItsStateTable) {
    engine::SceneObject* object = engine::SceneObject::Create("Popup");
    auto* view = object->AddComponent<AppModalView>();
    std::vector<std::string> events;
    view->SubscribeOpenEvent([&] { events.push_back("open"); });
    view->SubscribeOpenCompleteEvent([&] { events.push_back("opened"); });
    view->SubscribeCloseCompleteEvent([&] {
        events.push_back(object->activeSelf() ? "closed while active" : "closed");
    });

    view->Open();
    view->Open();
    EXPECT_EQ(events, (std::vector<std::string>{"open", "opened"}));
    EXPECT_TRUE(view->IsOpen());

    view->MoveToBackground();
    EXPECT_FALSE(object->activeSelf());
    EXPECT_EQ(view->State(), AppModalView::States::Open);
    view->RetunToForeground();
    EXPECT_TRUE(object->activeSelf());

    view->Close();
    EXPECT_EQ(events.back(), "closed");
    EXPECT_EQ(view->State(), AppModalView::States::Closed);
    EXPECT_FALSE(view->IsOpen());

    // In the background a close completes at once.
    view->Open();
    view->MoveToBackground();
    view->Close();
    EXPECT_EQ(view->State(), AppModalView::States::Closed);
    EXPECT_EQ(std::count(events.begin(), events.end(), "closed"), 2);
}

}  // namespace
}  // namespace Zintar::testing
