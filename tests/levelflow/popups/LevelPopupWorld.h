/*
 * Gives popup tests a world of their own: process-wide engine, preference and sound state is
 * reset, a sound manager is started, and the services a popup asks for are bound into a fresh
 * context. A fixture binds the signals its popup needs, then has the popup made and joined, which
 * steps one frame to start it. From there the test drives it by dispatching signals, calling
 * handlers and stepping frames. Results are read from the recorders, the listeners' counts and the
 * audio play log.
 */
#pragma once
// A game context with the level popups' signals, a real sound manager over
// clips registered in code, a popup manager that records what is added, and
// frames stepped by hand. Popups are made on scene objects with their state
// machine and joined to the context.
#include <gtest/gtest.h>

#include <algorithm>

#include <memory>
#include <string>
#include <vector>

#include "contracts/gameplay/GameDefinitions.h"
#include "contracts/presentation/IBackButtonService.h"
#include "contracts/presentation/IModalityManager.h"
#include "contracts/presentation/ModalSignals.h"
#include "data/gamestate/GameStateModel.h"
#include "kernel/ioc/FrameworkSignals.h"
#include "platform/engine/AudioResources.h"
#include "platform/engine/AudioSource.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Logger.h"
#include "platform/engine/PlayerPrefs.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"
#include "platform/ioc/Context.h"
#include "presentation/modality/AppModalHandle.h"
#include "presentation/modals/AppModalView.h"
#include "presentation/sound/CustomSoundMapping.h"
#include "presentation/sound/PauseGameMusicCommand.h"
#include "presentation/sound/SoundManager.h"

namespace Zintar::testing {

class RecordingModality final : public IModalityManager {
public:
    struct Added {
        std::string path;
        IModalMaskType mask;
        bool overriding, stacking;
    };
    std::vector<Added> added;
    // Set by a test alone; Add leaves it as it is, so a recorded popup does not count as present.
    bool present = false;

    std::shared_ptr<IModalHandle> Add(std::shared_ptr<IModalHandle> handle, bool isOverriding, bool isStacking) override {
        // The template path belongs to app handles, so another kind of handle is recorded with an
        // empty path. The handle itself must not be null, since its mask is read without a check.
        auto* app = dynamic_cast<AppModalHandleBase*>(handle.get());
        added.push_back({app ? app->TemplatePath() : "", handle->MaskType(), isOverriding, isStacking});
        return handle;
    }
    bool IsModalPresent() const override { return present; }
    std::string ModalName() const override { return ""; }
    void CloseAllModals() override {}
    std::shared_ptr<ITask> GetInitializer(IServiceResolver&) override { return nullptr; }
};

class RecordingBackButton final : public IBackButtonService {
public:
    // Plain pointers, not owned: a listener has to remove itself before it is destroyed.
    std::vector<IBackButtonListener*> listeners;
    void AddListener(IBackButtonListener* l) override { listeners.push_back(l); }
    void RemoveListener(IBackButtonListener* l) override {
        listeners.erase(std::remove(listeners.begin(), listeners.end(), l), listeners.end());
    }
    void DefaultBackButtonAction() override {}
    std::shared_ptr<ITask> GetInitializer(IServiceResolver&) override { return nullptr; }
    // The newest listener is asked; false when none listens.
    bool Press() { return !listeners.empty() && listeners.back()->HandleBackButtonPress(); }
};

// Base lets a fixture add a database or energy world under the popup context. The work is done in
// the constructor, so the context is ready when a derived SetUp runs.
template <class Base = ::testing::Test>
struct LevelPopupWorldOn : Base {
    static constexpr float kFrame = 1.0f / 60.0f;

    ioc::Context context;
    std::shared_ptr<RecordingModality> modality = std::make_shared<RecordingModality>();
    std::shared_ptr<SoundManager> sound;
    std::shared_ptr<RecordingBackButton> back = std::make_shared<RecordingBackButton>();

    LevelPopupWorldOn() {
        engine::Engine::ResetForTests();
        engine::PlayerPrefs::DeleteAll();
        GameDefinitions::selectedCheater() = GameDefinitions::Cheaters::DUSKO;
        SoundManager::ResetForTests();
        PauseGameMusicCommand::ResetForTests();
        SoundMappingResources::ResetForTests();
        CustomSoundMapping::ResetForTests();
        engine::AudioResources::AddMixer("ZRMasterMixer",
                                         engine::AudioMixer::Create("ZRMasterMixer", {"Master", "Master/Main", "Master/Music"}));
        // The mapping is registered empty, and like the mixer and clips it is in place before the
        // sound manager starts.
        SoundMappingResources::Add("CustomSoundMapping", std::make_shared<CustomSoundMapping>());
        for (const char* clip : {"menu-tap", "menu-close"})
            engine::AudioResources::AddClip(std::string("Sounds/") + clip, std::make_shared<engine::AudioClip>(clip, 0.1f));
        sound = std::make_shared<SoundManager>();
        // The manager is made by hand and not by the context, so its signal is set here, before
        // Init.
        sound->soundManagerReadySignal = std::make_shared<SoundManagerReadySignal>();
        sound->Init();

        auto& b = context.injectionBinder();
        b.Bind<StartSignal>().ToSingleton();
        b.Bind<StartSceneSignal>().ToSingleton();
        b.Bind<GameStateModel>().ToSingleton();
        b.Bind<engine::ILogger>().ToValue(engine::Logger::Default());
        // The binding is made under the interface, while the test keeps the recorder's own type to
        // read from.
        b.Bind<IModalityManager>().ToValue(std::shared_ptr<IModalityManager>(modality));
        b.Bind<SoundManager>().ToValue(sound);
        b.Bind<IBackButtonService>().ToValue(std::shared_ptr<IBackButtonService>(back));
        b.Bind<ModalOpenedSignal>().ToSingleton();
        b.Bind<ModalClosedSignal>().ToSingleton();
    }
    ~LevelPopupWorldOn() override {
        // A test may have frozen time with a scale of 0, which would carry over into the next one.
        engine::Time::SetTimeScale(1.0f);
        SoundManager::ResetForTests();
        SoundMappingResources::ResetForTests();
        CustomSoundMapping::ResetForTests();
        engine::Engine::ResetForTests();
    }

    // Binds the signal on first use and then returns the same instance, so what a test dispatches
    // reaches the popup's listeners. Fixtures also call it just to have the binding in place
    // before a popup is joined.
    template <class S>
    std::shared_ptr<S> Signal() {
        auto& b = context.injectionBinder();
        if (!b.HasBinding<S>()) b.Bind<S>().ToSingleton();
        return b.GetInstance<S>();
    }
    template <class S>
    std::shared_ptr<int> Count() {
        auto count = std::make_shared<int>(0);
        // The counter is captured by value, so it lives as long as the listener does, whatever the
        // test does with its copy.
        Signal<S>()->AddListener([count](auto&&...) { ++*count; });
        return count;
    }

    // The popup on its own object with a plain state machine, joined and started.
    template <class View>
    View* Popup(const std::string& name, engine::SceneObject** object = nullptr) {
        auto* o = engine::SceneObject::Create(name);
        o->AddComponent<AppModalView>();
        auto* view = o->AddComponent<View>();
        // Joined before the first tick, so that the popup starts with its context already there.
        context.AddView(*view);
        Frame();
        if (object) *object = o;
        return view;
    }

    static void Frame(float dt = kFrame) { engine::Engine::Instance().Tick(dt); }
    static void Frames(int count, float dt = kFrame) {
        for (int i = 0; i < count; ++i) Frame(dt);
    }
    // The clips played since the last call.
    static std::vector<std::string> Taps() {
        std::vector<std::string> clips;
        for (const auto& record : engine::AudioPlayLog::Records())
            if (record.action == engine::AudioAction::Play) clips.push_back(record.clip);
        // The whole log is emptied, so a call whose result is dropped discards the sounds made so
        // far.
        engine::AudioPlayLog::Clear();
        return clips;
    }
};

using LevelPopupWorld = LevelPopupWorldOn<>;

}  // namespace Zintar::testing
