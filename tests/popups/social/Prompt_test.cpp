// The social-connect prompt on a real database (catalogue, connect reward,
// inventory, map state) and the real general services: the manager's spawn
// points and its stops (age gate, a verified login), the prompt's opening
// modes, the reward amounts and costume pictures, the connect button, and the
// reward granted once by a successful login.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "../../economy/general/GeneralFixture.h"
#include "../../levelflow/popups/LevelPopupWorld.h"
#include "contracts/map/MapImagesHolder.h"
#include "platform/engine/AnimatorController.h"
#include "platform/engine/Image.h"
#include "platform/engine/SceneManager.h"
#include "popups/frame/PopupFrame.h"
#include "popups/social/ModalPopupPrompt.h"
#include "popups/social/PromptManager.h"

namespace Zintar::testing {
namespace {

// The login the prompt's connect button starts.
struct CountingLogin final : NullSocialNetworkProvider {
    int logins = 0;
    void Login() override { ++logins; }
};

// Fixture for the prompt's tests. SetUp stores the rows and loads the map, then each test calls
// Wire once and only afterwards makes its views, because those views join the context that Wire's
// bindings fill.
struct Prompt : LevelPopupWorldOn<GeneralServicesTest> {
    // Bound as the prompt's login service, apart from the fixture's own login object that Verified
    // changes. A press is therefore counted here without making the player verified, and Verified
    // never adds to the count.
    std::shared_ptr<CountingLogin> button = std::make_shared<CountingLogin>();
    std::shared_ptr<NetworkCheck> network = std::make_shared<NetworkCheck>();

    void SetUp() override {
        GeneralServicesTest::SetUp();
        // The manager keeps the offered level in static state, so a level left by an earlier test
        // would otherwise still be there.
        PromptManager::ResetForTests();
        // FbConnect points through its itemTypeKey to the reward row below. Each promptImage must
        // equal the name of an image in the Map scene, and only the hat has a promptTitle, so the
        // title the prompt shows can come from no other item.
        Rows("item_config",
             nlohmann::json::array(
                 {{{"id", "FbConnect"}, {"itemTypeKey", "fbConnectReward"}},
                  {{"id", "DuskoHat"},
                   {"category", "DuskoCostumes"},
                   {"properties", {Property("promptImage", "Hat1"), Property("promptTitle", "Dusko's hat")}}},
                  {{"id", "QuilloCap"}, {"category", "QuilloCostumes"}, {"properties", {Property("promptImage", "Cap1")}}}}));
        // The two amounts differ in length on purpose of the format check: 7 needs a leading zero
        // and 120 must keep its three digits.
        Rows("reward_item_config",
             nlohmann::json::array({{{"id", "fbConnectReward"},
                                     {"rewards", {Currency("SOFT", 7), Currency("HARD", 120), ItemElement("DuskoHat", 1),
                                                  ItemElement("QuilloCap", 1)}}}}));
        engine::SceneManager::AddScene("Map", [] {
            auto* object = engine::SceneObject::Create("MapImagesHolder");
            auto* holder = object->AddComponent<MapImagesHolder>();
            for (const char* name : {"Hat1", "Cap1"})
                holder->shopImages.emplace_back(
                    engine::SceneObject::Create(name, &object->transform())->AddComponent<engine::Image>());
        });
        ASSERT_TRUE(engine::SceneManager::LoadScene("Map"));
        Frame();
    }
    void TearDown() override {
        NetworkCheck::ResetForTests();
        GeneralServicesTest::TearDown();
    }
    // The spawn points are stored before Start, and the services are bound after it. With the
    // default empty array no spawn point is configured, which suits the tests that open the popup
    // directly.
    void Wire(const nlohmann::json& spawnPoints = nlohmann::json::array()) {
        Rows("general_parameter_config", spawnPoints);
        Start();
        // Every test begins online, so a test that needs the offline case has to report a failed
        // probe itself.
        network->OnProbeResult(true);
        auto& b = context.injectionBinder();
        b.Bind<GeneralParameterConfigModel>().ToValue(parameters);
        b.Bind<GeneralServices>().ToValue(general);
        b.Bind<ISocialNetworkService>().ToValue(std::static_pointer_cast<ISocialNetworkService>(button));
        b.Bind<InventoryStateModel>().ToValue(inventory);
        b.Bind<ItemConfigModel>().ToValue(items);
        b.Bind<RewardItemConfigModel>().ToValue(rewards);
        b.Bind<ItemServices>().ToValue(itemServices);
        b.Bind<MapStateModel>().ToValue(mapState);
        b.Bind<NetworkCheck>().ToValue(network);
        Signal<ShowPromptPanel>();
        Signal<PromptModalStarted>();
        Signal<PromptAnimationOutFinished>();
        Signal<SocialNetworkLoginCompletedSignal>();
    }
    // One row of the general parameters. The level is stored as text beside its type, so Point(2,
    // 6) gives the id FBPanelSpawnPoint_2 with the value "6".
    static nlohmann::json Point(int n, int level) {
        return {{"id", "FBPanelSpawnPoint_" + std::to_string(n)}, {"type", "int"}, {"value", std::to_string(level)}};
    }
    // Sets both halves of a verified login: the provider reports a logged-in user, and the social
    // service holds the same id. Change the two ids together.
    void Verified() {
        login->loggedIn = true;
        login->userId = "fb-1";
        ASSERT_TRUE(social->SetFacebookId("fb-1"));
    }
    // The connect item is both held and in use, the state in which an invite has nothing left to
    // offer.
    void Owned() {
        ASSERT_TRUE(inventory->IncreaseQuantity("FbConnect", 1));
        ASSERT_TRUE(inventory->SetItemInUse("FbConnect"));
    }
    template <class V>
    V* Joined(const char* name, bool modal) {
        auto* object = engine::SceneObject::Create(name);
        object->SetActive(false);  // joined before its first enable, as under the map's root
        // The modal view is added before V, so it is already on the object when V is added, joined
        // and enabled. The order of the steps below matters too: joining comes before activation,
        // and the frame after it lets the view start.
        if (modal) object->AddComponent<AppModalView>();
        auto* view = object->AddComponent<V>();
        context.AddView(*view);
        object->SetActive(true);
        Frame();
        return view;
    }
    static engine::SceneObject* Child(engine::SceneObject& parent, const char* name) {
        return engine::SceneObject::Create(name, &parent.transform());
    }
    static engine::Text* TextUnder(engine::SceneObject& parent, const char* name) {
        auto* text = Child(parent, name)->AddComponent<engine::Text>();
        text->text = "-";
        return text;
    }
    // Builds an open prompt with its parts attached by hand. It sends no PromptModalStarted, so a
    // test picks the mode by dispatching that signal afterwards. The texts begin as "-" and the
    // check marks hidden, while the connect button begins visible, so that each change made by the
    // prompt can be seen.
    ModalPopupPrompt* Popup() {
        auto* view = Joined<ModalPopupPrompt>("PromptPopup", true);
        auto& o = view->sceneObject();
        view->faceBookGift = Child(o, "Gift");
        view->sale = Child(o, "Sale");
        view->rewardSoftCurrencyNumberText = TextUnder(o, "Soft");
        view->rewardHardCurrencyNumberText = TextUnder(o, "Hard");
        view->rewardUnlockItemImageHolder = Child(o, "Costume1");
        view->rewardUnlockItemImageHolder2 = Child(o, "Costume2");
        view->rewardUnlockItemText = TextUnder(o, "CostumeTitle");
        view->bottomDescription = TextUnder(o, "Bottom");
        view->fbButton = Child(o, "Connect");
        for (const char* mark : {"Mark1", "Mark2"}) {
            view->checkMarks.emplace_back(Child(o, mark));
            view->checkMarks.back().Get()->SetActive(false);
        }
        // The graph has one state and no transitions, so nothing consumes a trigger. Once set it
        // stays set, which is what lets Trigger read it later as a bool.
        nlohmann::json graph = {
            {"parameters", nlohmann::json::array({{{"name", "AnimationIn"}, {"type", "Trigger"}},
                                                  {{"name", "AnimationOut"}, {"type", "Trigger"}}})},
            {"defaultState", "Idle"},
            {"states", nlohmann::json::array({{{"name", "Idle"}}})}};
        view->animator = o.AddComponent<engine::Animator>(engine::AnimatorController::FromJson("Prompt", graph));
        view->GetComponent<AppModalView>()->Open();
        return view;
    }
    // Gives a name only when the holder has exactly one child, so a missing picture and two
    // stacked ones both fail the comparison.
    static std::string Picture(const engine::Ref<engine::SceneObject>& holder) {
        auto& t = holder.Get()->transform();
        return t.childCount() == 1 ? t.GetChild(0)->name() : "<none>";
    }
    static bool Trigger(ModalPopupPrompt* view, const char* name) { return view->animator.Get()->GetBool(name); }
};

TEST_F(Prompt, TheManagerOffersThePromptAtEverySpawnPointOnlyWhileSocialFeaturesAreAllowed) {
    Wire(nlohmann::json::array({Point(1, 6), Point(2, 6), Point(3, 9)}));
    Joined<PromptManager>("PromptManager", false);
    // The listener holds its own share of the list, so the list stays valid for as long as the
    // signal keeps the listener.
    auto started = std::make_shared<std::vector<std::pair<bool, bool>>>();
    Signal<PromptModalStarted>()->AddListener([started](bool a, bool b) { started->emplace_back(a, b); });

    Signal<ShowPromptPanel>()->Dispatch(6);
    EXPECT_TRUE(modality->added.empty()) << "the age gate never allowed social features";
    // The age gate stops the popup but not the record of the level. The setting is tested in three
    // states: not stored at all, stored as 0 and stored as 1.
    EXPECT_EQ(PromptManager::GetPromptLevelIndex(), 6);
    engine::PlayerPrefs::SetInt("isSocialNetworkAllowed", 0);
    Signal<ShowPromptPanel>()->Dispatch(6);
    EXPECT_TRUE(modality->added.empty());

    engine::PlayerPrefs::SetInt("isSocialNetworkAllowed", 1);
    // Level 6 matches points 1 and 2 and opens twice, level 9 matches point 3 alone, and level 4
    // matches none. Level 0 opens twice because the two points without a row read as 0, so five
    // points are compared in all.
    const struct {
        int level;
        std::size_t opens;
    } cases[] = {{6, 2}, {9, 1}, {0, 2}, {4, 0}};  // two spawn points absent: 0
    for (const auto& c : cases) {
        modality->added.clear();
        started->clear();
        Signal<ShowPromptPanel>()->Dispatch(c.level);
        ASSERT_EQ(modality->added.size(), c.opens) << c.level;
        for (const auto& added : modality->added) {
            EXPECT_EQ(added.path, PopupPaths::Prompt);
            EXPECT_EQ(added.mask, IModalMaskType::NonMasked);
            EXPECT_TRUE(added.overriding);
            EXPECT_FALSE(added.stacking);
        }
        // Expects one (true, false) pair for each opening: two equal pairs for level 6 and an
        // empty list for level 4. The false second flag asks for the inviting mode.
        EXPECT_EQ(*started, (std::vector<std::pair<bool, bool>>(c.opens, {true, false}))) << c.level;
    }

    Verified();
    modality->added.clear();
    Signal<ShowPromptPanel>()->Dispatch(6);
    EXPECT_TRUE(modality->added.empty()) << "logged in and verified";
    // Unlike the age gate, which kept level 6 on record, a verified login leaves the index at 0.
    EXPECT_EQ(PromptManager::GetPromptLevelIndex(), 0);
}

TEST_F(Prompt, AnInviteForAnOwnedConnectClosesAtOnceButTheReceivedModeShowsTheRewards) {
    Wire();
    Owned();
    auto* invite = Popup();
    Signal<PromptModalStarted>()->Dispatch(true, false);
    EXPECT_FALSE(invite->GetComponent<AppModalView>()->IsOpen());
    EXPECT_FALSE(Trigger(invite, PopupFrame::AnimationIn)) << "closed without an animation";
    // The first popup goes before the second is made, so the next dispatch is answered by the new
    // one alone.
    engine::DestroyImmediate(&invite->sceneObject());

    auto* received = Popup();
    // Ownership is unchanged from the invite above. Only the second flag differs, and it alone
    // turns an immediate close into a view of the rewards.
    Signal<PromptModalStarted>()->Dispatch(true, true);
    EXPECT_TRUE(received->GetComponent<AppModalView>()->IsOpen());
    EXPECT_EQ(received->bottomDescription.Get()->text, "Facebook Rewards");
    for (const auto& mark : received->checkMarks) EXPECT_TRUE(mark.Get()->activeSelf());
    EXPECT_FALSE(received->fbButton.Get()->activeSelf());
    EXPECT_TRUE(received->faceBookGift.Get()->activeSelf());
    EXPECT_FALSE(received->sale.Get()->activeSelf());
    EXPECT_TRUE(Trigger(received, PopupFrame::AnimationIn));
}

TEST_F(Prompt, TheFirstOpeningShowsTheAmountsAndBothHeroesCostumes) {
    Wire();
    auto* view = Popup();
    Signal<PromptModalStarted>()->Dispatch(true, false);
    EXPECT_EQ(view->rewardSoftCurrencyNumberText.Get()->text, "x07");
    EXPECT_EQ(view->rewardHardCurrencyNumberText.Get()->text, "x120");
    // The name is followed through the data: the reward lists DuskoHat, its promptImage is Hat1,
    // and the map's image of that name ends up under the first holder. Quillo's cap takes the same
    // path to the second.
    EXPECT_EQ(Picture(view->rewardUnlockItemImageHolder), "Hat1");
    EXPECT_EQ(Picture(view->rewardUnlockItemImageHolder2), "Cap1");
    EXPECT_EQ(view->rewardUnlockItemText.Get()->text, "Dusko's hat");
    EXPECT_TRUE(view->fbButton.Get()->activeSelf()) << "inviting: the connect button stays";
}

TEST_F(Prompt, TheConnectButtonLogsInOnlyOnlineAndWhenNotVerified) {
    Wire();
    auto* view = Popup();
    network->OnProbeResult(false);
    view->OnFacebookButtonClick();
    EXPECT_EQ(button->logins, 0) << "offline";
    network->OnProbeResult(true);
    view->OnFacebookButtonClick();
    EXPECT_EQ(button->logins, 1);
    Verified();
    view->OnFacebookButtonClick();
    EXPECT_EQ(button->logins, 1) << "already verified";
    // The tap sounds on all three presses, including the two that start no login.
    EXPECT_EQ(Taps(), (std::vector<std::string>{"menu-tap", "menu-tap", "menu-tap"}));
}

TEST_F(Prompt, ASuccessfulLoginGrantsTheRewardOnceAndPlaysTheOutAnimation) {
    Wire();
    auto* view = Popup();
    Signal<PromptModalStarted>()->Dispatch(true, false);
    // A failed login must not end the listening, since the successful one below still has to be
    // heard.
    Signal<SocialNetworkLoginCompletedSignal>()->Dispatch(false, "cancelled");
    EXPECT_EQ(currencies->GetCurrencyAmount("SOFT"), 0);
    EXPECT_FALSE(Trigger(view, PopupFrame::AnimationOut)) << "a failed login leaves the prompt open";

    Signal<SocialNetworkLoginCompletedSignal>()->Dispatch(true, "");
    EXPECT_EQ(currencies->GetCurrencyAmount("SOFT"), 7);
    EXPECT_TRUE(inventory->HasItem("FbConnect"));
    EXPECT_EQ(inventory->GetQuantity("DuskoHat"), 1);
    EXPECT_TRUE(Trigger(view, PopupFrame::AnimationOut));

    // Two separate guards are tested. The repeated signal shows that the prompt stopped listening,
    // and the direct call goes round the signal to reach the grant itself. A second grant would
    // raise SOFT from 7 to 14.
    Signal<SocialNetworkLoginCompletedSignal>()->Dispatch(true, "");  // no longer heard
    view->OnLogin(true, "");                                           // and granted only once
    EXPECT_EQ(currencies->GetCurrencyAmount("SOFT"), 7);
}

TEST_F(Prompt, TheOutAnimationsEndRecordsTheOfferedLevelAndCloses) {
    Wire(nlohmann::json::array({Point(1, 3)}));
    engine::PlayerPrefs::SetInt("isSocialNetworkAllowed", 1);
    Joined<PromptManager>("PromptManager", false);
    // The manager stores level 3 here, and the popup made afterwards records that level when it
    // ends, so the offer has to come first.
    Signal<ShowPromptPanel>()->Dispatch(3);
    auto* view = Popup();
    view->OnCloseButtonClick();
    EXPECT_TRUE(Trigger(view, PopupFrame::AnimationOut));
    EXPECT_EQ(Taps(), std::vector<std::string>{"menu-close"});
    // Closing only starts the out animation. Nothing is recorded and the popup stays open until
    // the animation's end is signalled.
    EXPECT_FALSE(mapState->FBShowedAtLevel(3));
    Signal<PromptAnimationOutFinished>()->Dispatch();
    EXPECT_TRUE(mapState->FBShowedAtLevel(3));
    EXPECT_FALSE(view->GetComponent<AppModalView>()->IsOpen());
}

// Two digits are a minimum, not a fixed width: 7 gains a zero, 10 is the first amount without one,
// and 120 is not cut.
TEST(PromptAmount, PadsToTwoDigits) {
    const struct {
        int amount;
        const char* text;
    } cases[] = {{0, "x00"}, {7, "x07"}, {10, "x10"}, {120, "x120"}};
    for (const auto& c : cases) EXPECT_EQ(ModalPopupPrompt::Amount(c.amount), c.text);
}

}  // namespace
}  // namespace Zintar::testing
