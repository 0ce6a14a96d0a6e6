// The native campaign with the Java bridge stand-in as the native side and the
// engine's video player stand-in playing its videos in a scene.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "../VexaTesting.h"
#include "platform/engine/Button.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Canvas.h"
#include "platform/engine/Engine.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Screen.h"
#include "platform/native/NativeSdkDriver.h"
#include "platform/engine/BuildInfo.h"
#include "vexa/campaign/NativeCampaignDemo.h"
#include "vexa/campaign/VexaNativeCampaign.h"
#include "vexa/campaign/VexaNativeCampaignVideoPlayer.h"
#include "vexa/core/VexaEventSystem.h"
#include "vexa/core/VexaMgr.h"
#include "vexa/startup/VexaServiceTypes.h"

namespace Zintar::Plugins::Vexa::testing {
namespace {

// The service and the scripted answers are both tied to this class name. If the two differed, the
// SDK's calls would miss the handlers.
constexpr const char* CampaignClass = "com.zintar.vexakit.campaign.NativeCampaign";

// SetUp registers the service types but does not start the SDK, because some tests need a player
// that exists before it. Without a platform set, the tests run with the editor's campaign.
class Campaign : public VexaTest {
protected:
    void SetUp() override {
        VexaTest::SetUp();
        VexaServiceTypes::Register();
    }
    // Platform, native service and scripted answers have to be in place before this call, as the
    // campaign is created for what it finds then. The result is null if the manager gives no
    // campaign of this type.
    std::shared_ptr<VexaNativeCampaign> StartSdk() {
        EXPECT_TRUE(VexaMgr::Instance().Setup(std::nullopt, std::optional<std::string>("{}")));
        return std::dynamic_pointer_cast<VexaNativeCampaign>(VexaMgr::Instance().GetNativeCampaign());
    }
    // A video player for the location, with a raw image and a button, enabled.
    VexaNativeCampaignVideoPlayer* AddPlayer(const std::string& location = "homeScreen") {
        engine::SceneObject* object = engine::SceneObject::Create("Promo");
        object->AddComponent<engine::RawImage>();
        object->AddComponent<engine::Button>();
        // The object is switched off while the component is added, because the player registers
        // under its location when it is enabled. Setting the location on an active object would
        // come too late for that first registration.
        object->SetActive(false);
        auto* player = object->AddComponent<VexaNativeCampaignVideoPlayer>();
        player->location = location;
        object->SetActive(true);
        return player;
    }
    static void Frames(int n) {
        // Each tick is a sixtieth of a second, so 60 frames make one second. Preparing and
        // starting a video takes a few frames, hence the Frames(3) after most calls to Show.
        for (int i = 0; i < n; ++i) engine::Engine::Instance().Tick(1.0f / 60);
    }
    static void Touch(const std::filesystem::path& file) {
        // A path such as promo/a.mp4 lies in a subfolder, and opening the file would fail without
        // it. The tests need the file only to exist.
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file) << "video";
    }
    native::JavaRuntime& vm() { return native::JavaRuntime::Instance(); }
};

// Sets the platform and creates the native driver before any SDK start, so the campaign made later
// talks to the Java bridge. A test still has to offer the native service itself, through
// Properties or ProvideService.
class AndroidCampaign : public Campaign {
protected:
    void SetUp() override {
        Campaign::SetUp();
        AsPlatform(engine::RuntimePlatform::Android);
        driver = std::make_unique<native::NativeSdkDriver>();
    }
    // The native side answers these properties for every location.
    void Properties(std::string json) {
        driver->ProvideService("getNativeCampaign", CampaignClass);
        properties = std::move(json);
        // The handler reads the member when it is called, not when it is set. A test can therefore
        // assign properties between two calls to Show and get the new answer without registering
        // again.
        vm().On(CampaignClass, "getProperties", [this](const native::JavaCall&) { return native::JavaValue(properties); });
    }
    std::unique_ptr<native::NativeSdkDriver> driver;
    std::string properties;
};

TEST_F(AndroidCampaign, AVideoPlaysFromTheCacheOrTheStreamingAssetsAsItsPropertiesSay) {
    struct Case {
        const char* json;
        std::filesystem::path expected;
    };
    // Only localFile set to true selects the streaming assets. When it is false or absent the path
    // is taken below the temporary cache, and an unknown field such as "extra" does no harm.
    const Case cases[] = {
        {R"({"videoId":"v1","path":"promo/a.mp4"})", VexaNativeCampaignVideoPlayer::TemporaryCachePath() / "promo/a.mp4"},
        {R"({"videoId":"v2","path":"b.mp4","localFile":true})", streaming.path() / "b.mp4"},
        {R"({"videoId":"v3","path":"c.mp4","localFile":false,"extra":1})", VexaNativeCampaignVideoPlayer::TemporaryCachePath() / "c.mp4"},
    };
    Properties(cases[0].json);
    auto campaign = StartSdk();
    ASSERT_NE(campaign, nullptr);
    auto* player = AddPlayer();
    ASSERT_TRUE(player->Registered());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        properties = c.json;
        Touch(c.expected);
        // Calls pile up in the bridge over the whole loop, so each case compares with the count
        // before its own Show and expects exactly one more.
        const std::size_t shownBefore = vm().CallsTo("onShown").size();
        ASSERT_TRUE(campaign->Show("homeScreen"));
        // The path is already settled when Show returns, before any frame has run; only preparing
        // and playing need the frames below.
        EXPECT_EQ(player->CachePath(), c.expected.string());
        Frames(3);
        ASSERT_NE(player->Player(), nullptr);
        EXPECT_TRUE(player->Player()->isPlaying());
        EXPECT_TRUE(player->Player()->isLooping);
        // The raw image has to show the player's own texture, or the video would run without being
        // seen.
        EXPECT_EQ(player->sceneObject().GetComponent<engine::RawImage>()->texture, player->Player()->texture());
        const auto shown = vm().CallsTo("onShown");
        ASSERT_EQ(shown.size(), shownBefore + 1);
        EXPECT_EQ(shown.back().args[0].AsString(), player->VideoId());
        EXPECT_EQ(shown.back().args[1].AsString(), "homeScreen");
        ASSERT_TRUE(campaign->Hide("homeScreen"));
        // No frames run in between, so Hide must stop the video before it returns.
        EXPECT_FALSE(player->Player()->isPlaying());
        EXPECT_EQ(vm().CallsTo("onHidden").back().args[0].AsString(), player->VideoId());
    }
}

TEST_F(AndroidCampaign, DisablingAPlayingPlayerHidesItsVideoAndLeavesTheRegistry) {
    Properties(R"({"videoId":"v5","path":"d.mp4"})");
    Touch(VexaNativeCampaignVideoPlayer::TemporaryCachePath() / "d.mp4");
    auto campaign = StartSdk();
    auto* player = AddPlayer();
    ASSERT_TRUE(campaign->Show("homeScreen"));
    Frames(3);
    ASSERT_TRUE(player->Player()->isPlaying());
    player->sceneObject().GetComponent<engine::Button>()->onClick.Invoke();
    EXPECT_EQ(vm().CallsTo("onClicked").back().args[0].AsString(), "v5");
    // Nobody calls Hide here. Switching the object off has to stop the video, tell the native side
    // once and free the location in the registry.
    player->sceneObject().SetActive(false);
    EXPECT_FALSE(player->Player()->isPlaying());
    ASSERT_EQ(vm().CallsTo("onHidden").size(), 1u);
    EXPECT_EQ(vm().CallsTo("onHidden")[0].args[0].AsString(), "v5");
    EXPECT_EQ(campaign->VideoPlayer("homeScreen"), nullptr);
    // Back again: registered anew, and a click no longer counts twice.
    player->sceneObject().SetActive(true);
    EXPECT_EQ(campaign->VideoPlayer("homeScreen"), player);
    player->sceneObject().GetComponent<engine::Button>()->onClick.Invoke();
    // One click before and one after make two. A click listener left over from the first time the
    // player was enabled would make it three.
    EXPECT_EQ(vm().CallsTo("onClicked").size(), 2u);
}

TEST_F(AndroidCampaign, PropertiesWithoutAPathOrAFileThatIsMissingPlayNothing) {
    Properties(R"({"videoId":"v1"})");
    auto campaign = StartSdk();
    auto* player = AddPlayer();
    EXPECT_FALSE(campaign->Show("homeScreen"));
    EXPECT_TRUE(log.Contains("VexaNativeCampaignVideoPlayer::Load could not parse properties"));
    EXPECT_TRUE(log.Contains("VexaNativeCampaign::Show:videoPlayer Promo returned false, so returning false."));
    // The first text is not JSON at all; the second parses but is an array and not an object. Both
    // are treated as having no properties, and Show answers false.
    for (const char* text : {"not json", "[1]"}) {
        properties = text;
        EXPECT_FALSE(campaign->Show("homeScreen")) << text;
    }
    EXPECT_TRUE(log.Contains("VexaNativeCampaignVideoPlayer::Load got null properties"));
    EXPECT_TRUE(vm().CallsTo("onShown").empty());

    // Prepared from a file that is not there: the error ends the attempt.
    properties = R"({"videoId":"v9","path":"gone.mp4"})";
    // True means only that loading has begun. Whether the file can be opened shows during the next
    // frames, so a caller cannot take this answer as proof that a video plays.
    EXPECT_TRUE(campaign->Show("homeScreen"));
    Frames(3);
    EXPECT_FALSE(player->Player()->isPlaying());
    EXPECT_TRUE(log.Contains("VexaNativeCampaignVideoPlayer::OnError: file not found"));
    EXPECT_EQ(player->Player()->ListenerCount(), 0u) << "both handlers are dropped";
}

TEST_F(AndroidCampaign, WithoutARegisteredPlayerShowAndHideAnswerFalseAndReportNothing) {
    // The native service is present and answers, so the missing player is the only reason for the
    // two false answers.
    Properties("{}");
    auto campaign = StartSdk();
    EXPECT_FALSE(campaign->Show("shop"));
    EXPECT_FALSE(campaign->Hide("shop"));
    EXPECT_TRUE(log.Contains("VexaNativeCampaign::Show: shop there is no video player for this location in the scene."));
    EXPECT_TRUE(log.Contains("VexaNativeCampaign::Hide: shop there is no video player for this location in the scene."));
    // The native side must not count a view that nobody saw, so neither call reaches it.
    EXPECT_TRUE(vm().CallsTo("onShown").empty());
    EXPECT_TRUE(vm().CallsTo("onHidden").empty());
}

TEST_F(AndroidCampaign, TheNativeViewCallsCarryTheirArgumentsAndFailWithoutTheJavaObject) {
    driver->ProvideService("getNativeCampaign", CampaignClass);
    vm().On(CampaignClass, "showLocation", [](const native::JavaCall&) { return native::JavaValue(true); });
    vm().On(CampaignClass, "isReady", [](const native::JavaCall&) { return native::JavaValue(true); });
    auto campaign = StartSdk();
    EXPECT_TRUE(campaign->ShowLocation("homeScreen", 10, 20, 30, 40, -5));
    // The whole numbers passed above arrive as boxed Doubles. Java finds a method by its exact
    // parameter types, so an Integer or Float here would name a different method.
    EXPECT_EQ(vm().CallsTo("showLocation")[0].Signature(),
              "showLocation(java.lang.String,java.lang.Double,java.lang.Double,java.lang.Double,java.lang.Double,java.lang.Double)");
    EXPECT_TRUE(campaign->IsReady("homeScreen"));
    campaign->OnClick("v7");
    EXPECT_EQ(vm().CallsTo("onClicked")[0].args[0].AsString(), "v7");
    EXPECT_TRUE(log.Contains("VexaNativeCampaign::OnClick: v7"));

    // Without the service object on the native side every call fails with its own line.
    VexaMgr::ResetForTests();
    vm().ResetForTests();
    driver = std::make_unique<native::NativeSdkDriver>();
    auto bare = StartSdk();
    EXPECT_FALSE(bare->ShowLocation("homeScreen", 1, 2, 3, 4, 5));
    EXPECT_FALSE(bare->IsReady("homeScreen"));
    EXPECT_FALSE(bare->GetVideoProperties("homeScreen").has_value());
    // OnHide returns nothing, so its log line is the only sign that the call did not go through.
    bare->OnHide("v1");
    EXPECT_TRUE(log.Contains("AndroidVexaNativeCampaign:: _nativeCampaignObject is null"));
    EXPECT_TRUE(log.Contains("AndroidVexaNativeCampaign::IsReady: _nativeCampaignObject is null"));
    EXPECT_TRUE(log.Contains("AndroidVexaNativeCampaign::GetVideoProperties: _nativeCampaignObject is null"));
    EXPECT_TRUE(log.Contains("AndroidVexaNativeCampaign::OnHide: _nativeCampaignObject is null"));
}

TEST_F(Campaign, ARectangleIsConvertedToScreenPercentagesFromTheTop) {
    // Width and height differ so that mixing up the two axes would give wrong percentages.
    engine::Screen::SetResolution(1000, 2000);
    auto* cameraObject = engine::SceneObject::Create("Camera");
    auto* camera = cameraObject->AddComponent<engine::Camera>();
    camera->orthographic = true;
    // The orthographic size is half the visible height: 1000 units up and 1000 down cover the 2000
    // pixels of the screen.
    camera->orthographicSize = 1000;  // one world unit is one pixel
    cameraObject->transform().SetPosition({0, 0, -10});
    auto* canvas = engine::SceneObject::Create("Canvas");
    canvas->AddComponent<engine::Canvas>();
    auto* element = engine::SceneObject::Create("Promo");
    element->transform().SetParent(&canvas->transform());
    auto* rect = element->AddComponent<engine::RectTransform>();
    rect->SetSizeDelta({200, 100});

    auto converted = ConvertCampaignRect("homeScreen", rect, camera);
    ASSERT_TRUE(converted.has_value());
    // x and y give the middle of the rectangle, not a corner; the left edge would be at 40. The
    // size is 200 of 1000 pixels, so 20 percent, and 100 of 2000, so 5 percent.
    EXPECT_NEAR(converted->x, 50, 1e-6);
    EXPECT_NEAR(converted->y, 50, 1e-6);
    EXPECT_NEAR(converted->width, 20, 1e-6);
    EXPECT_NEAR(converted->height, 5, 1e-6);

    // Up and right of the centre, the canvas at half scale, turned by 30 degrees.
    canvas->transform().SetLocalScale({0.5f, 0.5f, 1});
    // The position is in canvas units and halves with the scale: 400 becomes 200 pixels right of
    // the centre, so 700 of 1000 or 70 percent. 1200 becomes 600 up, which is 400 from the top of
    // 2000, or 20 percent.
    element->transform().SetLocalPosition({400, 1200, 0});
    element->transform().SetLocalEulerAngles({0, 0, 30});
    converted = ConvertCampaignRect("homeScreen", rect, camera);
    EXPECT_NEAR(converted->x, 70, 1e-3);
    EXPECT_NEAR(converted->y, 20, 1e-3);
    // The size follows the scale but not the turn: 100 of 1000 is 10 percent and 50 of 2000 is 2.5
    // percent. A box drawn around the turned rectangle would be larger.
    EXPECT_NEAR(converted->width, 10, 1e-6);
    EXPECT_NEAR(converted->height, 2.5, 1e-6);
    // The sign flips because the engine counts angles anticlockwise and the converted rectangle,
    // measured from the top, counts them the other way.
    EXPECT_NEAR(converted->angle, -30, 1e-3);

    EXPECT_FALSE(ConvertCampaignRect("homeScreen", nullptr, camera).has_value());
    EXPECT_TRUE(log.Contains("VexaNativeCampaign::ShowLocation: rectTransform/camera is null. Will not display location - homeScreen"));
}

TEST_F(Campaign, TheEditorPlaysItsTestVideoAndAnswersItsFixedValues) {
    auto campaign = StartSdk();
    ASSERT_NE(campaign, nullptr);
    EXPECT_TRUE(campaign->IsEditor());
    EXPECT_FALSE(campaign->ShowLocation("homeScreen", 1, 2, 3, 4, 5));
    // The editor's version taking a rectangle answers true even for null arguments, while the
    // version taking numbers answers false. Neither result says that something is on screen.
    EXPECT_TRUE(campaign->ShowLocation("homeScreen", nullptr, nullptr));
    EXPECT_TRUE(campaign->HideLocation("homeScreen"));
    EXPECT_FALSE(campaign->IsReady("homeScreen"));
    EXPECT_FALSE(campaign->GetVideoProperties("homeScreen").has_value());

    auto* player = AddPlayer();
    // No test clip: the streaming assets' Default.mp4.
    Touch(streaming / "Default.mp4");
    ASSERT_TRUE(campaign->Show("homeScreen"));
    Frames(3);
    EXPECT_EQ(player->Player()->url, (streaming / "Default.mp4").string());
    EXPECT_TRUE(player->Player()->isPlaying());
    player->Stop();
    // Once a test clip is set it wins over Default.mp4, and the player changes its source from a
    // url to the clip.
    player->editorTestModeOnlyVideo = std::make_shared<engine::VideoClip>(engine::VideoClip{"Test", 10});
    ASSERT_TRUE(campaign->Show("homeScreen"));
    Frames(3);
    EXPECT_EQ(player->Player()->source, engine::VideoSource::VideoClip);
    EXPECT_TRUE(player->Player()->isPlaying());
    EXPECT_TRUE(log.Contains("VexaNativeCampaignVideoPlayer::LoadAndPlay video is perpared and called to play"));
}

TEST_F(Campaign, APlayerMadeBeforeTheSdkRegistersWhenTheSdkIsReady) {
    auto* early = AddPlayer();
    EXPECT_FALSE(early->Registered());
    EXPECT_TRUE(log.Contains("it will try again when the SDK is initiated"));
    auto campaign = StartSdk();
    // This event is what makes the early player try again; the SDK has to be set up first or the
    // second attempt finds no campaign either.
    VexaEventSystem::Instance()->onVexaReady.Raise();
    EXPECT_TRUE(early->Registered());
    EXPECT_EQ(campaign->VideoPlayer("homeScreen"), early);
    // One player per location.
    auto* second = AddPlayer();
    // The first player keeps the location and the newcomer is turned away, so the order in which
    // players are enabled decides which one shows the video.
    EXPECT_FALSE(second->Registered());
    // A click on the button reports the video id; disabling leaves the registry.
    early->sceneObject().GetComponent<engine::Button>()->onClick.Invoke();
    EXPECT_TRUE(log.Contains("VexaNativeCampaign::OnClick: "));
    early->sceneObject().SetActive(false);
    // The location stays empty even though the refused second player is still active. It does not
    // step in when the first one leaves.
    EXPECT_EQ(campaign->VideoPlayer("homeScreen"), nullptr);
    EXPECT_FALSE(early->Registered());
}

TEST_F(Campaign, APlayerThatStillFindsNoCampaignWhenReadyLogsAnError) {
    AsPlatform(engine::RuntimePlatform::EditorLinux);
    auto* early = AddPlayer();
    // The event is raised without starting the SDK, so the second attempt fails like the first.
    // This time the miss is logged on the error channel, as no later retry would put it right.
    VexaEventSystem::Instance()->onVexaReady.Raise();
    EXPECT_FALSE(early->Registered());
    EXPECT_TRUE(log.Contains(engine::LogChannel::Error, "the native campaign service is not initiated"));
}

}  // namespace
}  // namespace Zintar::Plugins::Vexa::testing

namespace Zintar::Plugins::Vexa::testing {
namespace {

TEST_F(Campaign, TheDemoSceneShowsTheTypedLocationAndTheCubeTurns) {
    auto* canvas = engine::SceneObject::Create("Canvas");
    canvas->SetActive(false);
    auto* demoObject = engine::SceneObject::Create("Demo");
    auto* demo = demoObject->AddComponent<NativeCampaignDemoScene>();
    // The fields are filled before the first frame runs, because the demo uses them from then on.
    demo->canvas = canvas;
    demo->area = demoObject->AddComponent<engine::RectTransform>();
    demo->uiCamera = engine::SceneObject::Create("Camera")->AddComponent<engine::Camera>();
    demo->locationInput = demoObject->AddComponent<engine::InputField>();
    auto* cube = engine::SceneObject::Create("Cube")->AddComponent<NativeCampaignDemoSceneCubeRotator>();
    Frames(60);
    EXPECT_TRUE(canvas->activeSelf());
    // The test never calls StartSdk; the demo sets up the SDK itself and switches on the canvas
    // that was left inactive above.
    EXPECT_TRUE(VexaMgr::Instance().IsSetUp());
    // Sixty frames are one second, in which the cube turns by 2 degrees around the vertical axis.
    EXPECT_NEAR(cube->transform().localEulerAngles().y, 2, 1e-3);
    // With nothing typed the demo falls back to homeScreen; typed text replaces it from the next
    // call on.
    EXPECT_EQ(demo->Location(), "homeScreen");
    demo->locationInput->text = "shop";
    EXPECT_EQ(demo->Location(), "shop");
    // The editor's variant takes a rectangle and hides.
    EXPECT_TRUE(demo->OnShowClicked());
    EXPECT_TRUE(demo->OnHideClicked());
    // Everything else stays as it was, so the build kind alone makes the same click answer false.
    engine::BuildInfo::SetDebugBuild(false);
    EXPECT_FALSE(demo->OnShowClicked());
    EXPECT_TRUE(log.Contains("demos act in development builds only"));
}

}  // namespace
}  // namespace Zintar::Plugins::Vexa::testing
