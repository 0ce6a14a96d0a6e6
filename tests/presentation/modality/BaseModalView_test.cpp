// A popup view joined to a context: a back-button listener exactly from its
// open's completion to its close's completion, and the opened and closed
// signals with its object's name.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "data/gamestate/GameStateModel.h"
#include "kernel/ioc/FrameworkSignals.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Logger.h"
#include "platform/engine/SceneObject.h"
#include "platform/ioc/Context.h"
#include "presentation/modals/BaseModalView.h"

namespace Zintar {
namespace {

// Stands in for the back-button service and keeps its listeners in a public list, the newest last,
// so that tests can compare the list and press the button themselves.
class RecordingBackButton final : public IBackButtonService {
public:
    std::vector<IBackButtonListener*> listeners;
    void AddListener(IBackButtonListener* l) override { listeners.push_back(l); }
    void RemoveListener(IBackButtonListener* l) override {
        // Removes every entry equal to the pointer and does nothing if there is none, so removing
        // a listener twice does no harm here.
        listeners.erase(std::remove(listeners.begin(), listeners.end(), l), listeners.end());
    }
    void DefaultBackButtonAction() override {}
    std::shared_ptr<ITask> GetInitializer(IServiceResolver&) override { return nullptr; }
    // The newest listener is asked.
    bool Press() { return !listeners.empty() && listeners.back()->HandleBackButtonPress(); }
};

// A popup class with its own press handling and listener calls that do nothing.
class QuitPopup final : public engine::CopyableComponent<QuitPopup, BaseModalView> {
public:
    // Counts the presses that reach this override, which shows that the call went to the popup's
    // own handler and not to the base's.
    int presses = 0;
    bool HandleBackButtonPress() override {
        ++presses;
        CloseModalView();
        return true;
    }
    // Both overrides are empty on purpose: if the base view registered itself through these
    // virtual calls, this popup would never get into the service's list.
    void SubscribeToBackButtonEvent() override {}
    void UnSubscribeFromBackButtonEvent() override {}
};

// Supplies the services and signals for the popup view by hand through a context, so no kernel is
// needed.
struct BaseModalViewTest : ::testing::Test {
    ioc::Context context;
    std::shared_ptr<RecordingBackButton> back = std::make_shared<RecordingBackButton>();
    std::vector<std::string> signals;

    BaseModalViewTest() {
        auto& b = context.injectionBinder();
        // Bound under the interface type, while the fixture keeps the concrete pointer to look at
        // the listeners.
        b.Bind<IBackButtonService>().ToValue(std::shared_ptr<IBackButtonService>(back));
        b.Bind<ModalOpenedSignal>().ToSingleton();
        b.Bind<ModalClosedSignal>().ToSingleton();
        b.Bind<StartSignal>().ToSingleton();
        b.Bind<StartSceneSignal>().ToSingleton();
        b.Bind<GameStateModel>().ToSingleton();
        b.Bind<engine::ILogger>().ToValue(engine::Logger::Default());
        // The signals are bound as singletons, so this listener sits on the same instance that is
        // injected into the view. Both signals write into one list, which also fixes their order.
        b.GetInstance<ModalOpenedSignal>()->AddListener([this](std::string id) { signals.push_back("opened " + id); });
        b.GetInstance<ModalClosedSignal>()->AddListener([this](std::string id) { signals.push_back("closed " + id); });
    }

    // Returns the joined view and hands out the AppModalView through the reference, since tests
    // open the one and inspect the other. The steps are ordered: both components exist before the
    // view joins the context, and the tick comes last, because an Open before it would not be
    // noticed.
    template <class View>
    View* Popup(const std::string& name, AppModalView*& modal) {
        auto* object = engine::SceneObject::Create(name);
        modal = object->AddComponent<AppModalView>();
        auto* view = object->AddComponent<View>();
        context.AddView(*view);
        engine::Engine::Instance().Tick(1.0f / 60);  // the start step registers its listeners
        return view;
    }
};

// Adds nothing to BaseModalView, so the tests using it see the base's own behaviour.
class PlainPopup final : public engine::CopyableComponent<PlainPopup, BaseModalView> {};

// The plain view completes its open and close at once, so no ticks are needed between the steps.
// The press runs the base handler, which closes the popup, and the completion takes the view off
// the list while the press is still being handled.
TEST_F(BaseModalViewTest, APopupListensToTheBackButtonOnlyWhileOpenAndAnnouncesItsOpenAndClose) {
    AppModalView* modal = nullptr;
    auto* view = Popup<PlainPopup>("Pause", modal);
    EXPECT_TRUE(back->listeners.empty());
    modal->Open();
    EXPECT_EQ(back->listeners, (std::vector<IBackButtonListener*>{view}));
    EXPECT_TRUE(back->Press());  // closes the popup
    EXPECT_EQ(modal->State(), AppModalView::States::Closed);
    EXPECT_TRUE(back->listeners.empty());
    EXPECT_EQ(signals, (std::vector<std::string>{"opened Pause", "closed Pause"}));
}

// The single listener found after Open was put there by the base, since the popup's own calls do
// nothing. Its handler closes the popup, and the base removes it again.
TEST_F(BaseModalViewTest, AnOverridingPopupIsStillRegisteredAndRemovedByTheBase) {
    AppModalView* modal = nullptr;
    auto* view = Popup<QuitPopup>("Quit", modal);
    modal->Open();
    ASSERT_EQ(back->listeners.size(), 1u);
    back->Press();
    EXPECT_EQ(view->presses, 1);
    EXPECT_TRUE(back->listeners.empty());
}

TEST_F(BaseModalViewTest, ADestroyedOpenPopupLeavesTheBackButton) {
    AppModalView* modal = nullptr;
    auto* view = Popup<PlainPopup>("Gone", modal);
    modal->Open();
    // Destroyed on the spot and without a Close. The service holds raw pointers, so an entry left
    // behind would point to a destroyed view at the next press.
    engine::DestroyImmediate(&view->sceneObject());
    EXPECT_TRUE(back->listeners.empty());
}

}  // namespace
}  // namespace Zintar
