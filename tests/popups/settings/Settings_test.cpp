// The settings popup on a real database (inventory, map state) and the real
// general services and sound manager: the age-gate notice, the social and
// game-service buttons by connection and login, the connect button's three
// ways, the mute toggles, the closes, and the effects of a restore.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "../../economy/general/GeneralFixture.h"
#include "../../levelflow/popups/LevelPopupWorld.h"
#include "platform/engine/Application.h"
#include "platform/engine/AnimatorController.h"
#include "platform/engine/Input.h"
#include "platform/engine/Logger.h"
#include "popups/frame/PopupFrame.h"
#include "popups/settings/ModalPopupSettings.h"

namespace Zintar::testing {
namespace {

// Opens the settings popup over scripted login, games and network objects, calls its click
// handlers directly and checks widgets, sounds, signals and requested popups. SetUp fills the
// database, starts the services and binds them in the injection binder; Open then builds a popup
// whose view receives them. Conditions that decide the first look, such as the stored age-gate
// value, the connection and the logins, must be set before Open. Later changes show only after a
// click or a signal makes the view look again.
struct CountingLogin final : NullSocialNetworkProvider {
    int logins = 0;
    void Login() override { ++logins; }
};

// A games service whose sign-in answers when the test says.
class ScriptedGames final : public ISocialService {
public:
    bool authenticated = false;
    int signIns = 0, leaderboards = 0, achievements = 0;
    std::map<ListenerId, std::function<void(bool)>> listeners;
    ListenerId next = 1;
    // The flag changes before the listeners run, so a listener that asks IsAuthenticated sees the
    // new answer.
    void Answer(bool success) {
        authenticated = success;
        // Listeners may remove themselves while being called, which would erase the map entry
        // under the loop, so the loop walks a copy.
        auto copy = listeners;
        for (auto& [id, l] : copy) l(success);
    }
    // Ids count up from 1 and are not reused, so removing an old id cannot drop a newer listener.
    ListenerId AddOnAuthenticate(std::function<void(bool)> l) override {
        listeners[next] = std::move(l);
        return next++;
    }
    void RemoveOnAuthenticate(ListenerId id) override { listeners.erase(id); }
    ListenerId AddOnSignOut(std::function<void()>) override { return 0; }
    void RemoveOnSignOut(ListenerId) override {}
    void SignOut() override {}
    void Init() override {}
    void Authenticate() override { ++signIns; }
    void ReportProgress(const std::string&, double) override {}
    void ResetAllAchievements() override {}
    void SetPlayerScore(const std::string&, std::int64_t) override {}
    void ShowLeaderboard() override { ++leaderboards; }
    void ShowAchievements() override { ++achievements; }
    bool IsAuthenticated() const override { return authenticated; }
    std::string SocialId() const override { return ""; }
};

// Two login objects are in play. The popup's connect button gets `button`, which counts Login
// calls, while the logged-in state that the tests change lives in the inherited `login`. A click
// that reaches Login therefore logs nobody in by itself.
struct Settings : LevelPopupWorldOn<GeneralServicesTest> {
    engine::LogCapture log;
    std::shared_ptr<CountingLogin> button = std::make_shared<CountingLogin>();
    std::shared_ptr<ScriptedGames> games = std::make_shared<ScriptedGames>();
    std::shared_ptr<NetworkCheck> network = std::make_shared<NetworkCheck>();
    std::shared_ptr<engine::Sprite> sprites[6];  // on, off, normal, dark for sound/music share
    ModalPopupSettings* view = nullptr;

    void SetUp() override {
        GeneralServicesTest::SetUp();
        // The FbConnect item needs a catalogue row before Start, because a test later adds one to
        // the inventory as the sign that the reward was taken.
        Rows("item_config", nlohmann::json::array({{{"id", "FbConnect"}, {"itemTypeKey", "fbConnectReward"}}}));
        engine::Application::SetVersion("2.3.4");
        Start();
        // Tests begin online; those about being offline report a failed probe themselves.
        network->OnProbeResult(true);
        auto& b = context.injectionBinder();
        b.Bind<GeneralServices>().ToValue(general);
        // The casts turn each test double into a pointer to the interface, the type under which it
        // is bound.
        b.Bind<ISocialNetworkService>().ToValue(std::static_pointer_cast<ISocialNetworkService>(button));
        b.Bind<ISocialService>().ToValue(std::static_pointer_cast<ISocialService>(games));
        b.Bind<InventoryStateModel>().ToValue(inventory);
        b.Bind<ItemServices>().ToValue(itemServices);
        b.Bind<MapStateModel>().ToValue(mapState);
        b.Bind<NetworkCheck>().ToValue(network);
        BindSignals();
    }
    // The network check and the input hold static state, which is reset here so that an offline
    // result or a pressed Escape does not reach the next test.
    void TearDown() override {
        NetworkCheck::ResetForTests();
        engine::Input::ResetForTests();
        GeneralServicesTest::TearDown();
    }
    // The returned signals are dropped; the calls are made for their effect, before Open joins the
    // view to the context.
    void BindSignals() {
        Signal<SettingsPopupModalStarted>();
        Signal<SettingsPopupAnimationInFinished>();
        Signal<SettingsPopupAnimationOutFinished>();
        Signal<SocialNetworkLoginCompletedSignal>();
        Signal<ModelSyncStartSignal>();
        Signal<ModelSyncCompletedSignal>();
        Signal<PurchasesRestoredSignal>();
        Signal<RestorePurchaseClicked>();
        Signal<ModalCreditsAnimationIN>();
        Signal<DailyRewardModalStarted>();
        Signal<PromptModalStarted>();
    }
    static engine::SceneObject* Child(engine::SceneObject& parent, const char* name) {
        return engine::SceneObject::Create(name, &parent.transform());
    }
    // Builds a fresh popup with new sprites on each call and points `view` at it, so a test can
    // open several in turn. The view's fields are filled before AddView and activation, and the
    // started signal comes last, once the modal is open and a frame has passed.
    void Open() {
        auto* object = engine::SceneObject::Create("SettingsPopup");
        object->SetActive(false);  // joined before its first enable, as under the map's root
        object->AddComponent<AppModalView>();
        nlohmann::json graph = {
            {"parameters", nlohmann::json::array({{{"name", "AnimationIn"}, {"type", "Trigger"}},
                                                  {{"name", "AnimationOut"}, {"type", "Trigger"}}})},
            {"defaultState", "Idle"},
            {"states", nlohmann::json::array({{{"name", "Idle"}}})}};
        object->AddComponent<engine::Animator>(engine::AnimatorController::FromJson("Settings", graph));
        view = object->AddComponent<ModalPopupSettings>();
        for (int i = 0; i < 6; ++i) sprites[i] = std::make_shared<engine::Sprite>("s" + std::to_string(i), nullptr);
        // Sound and music share their on and off sprites, so a test can tell on from off by
        // pointer but not one toggle's icon from the other's.
        view->soundOn = view->musicOn = sprites[0];
        view->soundOff = view->musicOff = sprites[1];
        view->normalBlueButton = sprites[2];
        view->darkBlueButton = sprites[3];
        view->googleIcon = sprites[4];
        view->iosIcon = sprites[5];
        view->soundButtonIcon = Child(*object, "SoundIcon")->AddComponent<engine::Image>();
        view->soundButtonBg = Child(*object, "SoundBg")->AddComponent<engine::Image>();
        view->musicButtonIcon = Child(*object, "MusicIcon")->AddComponent<engine::Image>();
        view->musicButtonBg = Child(*object, "MusicBg")->AddComponent<engine::Image>();
        view->gameCentarIcon = Child(*object, "GameIcon")->AddComponent<engine::Image>();
        view->fbButton = Child(*object, "Fb")->AddComponent<engine::Button>();
        view->fbCheckmark = Child(*object, "FbCheck");
        view->GooglePlayButton = Child(*object, "GooglePlay")->AddComponent<engine::Button>();
        view->GooglePlayCheck = Child(*object, "GooglePlayCheck");
        // The Google Play check, its panel and the age gate start hidden, while the Facebook check
        // and the Apple panel start visible. A test that expects the opposite state thus proves
        // that the view changed it.
        view->GooglePlayCheck.Get()->SetActive(false);
        view->googlePlayPanel = Child(*object, "GooglePlayPanel");
        view->googlePlayPanel.Get()->SetActive(false);
        view->appleGameCentarNotificationPanel = Child(*object, "ApplePanel");
        view->ageGate = Child(*object, "AgeGate");
        view->ageGate.Get()->SetActive(false);
        view->versionLabel = Child(*object, "Version")->AddComponent<engine::Text>();
        context.AddView(*view);
        object->SetActive(true);
        object->GetComponent<AppModalView>()->Open();
        Frame();
        Signal<SettingsPopupModalStarted>()->Dispatch();
        // Throws away the sounds of opening, so that a later Taps holds only what the test itself
        // caused.
        Taps();
    }
    bool FbInteractable() const { return view->fbButton.Get()->interactable; }
    bool GameInteractable() const { return view->GooglePlayButton.Get()->interactable; }
    static bool Shown(const engine::Ref<engine::SceneObject>& o) { return o.Get()->activeSelf(); }
    bool Trigger(const char* name) const { return view->GetComponent<engine::Animator>()->GetBool(name); }
    void Verified() {
        login->loggedIn = true;
        login->userId = "fb-1";
    }
};

TEST_F(Settings, WithoutTheAgeGatesPermissionTheNoticeShowsAndBothSocialButtonsAreInert) {
    // The -1 pass stores nothing and covers a missing preference; the 0 pass stores an explicit
    // refusal. Both must look the same.
    for (int stored : {-1, 0}) {
        if (stored == 0) engine::PlayerPrefs::SetInt("isSocialNetworkAllowed", 0);
        Open();
        EXPECT_TRUE(Shown(view->ageGate)) << stored;
        EXPECT_FALSE(FbInteractable());
        EXPECT_FALSE(GameInteractable());
        EXPECT_FALSE(Shown(view->googlePlayPanel));
        EXPECT_FALSE(Shown(view->appleGameCentarNotificationPanel));
        EXPECT_EQ(view->versionLabel.Get()->text, "V2.3.4");
        EXPECT_TRUE(Trigger(PopupFrame::AnimationIn));
        // The popup is removed before the next pass opens another, so one view at a time listens.
        engine::DestroyImmediate(&view->sceneObject());
    }
}

TEST_F(Settings, TheSocialButtonsFollowTheConnectionAndTheLogins) {
    engine::PlayerPrefs::SetInt("isSocialNetworkAllowed", 1);
    const struct {
        const char* label;
        bool online, loggedIn, signedIn;
        bool fb, fbCheck, game, gameCheck;
    } cases[] = {
        {"offline", false, true, true, false, false, false, false},
        {"online", true, false, false, true, false, true, false},
        {"logged in", true, true, false, false, true, true, false},
        {"signed in", true, false, true, true, false, false, true},
    };
    // In the offline row both accounts are logged in, yet both buttons are inert and both checks
    // hidden: the connection outranks the logins. In the other rows each button is usable exactly
    // when its own account is not connected.
    for (const auto& c : cases) {
        network->OnProbeResult(c.online);
        login->loggedIn = c.loggedIn;
        games->authenticated = c.signedIn;
        Open();
        EXPECT_FALSE(Shown(view->ageGate)) << c.label;
        EXPECT_EQ(FbInteractable(), c.fb) << c.label;
        EXPECT_EQ(Shown(view->fbCheckmark), c.fbCheck) << c.label;
        EXPECT_EQ(GameInteractable(), c.game) << c.label;
        EXPECT_EQ(Shown(view->GooglePlayCheck), c.gameCheck) << c.label;
        // The panel has no column of its own because it must appear together with the game check.
        EXPECT_EQ(Shown(view->googlePlayPanel), c.gameCheck) << c.label;
        EXPECT_EQ(view->gameCentarIcon.Get()->sprite, view->googleIcon);
        engine::DestroyImmediate(&view->sceneObject());
    }
}

// Each click of the connect button changes one condition and takes another branch: reward not
// owned, reward owned, already logged in, offline. The login count stays at 1 after the second
// click, which shows that the last two branches never reach Login.
TEST_F(Settings, TheConnectButtonOpensThePromptUntilTheRewardIsOwnedThenLogsInDirectly) {
    engine::PlayerPrefs::SetInt("isSocialNetworkAllowed", 1);
    Open();
    auto prompts = Count<PromptModalStarted>();
    view->OnClickHandlerFb();
    ASSERT_EQ(modality->added.size(), 1u);
    EXPECT_EQ(modality->added[0].path, PopupPaths::Prompt);
    EXPECT_EQ(modality->added[0].mask, IModalMaskType::NonMasked);
    EXPECT_TRUE(modality->added[0].overriding);
    EXPECT_TRUE(modality->added[0].stacking);
    EXPECT_EQ(*prompts, 1);
    EXPECT_EQ(button->logins, 0);

    // Owning one FbConnect is what switches the button from the prompt to a direct login.
    ASSERT_TRUE(inventory->IncreaseQuantity("FbConnect", 1));
    view->OnClickHandlerFb();
    EXPECT_EQ(button->logins, 1) << "the reward was taken: no prompt";
    EXPECT_EQ(modality->added.size(), 1u);

    Verified();
    view->OnClickHandlerFb();
    EXPECT_EQ(button->logins, 1);
    EXPECT_FALSE(FbInteractable());
    network->OnProbeResult(false);
    // Shown by hand, so that the next click has something to hide.
    view->fbCheckmark.Get()->SetActive(true);
    view->OnClickHandlerFb();
    EXPECT_FALSE(Shown(view->fbCheckmark)) << "offline: the check mark hides";
    // Four clicks give four taps, so the sound plays in each branch, even offline.
    EXPECT_EQ(Taps(), (std::vector<std::string>(4, "menu-tap")));

    // The network still counts as offline here; a successful login signal shows the check mark
    // regardless.
    Signal<SocialNetworkLoginCompletedSignal>()->Dispatch(true, "");
    EXPECT_TRUE(Shown(view->fbCheckmark));
}

// The sign-in is asynchronous: the click only counts a request, and the view changes when Answer
// calls its listener.
TEST_F(Settings, TheGameServiceSignInShowsItsPanelOnSuccessAndFreesTheButtonOnFailure) {
    engine::PlayerPrefs::SetInt("isSocialNetworkAllowed", 1);
    Open();
    view->OnClickHandlerGooglePlay();
    EXPECT_EQ(games->signIns, 1);
    games->Answer(false);
    EXPECT_TRUE(GameInteractable());
    EXPECT_FALSE(Shown(view->GooglePlayCheck));
    // The view drops its listener after a failure as well. Otherwise the second click would add
    // another, and one answer would be handled twice.
    EXPECT_TRUE(games->listeners.empty()) << "one answer heard";
    view->OnClickHandlerGooglePlay();
    games->Answer(true);
    EXPECT_FALSE(GameInteractable());
    EXPECT_TRUE(Shown(view->GooglePlayCheck));
    EXPECT_TRUE(Shown(view->googlePlayPanel));
    view->OnClickHandlerLeaderboard();
    view->OnClickHandlerAchievement();
    EXPECT_EQ(games->leaderboards, 1);
    EXPECT_EQ(games->achievements, 1);
}

TEST_F(Settings, TheTogglesMuteTheirLayerAndShowIt) {
    Open();
    EXPECT_EQ(view->soundButtonIcon.Get()->sprite, view->soundOn);
    view->OnSoundToggleButton();
    EXPECT_TRUE(sound->IsLayerMuted(SoundLayer::Main));
    EXPECT_FALSE(sound->IsLayerMuted(SoundLayer::Music));
    EXPECT_EQ(view->soundButtonIcon.Get()->sprite, view->soundOff);
    // The dark background marks the muted toggle; the music background is checked to show that the
    // other toggle kept its own.
    EXPECT_EQ(view->soundButtonBg.Get()->sprite, view->darkBlueButton);
    EXPECT_EQ(view->musicButtonBg.Get()->sprite, view->normalBlueButton);
    view->OnMusicToggleButton();
    EXPECT_TRUE(sound->IsLayerMuted(SoundLayer::Music));
    EXPECT_EQ(view->musicButtonIcon.Get()->sprite, view->musicOff);
    view->OnSoundToggleButton();
    EXPECT_FALSE(sound->IsLayerMuted(SoundLayer::Main));
    EXPECT_EQ(view->soundButtonIcon.Get()->sprite, view->soundOn);
}

// The two halves close differently. A sync start or the back button only sets the out trigger, and
// the modal stays open until the finished signal; Escape closes it within the frame, with no
// signal needed.
TEST_F(Settings, ASyncStartTheBackButtonAndEscapeCloseWithTheOutAnimation) {
    Open();
    Signal<ModelSyncStartSignal>()->Dispatch();
    EXPECT_TRUE(Trigger(PopupFrame::AnimationOut));
    EXPECT_EQ(Taps(), std::vector<std::string>{"menu-close"});
    EXPECT_TRUE(view->HandleBackButtonPress());
    EXPECT_TRUE(view->ModalView()->IsOpen()) << "the out animation's end closes it";
    Signal<SettingsPopupAnimationOutFinished>()->Dispatch();
    EXPECT_FALSE(view->ModalView()->IsOpen());

    Open();
    engine::Input::PressKey(engine::KeyCode::Escape);
    Frame();
    EXPECT_EQ(Taps(), std::vector<std::string>{"menu-close"});
    EXPECT_FALSE(view->ModalView()->IsOpen()) << "escape closes at once";
}

TEST_F(Settings, OpenersOfTheDailyRewardCreditsAndRestoreUseTheirPathsAndSignals) {
    Open();
    // The counters must be attached before the clicks, since they count only later dispatches.
    auto daily = Count<DailyRewardModalStarted>();
    auto credits = Count<ModalCreditsAnimationIN>();
    auto restore = Count<RestorePurchaseClicked>();
    view->OnClickHandlerDailyReward();
    view->OnCreditsButtonCliced();
    view->OnClickHandlerRestorePurchase();
    // Three clicks give two popups, because the restore button sends a signal and opens nothing.
    ASSERT_EQ(modality->added.size(), 2u);
    EXPECT_EQ(modality->added[0].path, PopupPaths::DailyReward);
    EXPECT_EQ(modality->added[0].mask, IModalMaskType::NonMasked);
    EXPECT_EQ(modality->added[1].path, PopupPaths::Credits);
    EXPECT_EQ(modality->added[1].mask, IModalMaskType::Masked);
    for (const auto& a : modality->added) EXPECT_TRUE(a.overriding && a.stacking);
    EXPECT_EQ(*daily, 1);
    EXPECT_EQ(*credits, 1);
    EXPECT_EQ(*restore, 1);
    EXPECT_TRUE(log.Contains(engine::LogChannel::Error, "+++ ModalPopupSettings OnClickHandlerRestorePurchase"));
}

TEST_F(Settings, ARestoreMarksTheFirstOpeningTutorialsOfWhatIsOpenToThePlayer) {
    Open();
    // Only the character selection is unlocked, so the restore has one tutorial to mark and one to
    // leave alone.
    mapState->AddToUnlockedHudButtons("CHARACTER_SELECTION");
    Signal<PurchasesRestoredSignal>()->Dispatch(false);
    EXPECT_TRUE(mapState->IsTutorialFirstOpenCharacterSelectionShown());
    EXPECT_FALSE(mapState->IsTutorialFirstPowerupUpgradeShown()) << "the shop is not open and sells nothing";
}

}  // namespace
}  // namespace Zintar::testing
