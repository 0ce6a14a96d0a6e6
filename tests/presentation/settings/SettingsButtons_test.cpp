// The sound, music and vibration toggles and the settings button, joined to a
// context without a kernel (they join the first context at their start).
#include <gtest/gtest.h>

#include "../../data/models/ModelFixture.h"
#include "../sound/SoundTestSupport.h"
#include "kernel/ioc/FrameworkSignals.h"
#include "platform/engine/Application.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Image.h"
#include "platform/engine/PlayerPrefs.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Text.h"
#include "platform/ioc/Context.h"
#include "presentation/settings/MusicToggleButtonView.h"
#include "presentation/settings/OpenSettingsButtonView.h"
#include "presentation/settings/SoundToggleButtonView.h"
#include "presentation/settings/VibrationToggleButtonView.h"

namespace Zintar::testing {
namespace {

// The sound fixture's set-up, borrowed.
struct SoundSetup final : SoundTest {
    // The test framework declares TestBody pure virtual, so without this override the fixture
    // could not be created as a plain member.
    void TestBody() override {}
};

// Combines two fixtures: the model fixture supplies the database behind the settings, the borrowed
// one the clips and the mixer. The context then binds the sound manager and the settings model
// that the views receive. Tests press a view and read the effect from the manager, the settings
// row or the list of plays.
class SettingsButtonsTest : public ::zintar::testing::ModelTest {
protected:
    SoundSetup sound;  // clips, mixer and the class state of the sound manager

    void SetUp() override {
        ModelTest::SetUp();
        // Comes after the model fixture's set-up and before Started, which needs the clips and
        // class state prepared here.
        sound.SetUp();
        SoundTest::AddClip("general_button", 0.5f);
        // An empty table is enough for the toggles to find one; the test of missing parts takes it
        // away again.
        SoundMappingResources::Add("SoundMapping", std::make_shared<SoundMapping>());
        manager = sound.Started();
        settings = std::make_shared<SettingsStateModel>(db, statesSignal);
        settings->Init();
        // Has to exist with its bindings before a view's first frame, because the view joins the
        // context and is injected then.
        context = std::make_unique<ioc::Context>();
        auto& binder = context->injectionBinder();
        binder.Bind<StartSignal>().ToSingleton();
        binder.Bind<StartSceneSignal>().ToSingleton();
        binder.Bind<GameStateModel>().ToValue(std::make_shared<GameStateModel>());
        binder.Bind<engine::ILogger>().ToValue(engine::Logger::Default());
        binder.Bind<SoundManager>().ToValue(manager);
        binder.Bind<SettingsStateModel>().ToValue(settings);
        binder.Bind<RequestOpenSettingsSignal>().ToSingleton();
    }
    void TearDown() override {
        // Runs SetUp backwards: the engine's objects go while the context they joined still
        // exists, then the context, the sound set-up and the database.
        engine::Engine::ResetForTests();
        context.reset();
        sound.TearDown();
        ModelTest::TearDown();
    }

    // A button with a label and both icons, joined at its start.
    template <class View>
    View* Button() {
        auto* object = engine::SceneObject::Create("Toggle");
        auto* view = object->AddComponent<View>();
        // The settings button has neither label nor icons. The compile-time test drops this block
        // for it, since a plain if would still need those members to exist.
        if constexpr (!std::is_same_v<View, OpenSettingsButtonView>) {
            view->label_ = engine::SceneObject::Create("Label", &object->transform())->template AddComponent<engine::Text>();
            view->OnIcon_ = engine::SceneObject::Create("On", &object->transform())->template AddComponent<engine::Image>();
            view->OffIcon_ = engine::SceneObject::Create("Off", &object->transform())->template AddComponent<engine::Image>();
        }
        // The frame runs the view's start, in which it joins the context and paints itself. The
        // label and icons are therefore assigned before it.
        SoundTest::Frame();
        EXPECT_TRUE(view->registeredWithContext());
        return view;
    }
    // Joins the label with the enabled icons, as in "SOUND ON [on]". If both icons were enabled
    // the text would end in "[on] [off]", so a stale icon fails the comparison.
    template <class View>
    static std::string Shown(View* view) {
        std::string text = view->label_->text;
        text += view->OnIcon_->enabled() ? " [on]" : "";
        text += view->OffIcon_->enabled() ? " [off]" : "";
        return text;
    }
    // Filters by mixer group as well as clip, because the group tells on which layer the click was
    // heard.
    static std::vector<std::string> Clicks(const std::string& group) {
        std::vector<std::string> clicks;
        for (const auto& play : SoundTest::Plays())
            if (play.clip == "general_button" && play.group == group) clicks.push_back(play.clip);
        return clicks;
    }

    std::shared_ptr<SoundManager> manager;
    std::shared_ptr<SettingsStateModel> settings;
    std::unique_ptr<ioc::Context> context;
};

TEST_F(SettingsButtonsTest, TheSoundToggleUnmutesWithAClickAndMutesSilently) {
    // Muted before the button exists, so the first text shows that the view reads the layer's
    // state at its start.
    manager->MuteSoundLayer(SoundLayer::Main);
    auto* toggle = Button<SoundToggleButtonView>();
    EXPECT_EQ(Shown(toggle), "SOUND OFF [off]");

    toggle->OnClick();
    EXPECT_FALSE(manager->IsLayerMuted(SoundLayer::Main));
    // Drops the values held in memory, so the next read comes from the stored file. The default of
    // -1 tells a missing key from a stored 0.
    engine::PlayerPrefs::ResetForTests();
    EXPECT_EQ(engine::PlayerPrefs::GetInt("soundMute/Main", -1), 0);
    // A muted layer starts no sound, so one click here means the layer was unmuted before the
    // click was requested.
    EXPECT_EQ(Clicks("Main").size(), 1u);
    EXPECT_EQ(Shown(toggle), "SOUND ON [on]");

    toggle->OnClick();
    EXPECT_TRUE(manager->IsLayerMuted(SoundLayer::Main));
    // Still the one play from the unmuting: switching off makes no sound on this or another layer.
    EXPECT_EQ(SoundTest::Plays().size(), 1u);
    EXPECT_EQ(Shown(toggle), "SOUND OFF [off]");
    // The settings row is not touched.
    EXPECT_TRUE(settings->SoundOn());
}

TEST_F(SettingsButtonsTest, TheMusicToggleIsHeardOnTheMusicLayer) {
    manager->MuteSoundLayer(SoundLayer::Music);
    auto* toggle = Button<MusicToggleButtonView>();
    EXPECT_EQ(Shown(toggle), "MUSIC OFF [off]");
    toggle->OnClick();
    // The click is played on the layer being switched on, so the player hears that it is audible
    // again. Main gets none, though it is not muted.
    EXPECT_EQ(Clicks("Music").size(), 1u);
    EXPECT_TRUE(Clicks("Main").empty());
    EXPECT_EQ(Shown(toggle), "MUSIC ON [on]");
    EXPECT_FALSE(manager->IsLayerMuted(SoundLayer::Main));
    toggle->OnClick();
    EXPECT_EQ(Shown(toggle), "MUSIC OFF [off]");
    // The toggle works on the layer's mute alone; the music flag in the settings row keeps its
    // value.
    EXPECT_TRUE(settings->MusicOn());
}

TEST_F(SettingsButtonsTest, ATogglesOptionalPartsMayBeMissing) {
    auto* view = engine::SceneObject::Create("Bare")->AddComponent<SoundToggleButtonView>();
    SoundTest::Frame();
    ASSERT_TRUE(view->registeredWithContext());
    // With no label and no icons, the click must still change the mute. Main starts unmuted, so
    // the first click mutes it and the second, further down, unmutes it.
    view->OnClick();
    EXPECT_TRUE(manager->IsLayerMuted(SoundLayer::Main));
    auto* vibration = engine::SceneObject::Create("NoLabel")->AddComponent<VibrationToggleButtonView>();
    SoundTest::Frame();
    // Asked for directly, the label is required: the vibration toggle throws instead of passing
    // over a missing one.
    EXPECT_THROW(vibration->UpdateLabel(), std::logic_error);

    // Without a sound table the toggle still works; the missing click is reported.
    SoundMappingResources::ResetForTests();
    // Keeps a table from being loaded from the content folder in place of the one just removed.
    engine::Application::SetContentPath("/nonexistent");
    engine::LogCapture log;
    view->OnClick();
    EXPECT_FALSE(manager->IsLayerMuted(SoundLayer::Main));
    EXPECT_TRUE(log.Contains("SoundToggleButtonView: no sound table; the click is not played"));
}

TEST_F(SettingsButtonsTest, TheVibrationToggleClicksFlipsTheSettingAndSavesIt) {
    auto* toggle = Button<VibrationToggleButtonView>();
    EXPECT_EQ(Shown(toggle), "VIBRATE ON [on]");
    // Unlike the sound toggle, this one clicks in both directions: one click after switching off,
    // two after switching on again.
    toggle->OnClick();
    EXPECT_FALSE(settings->VibrationOn());
    EXPECT_EQ(Shown(toggle), "VIBRATE OFF [off]");
    EXPECT_EQ(Clicks("Main").size(), 1u);
    EXPECT_EQ(StateSync("settingsState"), static_cast<int>(SyncStatus::Outdated));
    toggle->OnClick();
    EXPECT_EQ(Shown(toggle), "VIBRATE ON [on]");
    EXPECT_EQ(Clicks("Main").size(), 2u);
}

TEST_F(SettingsButtonsTest, TheSettingsButtonClicksAndAsksForThePopup) {
    auto* button = Button<OpenSettingsButtonView>();
    int asked = 0;
    // The signal is bound as a singleton, so this is the same object the button dispatches.
    context->injectionBinder().GetInstance<RequestOpenSettingsSignal>()->AddListener([&] { ++asked; });
    // Calls the method by its name as a string, so renaming OnClick would break this line at run
    // time, not at compile time.
    button->SendMessage("OnClick");
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(Clicks("Main").size(), 1u);
    // Muted, it still asks; only the click is not heard.
    manager->MuteSoundLayer(SoundLayer::Main);
    button->OnClick();
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(Clicks("Main").size(), 1u);
}

}  // namespace
}  // namespace Zintar::testing
