/*
 * The fixture's constructor clears process-wide state, readies sound, builds the kernel and canvas
 * objects, fills the injection context and steps one frame. A derived fixture then binds its own
 * signals and registers templates, and its tests open popups, step time with Frame, Frames or
 * Clip, and observe through Count, Shown, MaskShown and Played. Signals are singletons in the one
 * context, so a test, an opener and an injected view that ask for the same type share one object.
 * Templates and context holders keep plain pointers into the fixture, so what is made from them
 * must not outlive it.
 */
#pragma once
// The popups' world: a kernel object with its object pool, the popup canvas
// with its mask and an initialised popup manager; a game context that the
// popups created under the canvas join at once (the context holder on the
// kernel object); a real sound manager over clips registered in code; a back
// button that asks its listeners newest first until one answers; frames
// stepped by hand. Popup templates are registered by path with their state
// machine, an animator whose in and out clips end in the map relay's events,
// the relay and the view.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "contracts/gameplay/GameDefinitions.h"
#include "contracts/presentation/IBackButtonService.h"
#include "contracts/presentation/ModalSignals.h"
#include "data/gamestate/GameStateModel.h"
#include "foundation/scene/ObjectPool.h"
#include "kernel/application/GameApplication.h"
#include "kernel/ioc/FrameworkSignals.h"
#include "kernel/ioc/IContextView.h"
#include "map/relays/MapUIAnimEvents.h"
#include "platform/engine/Animator.h"
#include "platform/engine/AnimatorController.h"
#include "platform/engine/AudioResources.h"
#include "platform/engine/AudioSource.h"
#include "platform/engine/Canvas.h"
#include "platform/engine/Engine.h"
#include "platform/engine/EventTrigger.h"
#include "platform/engine/Logger.h"
#include "platform/engine/PlayerPrefs.h"
#include "platform/engine/Resources.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"
#include "platform/ioc/Context.h"
#include "presentation/modality/AppModalHandle.h"
#include "presentation/modality/ModalityManager.h"
#include "presentation/modality/ModalsCanvas.h"
#include "presentation/modals/AppModalView.h"
#include "presentation/sound/CustomSoundMapping.h"
#include "presentation/sound/PauseGameMusicCommand.h"
#include "presentation/sound/SoundManager.h"

namespace Zintar::testing {

// Holds the test's context for the views created below it.
class TestContextHolder final : public engine::CopyableComponent<TestContextHolder>, public IContextView {
public:
    TestContextHolder() = default;
    // Copies the pointer along, so a holder cloned with its object leads to the same context. The
    // context is not owned and must outlive the holders.
    TestContextHolder(const TestContextHolder& other) : CopyableComponent(other), held(other.held) {}
    ioc::Context* held = nullptr;
    ioc::Context* context() const override { return held; }
};

// Asks its listeners newest first until one answers, as the device's service does.
class AskingBackButton final : public IBackButtonService {
public:
    std::vector<IBackButtonListener*> listeners;
    void AddListener(IBackButtonListener* l) override { listeners.push_back(l); }
    // Drops the first match and ignores an unknown listener. A listener added twice therefore has
    // to be removed twice.
    void RemoveListener(IBackButtonListener* l) override {
        auto it = std::find(listeners.begin(), listeners.end(), l);
        if (it != listeners.end()) listeners.erase(it);
    }
    void DefaultBackButtonAction() override { ++defaults; }
    std::shared_ptr<ITask> GetInitializer(IServiceResolver&) override { return nullptr; }
    int defaults = 0;
    void Press() {
        // Walks a copy, because a listener that closes its popup may remove itself from the list
        // during the call and invalidate the iterators. With A added before B, B is asked first, A
        // if B returns false, and the default action runs if both do.
        const auto snapshot = listeners;
        for (auto it = snapshot.rbegin(); it != snapshot.rend(); ++it)
            if ((*it)->HandleBackButtonPress()) return;
        DefaultBackButtonAction();
    }
};

// An animator graph for a popup: "AnimationIn" plays a 0.25 s clip ending in
// the event `inEvent` (none when empty), "AnimationOut" one ending in `outEvent`.
inline std::shared_ptr<const engine::AnimatorController> PopupController(const std::string& inEvent,
                                                                         const std::string& outEvent) {
    using nlohmann::json;
    auto clip = [](const char* name, const std::string& event, const char* then) {
        // The state shares its clip's name and leaves for `then` once the clip has played through,
        // since exit time 1 stands for the full length.
        json state = {{"name", name}, {"clip", name}, {"length", 0.25},
                      {"transitions", json::array({{{"to", then}, {"hasExitTime", true}, {"exitTime", 1}}})}};
        // The event sits at 0.25, equal to the clip's length, so it marks the end. With an empty
        // name the state gets no events at all and the clip ends silently.
        if (!event.empty()) state["events"] = json::array({{{"time", 0.25}, {"function", event}}});
        return state;
    };
    // An opening runs Idle, In, Shown, and a closing runs Out and back to Idle, ready for the next
    // use of a pooled instance. The triggers act from any state, so a close is accepted even while
    // In is playing. Barring transitions to self keeps a repeated trigger from restarting a clip
    // that is under way.
    json graph = {
        {"parameters", json::array({{{"name", "AnimationIn"}, {"type", "Trigger"}},
                                    {{"name", "AnimationOut"}, {"type", "Trigger"}}})},
        {"defaultState", "Idle"},
        {"anyStateTransitions",
         json::array({{{"to", "In"}, {"conditions", json::array({{{"parameter", "AnimationIn"}}})}, {"canTransitionToSelf", false}},
                      {{"to", "Out"}, {"conditions", json::array({{{"parameter", "AnimationOut"}}})}, {"canTransitionToSelf", false}}})},
        {"states", json::array({{{"name", "Idle"}}, clip("In", inEvent, "Shown"), {{"name", "Shown"}},
                                clip("Out", outEvent, "Idle")})},
    };
    // The name is built from both events, which tells the controllers apart: an empty in event
    // with the out event X gives "Popup(,X)".
    return engine::AnimatorController::FromJson("Popup(" + inEvent + "," + outEvent + ")", graph);
}

// The raw pointers refer to objects made through the scene and are not deleted here. Members are
// destroyed after the destructor's body, so the context is still alive while the engine is reset
// there.
struct MetaPopupWorld : ::testing::Test {
    static constexpr float kFrame = 1.0f / 60.0f;

    engine::LogCapture log;
    ioc::Context context;
    engine::SceneObject* kernelObject = nullptr;
    GameApplication* kernel = nullptr;
    ObjectPool* pool = nullptr;
    engine::SceneObject* popups = nullptr;
    engine::SceneObject* mask = nullptr;
    ModalityManager* manager = nullptr;
    std::shared_ptr<SoundManager> sound;
    std::shared_ptr<AskingBackButton> back = std::make_shared<AskingBackButton>();

    MetaPopupWorld() {
        // These states outlive a single test within the process, so they are cleared before
        // anything is built on them.
        engine::Engine::ResetForTests();
        engine::PlayerPrefs::DeleteAll();
        GameApplication::ResetForTests();
        GameDefinitions::ResetForTests();
        SoundManager::ResetForTests();
        PauseGameMusicCommand::ResetForTests();
        SoundMappingResources::ResetForTests();
        CustomSoundMapping::ResetForTests();
        // The mixer, the sound mapping and the clips are registered ahead of the sound manager's
        // Init, so they are in place when it runs.
        engine::AudioResources::AddMixer("ZRMasterMixer",
                                         engine::AudioMixer::Create("ZRMasterMixer", {"Master", "Master/Main", "Master/Music"}));
        SoundMappingResources::Add("CustomSoundMapping", std::make_shared<CustomSoundMapping>());
        for (const char* clip : {"menu-tap", "menu-close", "music-menu"})
            engine::AudioResources::AddClip(std::string("Sounds/") + clip, std::make_shared<engine::AudioClip>(clip, 0.1f));
        sound = std::make_shared<SoundManager>();
        // The manager is made by hand and not by the injector, so its signal has to be set here
        // before Init.
        sound->soundManagerReadySignal = std::make_shared<SoundManagerReadySignal>();
        sound->Init();

        kernelObject = engine::SceneObject::Create("Kernel");
        // Just the address is stored, so it does not matter that the bindings are made further
        // down. They must exist before the first popup is created, though.
        kernelObject->AddComponent<TestContextHolder>()->held = &context;
        kernel = kernelObject->AddComponent<GameApplication>();
        GameApplication::CreateOrGet();
        pool = kernelObject->AddComponent<ObjectPool>();
        popups = engine::SceneObject::Create("Popups");
        popups->transform().SetParent(&kernelObject->transform(), false);
        // The canvas object stays inactive while it is put together, so ModalsCanvas already has
        // its mask when the object is switched on.
        popups->SetActive(false);
        popups->AddComponent<engine::Canvas>();
        mask = engine::SceneObject::Create("Mask");
        mask->transform().SetParent(&popups->transform(), false);
        mask->AddComponent<engine::EventTrigger>();
        mask->SetActive(false);
        popups->AddComponent<ModalsCanvas>()->mask = mask;
        popups->SetActive(true);
        manager = kernelObject->AddComponent<ModalityManager>();
        manager->GetInitializer(kernel->ServiceResolver())->Start(0);

        auto& b = context.injectionBinder();
        b.Bind<StartSignal>().ToSingleton();
        b.Bind<StartSceneSignal>().ToSingleton();
        b.Bind<GameStateModel>().ToSingleton();
        b.Bind<engine::ILogger>().ToValue(engine::Logger::Default());
        // The aliasing constructor with an empty owner gives a pointer that does not own the
        // manager. The manager is a component of the kernel object, and an owning pointer would
        // delete it a second time.
        b.Bind<IModalityManager>().ToValue(std::shared_ptr<IModalityManager>(std::shared_ptr<void>(), manager));
        b.Bind<SoundManager>().ToValue(sound);
        b.Bind<IBackButtonService>().ToValue(std::shared_ptr<IBackButtonService>(back));
        b.Bind<ModalOpenedSignal>().ToSingleton();
        b.Bind<ModalClosedSignal>().ToSingleton();
        // The relay's signals are bound here, before a derived fixture can create a popup that
        // carries the relay.
        BindRelaySignals();
        Frame();
    }
    ~MetaPopupWorld() override {
        // A test may have changed the time scale; left as it was, it would alter the timing of the
        // clips in the next test.
        engine::Time::SetTimeScale(1.0f);
        GameApplication::ResetForTests();
        SoundManager::ResetForTests();
        SoundMappingResources::ResetForTests();
        CustomSoundMapping::ResetForTests();
        engine::Engine::ResetForTests();
    }

    template <class S>
    std::shared_ptr<S> Signal() {
        // Binds on first use and returns the same instance from then on. The order matters for
        // injected views: a type has to be bound before a view that asks for it is created.
        auto& b = context.injectionBinder();
        if (!b.HasBinding<S>()) b.Bind<S>().ToSingleton();
        return b.GetInstance<S>();
    }
    template <class S>
    std::shared_ptr<int> Count() {
        // The counter is shared between the listener and the caller, so it stays valid whichever
        // goes first. It starts at zero when Count is called and misses earlier dispatches. The
        // generic parameter pack lets the same listener fit signals with and without arguments.
        auto count = std::make_shared<int>(0);
        Signal<S>()->AddListener([count](auto&&...) { ++*count; });
        return count;
    }
    // Binds every signal the map relay dispatches.
    template <class... S>
    void BindSignals() {
        (Signal<S>(), ...);
    }
    void BindRelaySignals() {
        BindSignals<PreLevelPopupAnimationInFinished, PreLevelPopupAnimationOutFinished, MessagesPopupAnimationInFinished, MessagesPopupAnimationOutFinished, ReadMessagePopupAnimationOutFinished, SettingsPopupAnimationInFinished, SettingsPopupAnimationOutFinished, ShopPopupAnimationInFinished, ShopPopupAnimationOutFinished, CharacterSelectionPopupAnimationInFinished, CharacterSelectionPopupAnimationOutFinished, RateUsAnimationOutFinished, DailyRewardAnimationOutFinished, UnlockPopupAnimationOutFinished, PromptAnimationOutFinished, OutOfLivesPopupAnimationOutFinished, GetMoreLivesPopupAnimationOutFinished, AskForLivesPopupAnimationOutFinished, RewardNotificationPopupAnimationOutFinished, EnergyRestoredPopupAnimationOutFinished, GatePanelAnimationInFinished, GatePanelAnimationOutFinished, BuyNotificationPopupAnimationInFinished, BuyNotificationPopupAnimationOutFinished, EventNotConnectedPopupAnimationOutFinished, EventNoEventsPopupAnimationOutFinished, EventAvailableEventsPopupAnimationOutFinished, EventEnterNamePopupAnimationOutFinished, ModalFacebookPermissionPopupOutFinished, ModalCreditsAnimationOUT, TutorialMapAnimInFinised, TutorialMapAnimOutFinised, UnlockDoorModalPopupAnimOutFinished, ModalYearBookOutFinished, ModalSelectHeroPopupAnimationOutFinished>();
    }

    // A popup template at the path: the context holder (so that its views
    // join at their creation, as under the game's root), state machine,
    // animator (clips ending in the relay events), the map relay and what
    // `build` adds.
    void Template(const std::string& path, const std::string& name, const std::string& inEvent,
                         const std::string& outEvent, std::function<void(engine::SceneObject&)> build) {
        // The controller is built once and shared by the template's instances. The view added by
        // `build` comes last, when the modal view, animator and relay are already on the object;
        // an empty `build` leaves it out.
        auto controller = PopupController(inEvent, outEvent);
        engine::Resources::AddTemplate(path, name, [this, controller, build](engine::SceneObject& root) {
            root.AddComponent<TestContextHolder>()->held = &context;
            root.AddComponent<AppModalView>();
            root.AddComponent<engine::Animator>(controller);
            root.AddComponent<MapUIAnimEvents>();
            if (build) build(root);
        });
    }

    static void Frame(float dt = kFrame) { engine::Engine::Instance().Tick(dt); }
    // Clip relies on this with 20 frames: 20/60 is about 0.33 s, while a 0.25 s clip needs 15
    // frames, which leaves five to spare.
    static void Frames(int count, float dt = kFrame) {
        for (int i = 0; i < count; ++i) Frame(dt);
    }
    // Long enough for a 0.25 s clip to reach its end event.
    static void Clip() { Frames(20); }

    // False for a null handle and for one without a view. It asks for activity in the hierarchy,
    // so a popup under an inactive parent does not count as shown even if its own flag is set.
    static bool Shown(const std::shared_ptr<AppModalHandle<>>& h) {
        auto* v = h ? h->View() : nullptr;
        return v && v->sceneObject().activeInHierarchy() && v->IsOpen();
    }
    // Reads the mask's own flag and says nothing about whether the canvas above it is active.
    bool MaskShown() const { return mask->activeSelf(); }
    // The clips played since the last call.
    static std::vector<std::string> Played() {
        std::vector<std::string> clips;
        for (const auto& record : engine::AudioPlayLog::Records())
            if (record.action == engine::AudioAction::Play) clips.push_back(record.clip);
        // Clearing drops the records of other actions too, so a second call straight after the
        // first returns an empty list.
        engine::AudioPlayLog::Clear();
        return clips;
    }
};

}  // namespace Zintar::testing
