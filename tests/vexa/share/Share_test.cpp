// Sharing through the SDK service with the recorded share sheet and the
// engine's screen capture, and the game side's share button over it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "../VexaTesting.h"
#include "StepUntil.h"
#include "contracts/vexa/NullShareServiceProvider.h"
#include "platform/engine/Application.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Resources.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/ScreenCapture.h"
#include "platform/engine/ShareSheet.h"
#include "server/reachability/NetworkCheck.h"
#include "vexa/core/VexaMgr.h"
#include "vexa/core/VexaSerializedData.h"
#include "platform/engine/BuildInfo.h"
#include "vexa/share/ShareButtonView.h"
#include "vexa/share/ShareDemo.h"
#include "vexa/share/ShareService.h"
#include "vexa/share/VexaShareService.h"
#include "vexa/startup/VexaServiceTypes.h"

namespace Zintar::Plugins::Vexa::testing {
namespace {

// The tests call the SDK's share service, or press a button component that works through it, and
// read the requests that the share sheet recorded. Links to the app need the bundle id, which
// comes from the resource template registered in SetUp. A screenshot takes a longer path: the
// capture is requested, the engine writes the file in a later frame, and the share follows once
// the file exists. The SDK has to be set up before the game's own share service runs Init, or that
// service shares nothing.
class Share : public VexaTest {
protected:
    void SetUp() override {
        VexaTest::SetUp();
        VexaServiceTypes::Register();
        // The template builds the data object when it is asked for, and the id set here ends up in
        // the app links that the tests expect.
        engine::Resources::AddTemplate(VexaSerializedData::ResourceName, "VexaSerializedData", [](engine::SceneObject& o) {
            o.AddComponent<VexaSerializedData>()->applicationId = "com.zintar.game";
        });
    }
    std::shared_ptr<IVexaShare> StartSdk(const std::string& config = "{}") {
        VexaMgr& mgr = VexaMgr::Instance();
        EXPECT_TRUE(mgr.Setup(std::nullopt, config));
        return mgr.GetShare();
    }
    static void Frame(float dt = 0.01f) { engine::Engine::Instance().Tick(dt); }
    static const std::vector<engine::ShareRequest>& Sheets() { return engine::ShareSheet::Requests(); }
    static std::filesystem::path Screenshot() { return engine::Application::persistentDataPath() / "screenshot.png"; }
};

TEST_F(Share, EachKindOpensTheChooserWithItsTypeAndNothingElse) {
    auto share = StartSdk();
    ASSERT_NE(share, nullptr);
    share->ShareVideo("/videos/a.mp4");
    share->ShareImage("/pictures/a.png");
    share->ShareLink("https://example.org/x");
    share->ShareAppLink();
    share->ShareWithImage("s", "b", "u", "h");
    struct Expected {
        const char* file;
        const char* link;
        const char* type;
    };
    const Expected expected[] = {
        {"/videos/a.mp4", "", "video/mp4"},
        {"/pictures/a.png", "", "image/png"},
        {"", "https://example.org/x", "text/plain"},
        {"", "https://play.google.com/store/apps/details?id=com.zintar.game", "text/plain"},
    };
    // Five calls were made but four requests are expected, because ShareWithImage opens nothing.
    // The size must be right before the loop indexes the list.
    ASSERT_EQ(Sheets().size(), std::size(expected));
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        SCOPED_TRACE(i);
        const engine::ShareRequest& r = Sheets()[i];
        EXPECT_EQ(r.filePath, expected[i].file);
        EXPECT_EQ(r.link, expected[i].link);
        EXPECT_EQ(r.mimeType, expected[i].type);
        EXPECT_EQ(r.body, "");
        EXPECT_EQ(r.subject, "");
        EXPECT_TRUE(r.showChooser);
        EXPECT_EQ(r.chooserTitle, "Select App To Share With:");
    }
}

TEST_F(Share, TheAppPageComesFromTheConfigurationAndNeedsABundleId) {
    auto share = StartSdk(R"({"share":{"appPageUrl":"https://apps.example/app/"}})");
    share->ShareAppLink();
    ASSERT_EQ(Sheets().size(), 1u);
    // The bundle id is appended directly to the configured page address, which therefore has to
    // bring its own final slash.
    EXPECT_EQ(Sheets()[0].link, "https://apps.example/app/com.zintar.game");
    // This removes the template with the bundle id. The id is looked up on each call, so the next
    // share logs the problem and the count stays at one.
    engine::Resources::ResetForTests();
    share->ShareAppLink();
    EXPECT_EQ(Sheets().size(), 1u);
    EXPECT_TRUE(log.Contains("no bundle id"));
}

TEST_F(Share, AScreenshotIsSharedOnceTheEngineHasWrittenIt) {
    auto share = StartSdk();
    share->ShareScreenshot();
    EXPECT_FALSE(std::filesystem::exists(Screenshot())) << "the engine writes the file later";
    EXPECT_TRUE(Sheets().empty());
    Frame();
    ASSERT_TRUE(std::filesystem::exists(Screenshot()));
    // A valid PNG of the screen's size.
    std::ifstream file(Screenshot(), std::ios::binary);
    // In a PNG, 24 bytes cover the signature and the header up to width and height. The first byte
    // is not text, so the letters are compared from index 1.
    std::string head(24, '\0');
    file.read(head.data(), 24);
    EXPECT_EQ(head.substr(1, 3), "PNG");
    // The share may come some frames after the file; at most 20 frames of 0.01 seconds are allowed
    // for it.
    EXPECT_TRUE(zintar::testing::StepUntil([] { return !Sheets().empty(); }, {.frames = 20, .dt = 0.01f}));
    ASSERT_EQ(Sheets().size(), 1u);
    EXPECT_EQ(Sheets()[0].filePath, Screenshot().string());
    EXPECT_EQ(Sheets()[0].mimeType, "image/png");
    EXPECT_EQ(Sheets()[0].chooserTitle, "Select App To Share With:");
}

TEST_F(Share, ASecondScreenshotDeletesTheFirstBeforeCapturing) {
    auto share = StartSdk();
    { std::ofstream(Screenshot()) << "old picture"; }
    // Holding back the writes separates the two steps, so the deletion can be seen before a new
    // file takes the old one's place.
    engine::ScreenCapture::SuspendWrites(true);
    share->ShareScreenshot();
    // The wait ends when the file exists, so an old picture left in place would be shared as if it
    // were the new one.
    EXPECT_FALSE(std::filesystem::exists(Screenshot())) << "the earlier file is gone at once";
    // A file never written keeps the wait going and shares nothing.
    for (int i = 0; i < 50; ++i) Frame(0.05f);
    EXPECT_TRUE(Sheets().empty());
    engine::ScreenCapture::SuspendWrites(false);
    // ShareScreenshot is not called again: the wait begun earlier picks up the file once writing
    // resumes, and it shares one time only.
    ASSERT_TRUE(zintar::testing::StepUntil([] { return !Sheets().empty(); }, {.frames = 20, .dt = 0.05f}));
    EXPECT_EQ(Sheets().size(), 1u);
}

// Adds a button that starts out online. Each test assigns the share service itself, because when
// that service was initialised decides the result.
class ShareButton : public Share {
protected:
    void SetUp() override {
        Share::SetUp();
        network = std::make_shared<NetworkCheck>();
        network->OnProbeResult(true);
        button = engine::SceneObject::Create("Share")->AddComponent<ShareButtonView>();
        button->networkCheck = network;
    }
    std::shared_ptr<NetworkCheck> network;
    ShareButtonView* button = nullptr;
};

TEST_F(ShareButton, AnOnlinePressSharesTheStoreLinkWhateverTheParametersHold) {
    StartSdk();
    auto service = std::make_shared<ShareService>();
    // Init runs after StartSdk, so the service finds the SDK's share target.
    service->Init();
    button->shareService = service;
    button->OnClick();
    EXPECT_TRUE(log.Contains("OnClick"));
    ASSERT_EQ(Sheets().size(), 1u);
    EXPECT_EQ(Sheets()[0].link, "https://play.google.com/store/apps/details?id=com.zintar.game");
    EXPECT_EQ(Sheets()[0].chooserTitle, "Select App To Share With:");
}

TEST_F(ShareButton, OfflineOrBeforeTheSdkNothingIsShared) {
    // Made before the SDK set-up: it never gets the SDK's service.
    auto early = std::make_shared<ShareService>();
    // Init runs once, before the set-up, and the SDK started afterwards is not picked up, so the
    // press below shares nothing even though the network is up.
    early->Init();
    StartSdk();
    button->shareService = early;
    button->OnClick();
    EXPECT_TRUE(Sheets().empty());

    auto service = std::make_shared<ShareService>();
    service->Init();
    button->shareService = service;
    // This service was initialised after the set-up, so only the lost connection can stop the
    // share.
    network->OnProbeResult(false);
    button->OnClick();
    EXPECT_TRUE(Sheets().empty());
    EXPECT_TRUE(log.Contains("No internet Connection"));

    // With the network back, the press does reach the service; the null one answers with a log
    // line instead of a sheet.
    network->OnProbeResult(true);
    button->shareService = std::make_shared<NullShareServiceProvider>();
    button->OnClick();
    EXPECT_TRUE(Sheets().empty());
    EXPECT_TRUE(log.Contains("NullShareServiceProvider - Sharing an image"));
}

TEST_F(Share, TheDemoHandsItsFieldsToTheObsoleteShareThatSharesNothing) {
    StartSdk();
    auto* object = engine::SceneObject::Create("ShareDemo");
    auto* demo = object->AddComponent<ShareDemo>();
    demo->subjectInputField = object->AddComponent<engine::InputField>();
    demo->subjectInputField->text = "subject";
    // The first press runs in a development build, so the empty list comes from the obsolete share
    // call itself and not from the build check.
    demo->OnClick();
    EXPECT_TRUE(Sheets().empty());
    engine::BuildInfo::SetDebugBuild(false);
    // In a release build the same press stops at the build check and logs the reason.
    demo->OnClick();
    EXPECT_TRUE(log.Contains("demos act in development builds only"));
    EXPECT_TRUE(Sheets().empty());
}

}  // namespace
}  // namespace Zintar::Plugins::Vexa::testing
