// The inner panel animator: triggers, its optional mask and the HUD signal.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/engine/Animator.h"
#include "platform/engine/AnimatorController.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"
#include "presentation/modals/InnerPopUpOpenClose.h"

namespace Zintar {
namespace {

// Puts the panel beside an animator with the shipped inner panel graph. No context is used, so the
// signal is assigned by hand and the listener stores each value it receives.
struct InnerPanelTest : ::testing::Test {
    engine::SceneObject* object = engine::SceneObject::Create("Panel");
    engine::Animator* animator =
        object->AddComponent<engine::Animator>(engine::AnimatorControllers::Load("Animators/InnerPanel"));
    InnerPopUpOpenClose* panel = object->AddComponent<InnerPopUpOpenClose>();
    std::shared_ptr<InnerPopUpHideHudElementsSignal> hud = std::make_shared<InnerPopUpHideHudElementsSignal>();
    std::vector<bool> hidden;
    InnerPanelTest() {
        panel->hideHudElementsSignal = hud;
        hud->AddListener([this](bool hide) { hidden.push_back(hide); });
    }
    // Gives the name of the current state on layer 0, or "other" for a state not in the list, so a
    // failed comparison prints a readable name.
    std::string State() const {
        for (const char* s : {"Hidden", "PanelOpening", "PanelOpen"})
            if (animator->GetCurrentAnimatorStateInfo(0).IsName(s)) return s;
        return "other";
    }
};

TEST_F(InnerPanelTest, OpenAndCloseDriveTheMaskAndTheHudWhenAsked) {
    auto* mask = engine::SceneObject::Create("Mask");
    mask->SetActive(false);
    panel->maskObject = mask;
    panel->hideHudElements = true;
    panel->OpenPanel();
    EXPECT_TRUE(mask->activeSelf());
    // The animator acts on the open trigger during this tick. The step is short enough to find the
    // panel still in its opening clip.
    engine::Engine::Instance().Tick(0.125f);
    EXPECT_EQ(State(), "PanelOpening");
    // Closing in the middle of the opening clip is allowed: the mask goes off and the signal is
    // sent within the call, without waiting for the animator.
    panel->ClosePanel();
    EXPECT_FALSE(mask->activeSelf());
    EXPECT_EQ(hidden, (std::vector<bool>{true, false}));
}

// Both options keep their defaults here, so the calls must also work without a mask object.
TEST_F(InnerPanelTest, WithoutHudHidingNothingIsDispatchedAndNoMaskIsNeeded) {
    panel->OpenPanel();
    panel->ClosePanel();
    EXPECT_TRUE(hidden.empty());
    // No tick has run since ClosePanel, so the animator has had no chance to use the parameter up
    // and it can still be read as set.
    EXPECT_TRUE(animator->GetBool("closePanel"));
}

}  // namespace
}  // namespace Zintar
