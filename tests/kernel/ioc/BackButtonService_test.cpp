// The back-button registry: newest receiver first, until one handles the press.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"
#include "presentation/backbutton/BackButtonService.h"

namespace Zintar {
namespace {

// Logs its name on each press and then returns a fixed answer, so the log shows who was asked and
// in what order, including receivers that decline.
class Receiver final : public IBackButtonListener {
public:
    Receiver(std::string name, bool handles, std::vector<std::string>& asked)
        : name_(std::move(name)), handles_(handles), asked_(&asked) {}
    void SubscribeToBackButtonEvent() override {}
    void UnSubscribeFromBackButtonEvent() override {}
    bool HandleBackButtonPress() override {
        asked_->push_back(name_);
        // An empty std::function throws when called, hence the check. The name is already logged,
        // so a hook that removes this receiver still leaves its entry.
        if (onPress) onPress();
        return handles_;
    }
    std::function<void()> onPress;

private:
    std::string name_;
    bool handles_;
    // Not owned: it points at the fixture's vector, which all receivers in a test share.
    std::vector<std::string>* asked_;
};

class BackButtonServiceTest : public ::testing::Test {
protected:
    // gtest builds a new fixture for each test, so each one adds its own service and starts with
    // an empty log.
    BackButtonService* service = engine::SceneObject::Create("GameRoot")->AddComponent<BackButtonService>();
    std::vector<std::string> asked;
};

TEST_F(BackButtonServiceTest, APressGoesToTheNewestReceiverThatHandlesIt) {
    Receiver scene("scene", true, asked), first("P1", true, asked), second("P2", true, asked);
    service->AddListener(&scene);
    service->AddListener(&first);
    service->AddListener(&second);

    service->NotifyListeners();
    EXPECT_EQ(asked, (std::vector<std::string>{"P2"}));
    service->RemoveListener(&second);
    service->NotifyListeners();
    // The log is not cleared between presses: "P2" is from the first, "P1" from the second.
    EXPECT_EQ(asked, (std::vector<std::string>{"P2", "P1"}));
}

TEST_F(BackButtonServiceTest, UnhandledPressesPassToOlderReceiversAndEndQuietly) {
    Receiver a("a", false, asked), b("b", false, asked);
    service->AddListener(&a);
    service->AddListener(&b);
    service->AddListener(&b);  // twice: asked twice
    service->NotifyListeners();
    EXPECT_EQ(asked, (std::vector<std::string>{"b", "b", "a"}));
    // A press that all receivers decline must not fall through to quitting.
    EXPECT_FALSE(engine::Engine::Instance().quitRequested());

    Receiver stranger("x", true, asked);
    service->RemoveListener(&stranger);
    // Removing a receiver that was never added leaves a, b and b registered.
    EXPECT_EQ(service->ListenerCount(), 3u);
}

TEST_F(BackButtonServiceTest, AReceiverMayLeaveWhileItIsAsked) {
    Receiver old("old", false, asked), closing("closing", false, asked);
    // The removal runs inside NotifyListeners, so the list changes mid-walk, yet "old" must still
    // be asked exactly once.
    closing.onPress = [&] { service->RemoveListener(&closing); };
    service->AddListener(&old);
    service->AddListener(&closing);
    service->NotifyListeners();
    EXPECT_EQ(asked, (std::vector<std::string>{"closing", "old"}));
    EXPECT_EQ(service->ListenerCount(), 1u);
}

TEST_F(BackButtonServiceTest, TheDefaultActionQuits) {
    service->DefaultBackButtonAction();
    EXPECT_TRUE(engine::Engine::Instance().quitRequested());
}

}  // namespace
}  // namespace Zintar
