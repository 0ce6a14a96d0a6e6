// Test entry point: every test starts with no scene objects, clean engine clocks and log, and
// its own empty persistent-data folder, so no test sees another's leftovers.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "ProcessStatics.h"
#include "TempDir.h"
#include "core/services/StartupFailure.h"
#include "foundation/logging/IConfigurationSource.h"
#include "platform/engine/AnimatorController.h"
#include "platform/engine/Application.h"
#include "platform/engine/ScreenCapture.h"
#include "platform/engine/ShareSheet.h"
#include "platform/engine/AudioResources.h"
#include "platform/engine/AudioSource.h"
#include "platform/engine/BuildInfo.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/PlayerPrefs.h"
#include "platform/engine/Graphics.h"
#include "platform/engine/Gui.h"
#include "platform/engine/Input.h"
#include "platform/engine/LayerMask.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Screen.h"
#include "platform/engine/Random.h"
#include "platform/engine/ResourceFiles.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/StreamingAssets.h"
#include "platform/engine/Tags.h"
#include "platform/engine/Time.h"
#include "foundation/logging/CoreLogger.h"
#include "contracts/gameplay/Game.h"
#include "contracts/gameplay/GameDefinitions.h"
#include "contracts/levelflow/LevelLoader.h"
#include "contracts/popups/ShopFlags.h"
#include "platform/engine/TouchGestures.h"
#include "platform/net/HttpClient.h"
#include "platform/native/JavaBridge.h"
#include "platform/social/FacebookSdk.h"
#include "platform/social/GamesService.h"
#include "vexa/core/VexaEventSystem.h"
#include "vexa/core/VexaMgr.h"
#include "vexa/core/VexaServiceRegistry.h"
#include "vexa/core/VexaUtils.h"
#include "vexa/permissions/AndroidPermissionsWrapper.h"

namespace zintar::testing {

// Each class clears its own statics; this function fixes the order. A class that gains
// process-wide state needs a line here, or values from one test reach the next.
void ResetProcessStatics() {
    // The engine goes first because its reset destroys the remaining scene objects, and what their
    // teardown still writes to other statics is then cleared by the calls further down.
    engine::Engine::ResetForTests();
    engine::SceneManager::ResetForTests();
    net::HttpClient::ResetForTests();
    Zintar::CoreLogger::ResetForTests();
    engine::Debug::ResetForTests();
    engine::Time::ResetForTests();
    engine::Application::ResetForTests();
    engine::PlayerPrefs::ResetForTests();
    engine::Random::ResetForTests();
    engine::StreamingAssets::ResetForTests();
    engine::Input::ResetForTests();
    engine::Screen::ResetForTests();
    engine::Graphics::ResetForTests();
    engine::GUI::ResetForTests();
    engine::Tags::ResetForTests();
    engine::LayerMask::ResetForTests();
    engine::Resources::ResetForTests();
    engine::ComponentTypes::ResetForTests();
    engine::BuildInfo::ResetForTests();
    engine::ShareSheet::ResetForTests();
    engine::ScreenCapture::ResetForTests();
    Zintar::ConfigurationSource::ResetForTests();
    Zintar::StartupFailure::ResetForTests();
    engine::AnimatorControllers::ResetForTests();
    engine::AudioResources::ResetForTests();
    engine::AudioPlayLog::ResetForTests();
    Zintar::GameDefinitions::ResetForTests();
    Zintar::GameBase::ResetForTests();
    Zintar::LevelLoaderBase::ResetForTests();
    Zintar::ModalPopupShopFlags::ResetForTests();
    engine::TouchGestures::ResetForTests();
    // After the engine's reset: destroying the SDK hub marks it quitting.
    native::JavaRuntime::ResetForTests();
    social::FacebookSdk::ResetForTests();
    social::GamesService::ResetForTests();
    Zintar::Plugins::Vexa::VexaMgr::ResetForTests();
    Zintar::Plugins::Vexa::VexaEventSystem::ResetForTests();
    Zintar::Plugins::Vexa::VexaServiceRegistry::ResetForTests();
    Zintar::Plugins::Vexa::VexaUtils::ResetForTests();
    AndroidPermissionsWrapper::ResetForTests();
}

}  // namespace zintar::testing

namespace {

// googletest calls this listener around each test, so test files get the clean state without a
// shared base fixture or a call of their own.
class CleanEngineListener final : public ::testing::EmptyTestEventListener {
public:
    // Runs before googletest constructs the fixture, so member initialisers and SetUp already see
    // cleared statics, and what they set, such as a platform, stays for the test body.
    void OnTestStart(const ::testing::TestInfo&) override {
        zintar::testing::ResetProcessStatics();
        dataDir_ = std::make_unique<zintar::testing::TempDir>("zintar-data");
        // Set after the reset, which covers Application too and could otherwise drop the path
        // again.
        engine::Application::SetPersistentDataPath(dataDir_->path());
    }
    // Runs after the fixture has been deleted, so objects still alive here have outlasted its
    // members and its TearDown.
    void OnTestEnd(const ::testing::TestInfo&) override {
        // Objects left by a test are destroyed now, not during static destruction.
        engine::Engine::ResetForTests();
        // The folder goes after the objects, so one that saves a file while being destroyed still
        // finds it.
        dataDir_.reset();
    }

private:
    // One listener serves the whole run, so each test's folder is swapped through this pointer,
    // which is null between tests.
    std::unique_ptr<zintar::testing::TempDir> dataDir_;
};

}  // namespace

// The zero passed to setenv keeps a driver already chosen in the environment. The listener must be
// appended before the tests run; googletest then owns and deletes it, hence the bare new.
int main(int argc, char** argv) {
    // No test reaches a sound card: a window's sound plays on SDL's silent
    // driver unless the test picks another (the file-writing one).
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new CleanEngineListener);
    return RUN_ALL_TESTS();
}
