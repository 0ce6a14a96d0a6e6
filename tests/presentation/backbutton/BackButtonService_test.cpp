// The back-button registry: newest receiver first, until one handles the press;
// listeners that change the list while asked, listeners destroyed without
// unregistering, the default action, the initializer, and the null service.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/services/ServiceResolver.h"
#include "core/tasks/TaskQueue.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Input.h"
#include "platform/engine/SceneObject.h"
#include "presentation/backbutton/BackButtonService.h"
#include "contracts/presentation/NullBackButtonService.h"

namespace Zintar {
namespace {

using Asked = std::vector<std::string>;

// Records its name before running onPress, so the shared list shows the order of asking even when
// the hook changes the registry. The answer is fixed at construction.
class Receiver : public IBackButtonListener {
public:
    Receiver(std::string name, bool handles, Asked& asked) : name_(std::move(name)), handles_(handles), asked_(&asked) {}
    bool HandleBackButtonPress() override {
        asked_->push_back(name_);
        if (onPress) onPress();
        return handles_;
    }
    std::function<void()> onPress;

private:
    std::string name_;
    bool handles_;
    Asked* asked_;
};

// A scene handler that registers itself with a service for as long as it lives.
class SceneBackHandler final : public engine::Component, public IBackButtonListener {
public:
    // Both pointers must be set before subscribing or a press, as they are used without a null
    // check.
    BackButtonService* service = nullptr;
    Asked* asked = nullptr;
    void SubscribeToBackButtonEvent() override { service->AddListener(this); }
    void UnSubscribeFromBackButtonEvent() override { service->RemoveListener(this); }
    bool HandleBackButtonPress() override {
        asked->push_back(sceneObject().name());
        return false;
    }
};

struct BackButtonTest : ::testing::Test {
    BackButtonService* service = engine::SceneObject::Create("ContextRoot")->AddComponent<BackButtonService>();
    Asked asked;
};

TEST_F(BackButtonTest, APressGoesToTheNewestReceiverThatHandlesIt) {
    Receiver scene("scene", true, asked), first("P1", true, asked), second("P2", true, asked);
    service->AddListener(&scene);
    service->AddListener(&first);
    service->AddListener(&second);

    // All three would handle the press, so the walk stops at P2. Once P2 is removed the next press
    // stops at P1, and scene is not reached at all.
    service->NotifyListeners();
    EXPECT_EQ(asked, (Asked{"P2"}));
    service->RemoveListener(&second);
    service->NotifyListeners();
    EXPECT_EQ(asked, (Asked{"P2", "P1"}));
}

TEST_F(BackButtonTest, TheBackKeyOffersOnePressInTheFrameItBelongsTo) {
    Receiver scene("scene", false, asked);
    service->AddListener(&scene);
    auto& engine = engine::Engine::Instance();
    // This tick lets the service start and shows that a frame without the key asks nobody.
    engine.Tick(0.016f);  // started; no key yet
    EXPECT_TRUE(asked.empty());

    // The receiver declines the press, so a service that repeated the offer would add another
    // entry on each of the later ticks.
    engine::Input::PressKey(engine::KeyCode::Escape);
    engine.Tick(0.016f);
    EXPECT_EQ(asked, (Asked{"scene"}));
    engine.Tick(0.016f);
    engine.Tick(0.016f);
    EXPECT_EQ(asked, (Asked{"scene"})) << "a press is offered once, not every frame after it";
}

TEST_F(BackButtonTest, UnhandledPressesPassToOlderReceiversAndEndQuietly) {
    Receiver a("a", false, asked), b("b", false, asked);
    service->AddListener(&a);
    service->AddListener(&b);
    service->AddListener(&b);  // twice: asked twice
    service->NotifyListeners();
    // The order is b, b, a: a duplicate registration is kept as its own entry. Nobody handles the
    // press, and that alone does not request a quit.
    EXPECT_EQ(asked, (Asked{"b", "b", "a"}));
    EXPECT_FALSE(engine::Engine::Instance().quitRequested());

    Receiver stranger("x", true, asked);
    // Removing a receiver that was not registered changes nothing; the count stays at 3 for a and
    // the two entries of b.
    service->RemoveListener(&stranger);
    EXPECT_EQ(service->ListenerCount(), 3u);
}

TEST_F(BackButtonTest, AReceiverMayLeaveWhileItIsAsked) {
    Receiver old("old", false, asked), closing("closing", false, asked);
    // The removal happens while closing is being asked, and the walk must still go on to old
    // without skipping it.
    closing.onPress = [&] { service->RemoveListener(&closing); };
    service->AddListener(&old);
    service->AddListener(&closing);
    service->NotifyListeners();
    EXPECT_EQ(asked, (Asked{"closing", "old"}));
    EXPECT_EQ(service->ListenerCount(), 1u);
}

TEST_F(BackButtonTest, TheDefaultActionQuits) {
    service->DefaultBackButtonAction();
    EXPECT_TRUE(engine::Engine::Instance().quitRequested());
}

TEST_F(BackButtonTest, AListenerAddedDuringAPressWaitsForTheNextOne) {
    Receiver old("old", false, asked), opener("opener", false, asked), late("late", true, asked);
    opener.onPress = [&] { service->AddListener(&late); };
    service->AddListener(&old);
    service->AddListener(&opener);
    // late becomes the newest entry during this walk but is left out of it. On the next press it
    // comes first and handles it, so opener and old are not asked.
    service->NotifyListeners();
    EXPECT_EQ(asked, (Asked{"opener", "old"}));
    asked.clear();
    opener.onPress = nullptr;
    service->NotifyListeners();
    EXPECT_EQ(asked, (Asked{"late"}));
}

TEST_F(BackButtonTest, AListenerThatClosesEverythingEndsTheWalk) {
    Receiver a("a", false, asked), b("b", false, asked);
    // Unlike an addition, a removal counts at once: a was registered when the press began, yet it
    // is not asked after b takes it out.
    b.onPress = [&] {
        service->RemoveListener(&b);
        service->RemoveListener(&a);
    };
    service->AddListener(&a);
    service->AddListener(&b);
    service->NotifyListeners();
    EXPECT_EQ(asked, (Asked{"b"}));
    EXPECT_EQ(service->ListenerCount(), 0u);
}

TEST_F(BackButtonTest, AComponentDestroyedWithoutUnregisteringIsSkippedAndDropped) {
    engine::LogCapture log;
    Receiver scene("scene", false, asked);
    service->AddListener(&scene);
    auto* handler = engine::SceneObject::Create("MapBackHandler")->AddComponent<SceneBackHandler>();
    handler->service = service;
    handler->asked = &asked;
    handler->SubscribeToBackButtonEvent();
    auto* leaked = engine::SceneObject::Create("LeakedPopup")->AddComponent<SceneBackHandler>();
    leaked->service = service;
    leaked->asked = &asked;
    leaked->SubscribeToBackButtonEvent();
    service->NotifyListeners();
    EXPECT_EQ(asked, (Asked{"LeakedPopup", "MapBackHandler", "scene"}));

    // Destruction happens at once and without a call to UnSubscribeFromBackButtonEvent, so the
    // service has to cope with a component that is gone when the next press arrives.
    engine::DestroyImmediate(&leaked->sceneObject());
    asked.clear();
    service->NotifyListeners();
    EXPECT_EQ(asked, (Asked{"MapBackHandler", "scene"}));
    EXPECT_TRUE(log.Contains(engine::LogChannel::Warning, "a listener was destroyed without unregistering"));
    // The walk itself dropped the dead entry: three listeners became two, scene and
    // MapBackHandler.
    EXPECT_EQ(service->ListenerCount(), 2u);

    handler->UnSubscribeFromBackButtonEvent();
    EXPECT_EQ(service->ListenerCount(), 1u);
    // Null is refused with an error in the log, and the count stays as it was.
    service->AddListener(nullptr);
    EXPECT_EQ(service->ListenerCount(), 1u);
    EXPECT_TRUE(log.Contains(engine::LogChannel::Error, "a null listener cannot be added"));
}

TEST_F(BackButtonTest, TheServiceIsReadyAtOnceAndTheNullServiceIgnoresEverything) {
    ServiceResolver resolver(*engine::SceneObject::Create("Kernel")->AddComponent<TaskQueue>(), 0);
    TaskEnding ending = TaskEnding::Cancelled;
    service->GetInitializer(resolver)->Start([&](TaskEnding e) { ending = e; }, 0);
    EXPECT_EQ(ending, TaskEnding::Done);

    // The null service accepts the same calls, null included, without asking a receiver or
    // requesting a quit, and its initializer still ends Done so whoever waits for it can go on.
    NullBackButtonService null;
    Receiver r("r", true, asked);
    null.AddListener(&r);
    null.RemoveListener(&r);
    null.RemoveListener(nullptr);
    null.DefaultBackButtonAction();
    EXPECT_FALSE(engine::Engine::Instance().quitRequested());
    EXPECT_TRUE(asked.empty());
    TaskEnding nullEnding = TaskEnding::Cancelled;
    null.GetInitializer(resolver)->Start([&](TaskEnding e) { nullEnding = e; }, 0);
    EXPECT_EQ(nullEnding, TaskEnding::Done);
}

}  // namespace
}  // namespace Zintar
