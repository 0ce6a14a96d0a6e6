// The example shop button: its click sounds on the main layer, once, and then asks for the shop.
#include "presentation/views/ExampleShopButtonView.h"

#include <gtest/gtest.h>

#include "platform/engine/AudioResources.h"
#include "platform/engine/AudioSource.h"
#include "platform/engine/Button.h"
#include "platform/engine/Engine.h"
#include "presentation/sound/SoundMapping.h"

namespace {

using namespace Zintar;

class ExampleShopButtonViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        SoundManager::ResetForTests();
        SoundMappingResources::ResetForTests();
        engine::AudioResources::AddMixer("ZRMasterMixer",
                                         engine::AudioMixer::Create("ZRMasterMixer", {"Master", "Master/Main", "Master/Music"}));
        // The only clip these tests register. It is stored under the path "Sounds/general_button",
        // but PlaysOf() looks for the clip's own name, without the folder.
        engine::AudioResources::AddClip("Sounds/general_button", std::make_shared<engine::AudioClip>("general_button", 1.0f));
        soundManager->soundManagerReadySignal = std::make_shared<SoundManagerReadySignal>();
        soundManager->Init();
        // The play log is read at the moment the signal arrives, so the recorded text shows the
        // order. "shop after click" means that exactly one click had already been played.
        openShop->AddListener([this] { events.push_back(PlaysOf("general_button") == 1 ? "shop after click" : "shop"); });

        auto* go = engine::SceneObject::Create("ShopButton");
        // Kept inactive until the members and the click binding are in place, so nothing that runs
        // on activation meets a half-filled view.
        go->SetActive(false);
        view = go->AddComponent<ExampleShopButtonView>();
        view->requiresContext = false;
        view->autoRegisterWithContext = false;
        view->openShopSignal = openShop;
        view->soundManager = soundManager;
        // The template binds the click by name, as a scene would.
        go->AddComponent<engine::Button>()->onClick.AddPersistentListener(*view, "OnClick");
        go->SetActive(true);
    }
    void TearDown() override {
        SoundManager::ResetForTests();
        SoundMappingResources::ResetForTests();
    }
    // Counts play records only. Other actions logged for the same clip do not add to the number.
    static int PlaysOf(const std::string& clip) {
        int count = 0;
        for (const auto& record : engine::AudioPlayLog::Records())
            if (record.action == engine::AudioAction::Play && record.clip == clip) ++count;
        return count;
    }

    std::shared_ptr<SoundManager> soundManager = std::make_shared<SoundManager>();
    std::shared_ptr<ExampleRequestOpenShopSignal> openShop = std::make_shared<ExampleRequestOpenShopSignal>();
    ExampleShopButtonView* view = nullptr;
    std::vector<std::string> events;
};

// Goes through the button's event, so the binding by the name "OnClick" is tested along with the
// handler. The single entry in events also proves that the shop was asked for only once.
TEST_F(ExampleShopButtonViewTest, AClickSoundsOnceAndThenAsksForTheShop) {
    view->sceneObject().GetComponent<engine::Button>()->onClick.Invoke();
    EXPECT_EQ(events, (std::vector<std::string>{"shop after click"}));
    EXPECT_EQ(PlaysOf("general_button"), 1);
}

// A muted layer leaves no play record, so the listener sees a count of 0 and records plain "shop".
// The request must not depend on the sound having played.
TEST_F(ExampleShopButtonViewTest, WithTheMainLayerMutedTheShopIsStillAskedFor) {
    soundManager->MuteSoundLayer(SoundLayer::Main);
    view->OnClick();
    EXPECT_EQ(events, (std::vector<std::string>{"shop"}));
    EXPECT_EQ(PlaysOf("general_button"), 0);
}

// Uses no fixture, so the signal and the sound manager are never set. The click has to throw
// rather than do nothing, and the kind of exception is left open.
TEST(ExampleShopButtonViewWiring, AClickWithoutItsMembersFailsLoudly) {
    auto* view = engine::SceneObject::Create("Bare")->AddComponent<ExampleShopButtonView>();
    EXPECT_ANY_THROW(view->OnClick());
}

}  // namespace
