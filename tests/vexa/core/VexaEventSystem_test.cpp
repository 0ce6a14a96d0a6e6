// The SDK hub: native messages by name raise the right events with the
// catalogue's defaults, and the shared policies (touch block, music
// arbitration, rewarded-ad join) hold across reports in any order.
#include <gtest/gtest.h>

#include "../VexaTesting.h"
#include "platform/engine/AudioResources.h"
#include "platform/engine/Canvas.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"
#include "platform/native/NativeSdkDriver.h"
#include "vexa/core/VexaEventSystem.h"

namespace Zintar::Plugins::Vexa::testing {
namespace {

// Drives the hub as native code does and checks what its listeners receive. Send finds the hub's
// scene object and delivers a message by handler name; the hub reads the text and raises an event,
// and lambdas record the arguments in local variables. Other tests go through the static entry
// points, which can answer the caller or divert a message to a registered callback. Some effects
// appear only after Frame ticks the engine, so where each Frame call stands is part of the test.
// The lambdas capture locals by reference and must not be called once their test has ended.
class Hub : public VexaTest {
protected:
    void SetUp() override {
        VexaTest::SetUp();
        // Fetched after the base set-up and before any Send, because Send needs the hub's object
        // to be in the scene already.
        hub = VexaEventSystem::Instance();
        ASSERT_NE(hub, nullptr);
    }
    // As the engine delivers a native object message.
    void Send(const std::string& name, const std::string& text = "") {
        // The result of Find is used unchecked, so an object with exactly this name must exist.
        engine::SceneObject::Find("VexaEventSystem")->SendMessage(name, text);
    }
    void Frame() { engine::Engine::Instance().Tick(0.02f); }

    VexaEventSystem* hub = nullptr;
};

TEST_F(Hub, LocationReportsCarryTheirPayloadOrTheDefaults) {
    std::vector<std::string> seen;
    hub->onLocationLoadedEvent.Add([&](std::string l, std::int64_t a) { seen.push_back("loaded " + l + " " + std::to_string(a)); });
    // The brackets make empty strings visible in the recorded text.
    hub->onLocationFailedEvent.Add([&](std::string l, std::string e) { seen.push_back("failed [" + l + "][" + e + "]"); });
    hub->onShownEvent.Add([&](std::string l, std::int64_t a) { seen.push_back("shown " + l + " " + std::to_string(a)); });
    Send("OnLocationLoaded", R"({"attributes": 3})");
    // A value of the wrong type counts as missing: the number 5 is no location, so ErrorLocation
    // is used, and the text "3" is no number, so attributes becomes 0.
    Send("OnLocationLoaded", R"({"location": 5, "attributes": "3"})");
    // Unreadable text still raises the event, and here the location falls back to an empty string,
    // not to ErrorLocation.
    Send("OnLocationFailed", "not json");
    Send("OnLocationFailed", R"({"location": "retry", "vexaError": "no fill"})");
    // 4294967296 is 2^32, so the value would turn into 0 if any step cut it to 32 bits.
    Send("OnShown", R"({"location": "sessionStart", "attributes": 4294967296})");
    EXPECT_EQ(seen, (std::vector<std::string>{"loaded ErrorLocation 3", "loaded ErrorLocation 0", "failed [][]",
                                              "failed [retry][no fill]", "shown sessionStart 4294967296"}));
    EXPECT_TRUE(log.Contains(engine::LogChannel::Error, "Didn't manage to convert from json string not json"));
}

TEST_F(Hub, ConsentModeAndSimpleReports) {
    std::vector<ConsentFormType> modes;
    // Sent before anyone listens: the report is logged and not kept for later, which is why the
    // five sends below give exactly five entries.
    Send("OnRemoteConsentModeReady", R"({"consentFormType": "any"})");
    EXPECT_TRUE(log.Contains("VexaEventSystem::OnRemoteConsentModeReadyEvent is null"));
    hub->OnRemoteConsentModeReadyEvent.Add([&](ConsentFormType t) { modes.push_back(t); });
    // Case is ignored, as "No_Purchase" shows. An unknown name, a number and an empty text each
    // become NONE, and the event is still raised.
    for (const char* text : {R"({"consentFormType": "any"})", R"({"consentFormType": "No_Purchase"})",
                             R"({"consentFormType": "other"})", R"({"consentFormType": 1})", ""}) {
        Send("OnRemoteConsentModeReady", text);
    }
    EXPECT_EQ(modes, (std::vector<ConsentFormType>{ConsentFormType::ANY, ConsentFormType::NO_PURCHASE,
                                                   ConsentFormType::NONE, ConsentFormType::NONE, ConsentFormType::NONE}));
    int ready = 0, gld = 0, banners = 0;
    hub->onVexaReady.Add([&] { ++ready; });
    hub->OnGLDReady.Add([&] { ++gld; });
    hub->onBannerHiddenEvent.Add([&] { ++banners; });
    Send("OnVexaReady");
    // The message and the event have different names here: OnConfigurationReady raises OnGLDReady.
    Send("OnConfigurationReady");
    Send("onBannerHidden");
    // A message without a handler must pass without an exception and leave the three counts alone.
    Send("NoSuchHandler");
    EXPECT_EQ(ready, 1);
    EXPECT_EQ(gld, 1);
    EXPECT_EQ(banners, 1);
}

TEST_F(Hub, PermissionResultsPairNamesWithFlagsAndDropATrailingName) {
    std::vector<std::string> names;
    std::vector<bool> results;
    hub->OnRequestPermissionsResultEvent.Add([&](std::vector<std::string> n, std::vector<bool> r) {
        names = n;
        results = r;
    });
    // The text is read as name;flag pairs and the flag ignores case: camera pairs with TRUE, while
    // mic has no flag and is dropped.
    Send("OnPermissionsRequestResult", "camera;TRUE;mic");
    EXPECT_EQ(names, std::vector<std::string>{"camera"});
    EXPECT_EQ(results, std::vector<bool>{true});
    // A flag other than "true" counts as false and keeps its name, so b stays in the list with
    // false.
    Send("OnPermissionsRequestResult", "a;true;b;yes");
    EXPECT_EQ(names, (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(results, (std::vector<bool>{true, false}));
}

TEST_F(Hub, StoreOffersAnswerTheNativeCallerThroughTheSyncPath) {
    auto ask = [](const std::string& name, const std::string& text) {
        return VexaEventSystem::SendSyncMessageWithReturn(name, text);
    };
    // No listener: no answer.
    EXPECT_FALSE(ask("OnIsReadyForSale", R"({"productId": "p1"})").has_value());
    // The fields in the request choose the listener: productId leads to the store sale, while
    // itemId, amount and currencyId lead to the virtual currency sale.
    hub->onIsReadyForStoreSale.Add([](std::string id) { return id == "p1"; });
    hub->onIsReadyForVCSale.Add([](std::string item, int amount, std::string currency) {
        return item == "coins" && amount == 5 && currency == "SOFT";
    });
    hub->onGetCurrencyBalance.Add([](std::string) { return std::int64_t{1200}; });
    EXPECT_EQ(ask("OnIsReadyForSale", R"({"productId": "p1"})"), R"({"result":"True"})");
    // The amount arrives as text and reaches the listener as the number 5. With "x" below, the
    // conversion fails and there is no answer, although a listener exists.
    EXPECT_EQ(ask("OnIsReadyForSale", R"({"itemId": "coins", "amount": "5", "currencyId": "SOFT"})"),
              R"({"result":"True"})");
    EXPECT_FALSE(ask("OnIsReadyForSale", R"({"itemId": "coins", "amount": "x", "currencyId": "SOFT"})").has_value());
    EXPECT_TRUE(log.Contains(engine::LogChannel::Error,
                             "VexaEventSystem:: OnIsReadyForSale, could not parse itemId, amount or currencyId for vc sale."));
    // The number 7 is not accepted as a productId, and the request has no other fields to fall
    // back on.
    EXPECT_FALSE(ask("OnIsReadyForSale", R"({"productId": 7})").has_value());
    // The listener returns the number 1200, but the answer carries it as text.
    EXPECT_EQ(ask("OnGetCurrencyBalance", R"({"currencyId": "SOFT"})"), R"({"currencyBalance":"1200"})");
    // The hub's public operations are not reachable this way.
    int ready = 0;
    hub->onVexaReady.Add([&] { ++ready; });
    VexaEventSystem::SendSyncMessage(std::string("OnVexaReady"), std::nullopt);
    // The same name sent as a scene message does raise this event, so the zero shows that the sync
    // path accepts fewer names.
    EXPECT_EQ(ready, 0);

    std::vector<std::string> purchases;
    hub->onVCPurchase.Add([&](std::string item, int amount, std::string) { purchases.push_back(item + std::to_string(amount)); });
    Send("OnPurchase", R"({"itemId": "coins", "amount": "12", "currencyId": "SOFT"})");
    EXPECT_EQ(purchases, std::vector<std::string>{"coins12"});
}

TEST_F(Hub, TheRewardedResultIsRaisedOnceAfterTheLaterOfCloseAndResult) {
    std::vector<bool> results;
    hub->onRewardedAdDidClosedWithResultEvent.Add([&](bool rewarded) { results.push_back(rewarded); });
    Send("OnRewardedAdWillShow");
    // The result comes first in this round, so it has to be held until the close arrives.
    Send("OnRewardedAdShouldReward");
    EXPECT_TRUE(results.empty());
    Send("OnRewardedAdDidClose");
    EXPECT_EQ(results, std::vector<bool>{true});
    // The round has already been reported, so another closing message must not raise the event
    // again.
    Send("OnRewardedAdDidCloseWithResult");
    EXPECT_EQ(results.size(), 1u);

    // A new show starts a fresh round: the reward from the last one must not be reused when this
    // one closes.
    Send("OnRewardedAdWillShow");
    Send("OnRewardedAdDidClose");
    EXPECT_EQ(results.size(), 1u) << "a close without a result raises nothing";
    // The order is reversed here: the close came first, so the result itself raises the event,
    // with false.
    Send("OnRewardedAdShouldNotReward");
    EXPECT_EQ(results, (std::vector<bool>{true, false}));
}

TEST_F(Hub, AResumeIsPassedOnOnlyWhenTheLastPausingCallerResumes) {
    std::vector<bool> music;
    hub->pauseGameMusicEvent.Add([&](bool pause) { music.push_back(pause); });
    hub->PauseGameMusicEventNotification(0, true, "locMgr");
    // The splash is the second caller to pause. Each pause is passed on, giving two true values,
    // but locMgr's resume is held back while the splash still pauses.
    Send("OnSplashAdded");
    hub->PauseGameMusicEventNotification(0, false, "locMgr");
    EXPECT_EQ(music, (std::vector<bool>{true, true}));
    Send("OnSplashRemoved");
    EXPECT_EQ(music, (std::vector<bool>{true, true, false}));
}

TEST_F(Hub, ResumeReportsReachListenersAtTheEndOfTheFrame) {
    std::vector<AppLifeCycleResumeState> states;
    hub->onResumeEvent.Add([&](AppLifeCycleResumeState s) { states.push_back(s); });
    Send("OnResumeEvent", "3");
    EXPECT_TRUE(states.empty());
    Frame();
    EXPECT_EQ(states, std::vector<AppLifeCycleResumeState>{AppLifeCycleResumeState::ALCRS_RESTART_APP});
}

TEST_F(Hub, ThereIsOneHubAndASecondDestroysItself) {
    auto* second = engine::SceneObject::Create("Another")->AddComponent<VexaEventSystem>();
    (void)second;
    // The second hub is gone only after the tick, so the count is taken afterwards and the pointer
    // must not be used again.
    Frame();
    EXPECT_EQ(engine::FindObjectsOfType<VexaEventSystem>().size(), 1u);
    EXPECT_EQ(VexaEventSystem::Instance(), hub);
    EXPECT_EQ(hub->name(), "VexaEventSystem");
}

TEST_F(Hub, TouchesAreBlockedWhileAnSdkViewCoversTheScreenAndRestoredAfter) {
    auto* camera = engine::SceneObject::Create("Camera")->AddComponent<engine::Camera>();
    // A mask of 5 makes a true restore distinguishable from a reset to some default.
    camera->eventMask = 5;
    auto* doomed = engine::SceneObject::Create("Doomed")->AddComponent<engine::Camera>();
    auto* withGroup = engine::SceneObject::Create("Hud")->AddComponent<engine::Canvas>();
    auto* group = withGroup->sceneObject().AddComponent<engine::CanvasGroup>();
    // This canvas has no group of its own, so the hub must add one to block it and take it away
    // later.
    auto* bare = engine::SceneObject::Create("Popup")->AddComponent<engine::Canvas>();
    std::vector<bool> blocks;
    hub->OnBlockTouchesEvent.Add([&](bool b) { blocks.push_back(b); });

    Send("OnShown", R"({"location": "x"})");
    EXPECT_TRUE(hub->TouchesBlocked());
    EXPECT_EQ(camera->eventMask, 0);
    EXPECT_FALSE(group->interactable);
    auto* added = bare->GetComponent<engine::CanvasGroup>();
    ASSERT_NE(added, nullptr);
    EXPECT_FALSE(added->blocksRaycasts);

    // A camera that arrives while blocked (a new scene's) is blocked too.
    Frame();
    auto* late = engine::SceneObject::Create("Late")->AddComponent<engine::Camera>();
    late->eventMask = 9;
    Frame();
    EXPECT_EQ(late->eventMask, 0);

    // Destroyed while blocked, so unblocking has to cope with a camera that the hub saw earlier
    // and that no longer exists.
    engine::Destroy(&doomed->sceneObject());
    Frame();
    Send("OnClosed", R"({"location": "x"})");
    EXPECT_EQ(camera->eventMask, 5);
    // The late camera gets back its own 9, which must have been saved when it was blocked, after
    // OnShown.
    EXPECT_EQ(late->eventMask, 9);
    EXPECT_TRUE(group->interactable);
    EXPECT_TRUE(group->blocksRaycasts);
    Frame();
    EXPECT_EQ(bare->GetComponent<engine::CanvasGroup>(), nullptr) << "the hub's own group is removed";
    // One block and one release: blocking the late camera raises no further event.
    EXPECT_EQ(blocks, (std::vector<bool>{true, false}));
}

TEST_F(Hub, TheShelfSoundIsLoadedOnceForAPath) {
    engine::AudioResources::AddClip("Shelf/shelf", std::make_shared<engine::AudioClip>("shelf", 1.0f));
    int played = 0;
    // Adds 1 only for a clip that is not null, so an event without a sound would not count.
    hub->onPlaySoundEvent.Add([&](std::shared_ptr<const engine::AudioClip> clip) { played += clip != nullptr; });
    Send("onPlaySound", "Shelf/shelf");
    Frame();
    EXPECT_EQ(played, 1);
    // The second time comes from the cache, at once.
    engine::AudioResources::ResetForTests();
    Send("onPlaySound", "Shelf/shelf");
    EXPECT_EQ(played, 2);
}

TEST_F(Hub, DirectCallbacksRunInsteadOfTheMessageAndAreNotAddedTwice) {
    static int calls = 0;
    // The callback captures nothing and counts in a static, which outlives the test body and is
    // therefore zeroed for repeated runs.
    calls = 0;
    VexaEventSystem::NativeCallback callback = [](const std::string&) { ++calls; };
    VexaEventSystem::RegisterNativeCallback("OnVexaReady", callback);
    // Registering the same callback again has no effect: one report then runs it once, and a
    // single unregister is enough to bring back the message path.
    VexaEventSystem::RegisterNativeCallback("OnVexaReady", callback);
    int ready = 0;
    hub->onVexaReady.Add([&] { ++ready; });
    VexaEventSystem::VexaEventCallbackFromNative(std::string("OnVexaReady"), std::nullopt);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(ready, 0);
    VexaEventSystem::UnregisterNativeCallback("OnVexaReady", callback);
    VexaEventSystem::VexaEventCallbackFromNative(std::string("OnVexaReady"), std::nullopt);
    EXPECT_EQ(ready, 1);
    // Without a name there is nothing to deliver, so the call is only logged, with NULL in place
    // of the name.
    VexaEventSystem::VexaEventCallbackFromNative(std::nullopt, std::string("p"));
    EXPECT_TRUE(log.Contains(engine::LogChannel::Error, "P/Invoke VexaEventCallbackFromNative( NULL ,p)"));
}

}  // namespace
}  // namespace Zintar::Plugins::Vexa::testing
