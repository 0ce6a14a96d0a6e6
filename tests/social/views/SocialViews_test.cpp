// The social views against a loopback picture server: the friends' lists'
// picture loader, the map's pictures at their levels, and the two Facebook
// buttons' check icon, presses and after-login looks.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "../../data/models/ModelFixture.h"
#include "../../server/connection/ConnectionFixture.h"
#include "LoopbackHttpServer.h"
#include "StepUntil.h"
#include "contracts/social/NullSocialNetworkProvider.h"
#include "platform/engine/Debug.h"
#include "platform/engine/SceneObject.h"
#include "social/views/FacebookButtons.h"
#include "social/views/PictureLoadingManager.h"
#include "social/pictures/PictureTexture.h"
#include "social/views/SocialMapView.h"

namespace Zintar::testing {
namespace {

using nlohmann::json;

// A PNG header of the given size: enough for the picture's texture.
std::string Png(int width, int height) {
    // The explicit length of 16 keeps the zero bytes inside the literal; converted as a plain C
    // string it would end after the first eight bytes.
    std::string png("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR", 16);
    // PNG stores both sides as four bytes with the highest first, so a width of 20 becomes 00 00
    // 00 14 (hex).
    for (int v : {width, height})
        for (int shift = 24; shift >= 0; shift -= 8) png += static_cast<char>((v >> shift) & 0xFF);
    // Nothing follows these five bytes, neither checksum nor pixel data, so the whole picture is
    // 16 + 8 + 5 = 29 bytes long.
    return png + std::string("\x08\x06\0\0\0", 5);
}

// Login() only counts the press. It does not set loggedIn or report an outcome, so a test changes
// the fields and calls the view's completion methods itself.
struct Network final : NullSocialNetworkProvider {
    bool loggedIn = false;
    std::string userId;
    int logins = 0;
    bool IsLoggedIn() const override { return loggedIn; }
    std::string UserId() const override { return userId; }
    void Login() override { ++logins; }
};

// Gives the map a player progress chosen by the test; the other calls do nothing.
struct Syncs final : ISyncService {
    int maxProgress = 0;
    int GetMaxProgress() override { return maxProgress; }
    void ReportMaxProgress(int) override {}
    void SyncData() override {}
    void GetServerTime() override {}
};

// Records what it is told to show instead of drawing it. A null texture is kept as width -1, so a
// call without a picture would still be seen in the list.
class Displayer final : public engine::CopyableComponent<Displayer>, public IMapImagesDisplayer {
public:
    std::vector<std::pair<int, int>> shown;  // level, texture width
    void DisplayImageForLevel(int level, std::shared_ptr<engine::Texture2D> texture) override {
        shown.emplace_back(level, texture ? texture->width() : -1);
    }
};

// Joins the models on the test database to a real HTTP picture server. Each good picture has its
// own width (20, 30 or 40), so a width seen in a result tells which url it came from.
class SocialViewsTest : public zintar::testing::ModelTest {
protected:
    void SetUp() override {
        ModelTest::SetUp();
        pictures.On("GET", "/a.png", {200, Png(20, 10), {}, "image/png"});
        pictures.On("GET", "/b.png", {200, Png(30, 10), {}, "image/png"});
        pictures.On("GET", "/me.png", {200, Png(40, 10), {}, "image/png"});
        // Announced as image/png and answered with 200, so only looking at the bytes can show that
        // it is no picture.
        pictures.On("GET", "/text.png", {200, "not a picture", {}, "image/png"});
        runner = std::make_shared<zintar::testing::TestRoutineRunner>();
        images = std::make_shared<RemoteImageService>();
        images->routineRunner = runner;
        images->Init();
        social = std::make_shared<SocialStateModel>(db, statesSignal);
        social->Init();
        friends = std::make_shared<RelationshipStateModel>(db, sharedSignal);
        friends->Init();
    }
    // Writes a friend's row and then dispatches the table's name, because the models were
    // initialised in SetUp before the row existed. An empty image leaves the "image" key out of
    // the row altogether instead of storing an empty url.
    void Friend(const std::string& id, const std::string& image, int maxLevel) {
        json row{{"id", id}, {"progress", {{"maxLevel", maxLevel}, {"topScore", 1}}}};
        if (!image.empty()) row["image"] = {{"id", "p"}, {"assetType", 0}, {"value", image}};
        ASSERT_TRUE(db->SaveSharedState("relationship_state", id, row.dump()));
        sharedSignal->Dispatch({"relationship_state"});
    }
    bool Steps(const std::function<bool()>& done) {
        return zintar::testing::StepUntil(done, {.frames = 0, .dt = 0.05f, .realSeconds = 20});
    }
    // The server records a request before it answers it, so reaching the count only means that the
    // pictures were asked for. The five further frames, run with a condition that is never true,
    // leave time for the replies to be handled.
    void Settle() {
        Steps([&] { return pictures.Requests().size() >= expectedRequests; });
        zintar::testing::StepUntil([] { return false; }, {.frames = 5, .dt = 0.05f, .realSeconds = 0});
    }

    zintar::testing::LoopbackHttpServer pictures;
    // Set by the test before Settle(); with 0 the first wait is met at once.
    std::size_t expectedRequests = 0;
    std::shared_ptr<zintar::testing::TestRoutineRunner> runner;
    std::shared_ptr<RemoteImageService> images;
    std::shared_ptr<SocialStateModel> social;
    std::shared_ptr<RelationshipStateModel> friends;
    std::shared_ptr<Network> network = std::make_shared<Network>();
};

TEST_F(SocialViewsTest, ThePictureLoaderSkipsEmptyUrlsAndCallsBackWithEachIndex) {
    PictureLoadingManager loader;
    loader.socialNetworkService = network;
    loader.remoteImageService = images;
    loader.routineRunner = runner;
    std::vector<std::pair<int, int>> calls;  // index, sprite texture width (-1: none)
    auto record = [&](std::shared_ptr<engine::Sprite> sprite, int index) {
        calls.emplace_back(index, sprite ? sprite->texture()->width() : -1);
    };
    loader.LoadImages({"", pictures.Url("/a.png")}, record);
    // Calls come from later frames, so some must pass before an empty list means anything.
    zintar::testing::StepUntil([] { return false; }, {.frames = 5, .dt = 0.05f, .realSeconds = 0});
    EXPECT_TRUE(calls.empty());  // not logged in: nothing at all
    EXPECT_TRUE(pictures.Requests().empty());

    network->loggedIn = true;
    loader.LoadImages({"", pictures.Url("/a.png"), pictures.Url("/text.png"), pictures.Url("/missing.png")}, record);
    // Three calls for four urls: the empty one at index 0 gets none, and the others keep their
    // place in the list given.
    ASSERT_TRUE(Steps([&] { return calls.size() == 3; }));
    // The downloads may finish in any order.
    std::sort(calls.begin(), calls.end());
    // Index 1 is /a.png, 20 wide. Index 2 arrives but is no picture, and index 3 has no route and
    // gets a 404; both still call back, with a null sprite.
    EXPECT_EQ(calls, (std::vector<std::pair<int, int>>{{1, 20}, {2, -1}, {3, -1}}));
}

TEST_F(SocialViewsTest, TheMapShowsThePlayerAtTheMaxProgressAndFriendsAtTheirLevelsButNotAtLevelZero) {
    Friend("f1", pictures.Url("/a.png"), 4);
    Friend("f2", pictures.Url("/b.png"), 0);
    Friend("f3", "", 9);
    ASSERT_TRUE(social->SetProfileImage(AssetData(std::string("me"), AssetType::Image, pictures.Url("/me.png"))));
    auto syncs = std::make_shared<Syncs>();
    syncs->maxProgress = 12;

    auto* object = engine::SceneObject::Create("Map");
    auto* displayer = object->AddComponent<Displayer>();
    auto* view = object->AddComponent<SocialMapView>();
    view->socialStateModel = social;
    view->syncService = syncs;
    view->relationshipStateModel = friends;
    view->remoteImageService = images;
    view->routineRunner = runner;
    // Attach() writes the line checked below, so the capture has to exist before it.
    engine::LogCapture log;
    view->Attach();
    // The urls are /me.png, /a.png and /b.png; f3 has no image and adds no request.
    expectedRequests = 3;
    Settle();
    std::sort(displayer->shown.begin(), displayer->shown.end());
    // f1 appears at level 4 with the 20 wide picture and the player at level 12, the max progress,
    // with the 40 wide one. No entry has width 30, because f2 is at level 0, and none has level 9,
    // because f3 has no picture.
    EXPECT_EQ(displayer->shown, (std::vector<std::pair<int, int>>{{4, 20}, {12, 40}}));
    // The count is of all friends, including f2 and f3, which are not shown.
    EXPECT_TRUE(log.Contains(engine::LogChannel::Warning, "MapPlayerView: Getting list of friends. Friend count 3"));
}

TEST_F(SocialViewsTest, AMapWithoutADisplayerLogsAndShowsNothing) {
    // With a displayer this friend's picture would be fetched, so the empty request list below
    // shows that the view stops before any download.
    Friend("f1", pictures.Url("/a.png"), 4);
    auto* view = engine::SceneObject::Create("Map")->AddComponent<SocialMapView>();
    view->socialStateModel = social;
    view->syncService = std::make_shared<Syncs>();
    view->relationshipStateModel = friends;
    view->remoteImageService = images;
    view->routineRunner = runner;
    engine::LogCapture log;
    view->Attach();
    zintar::testing::StepUntil([] { return false; }, {.frames = 5, .dt = 0.05f, .realSeconds = 0});
    EXPECT_TRUE(log.Contains(engine::LogChannel::Error,
                             "Cannot find a behaviour implementing the map images displayer interface"));
    EXPECT_TRUE(pictures.Requests().empty());
}

// Adds the check icon and a network check to the fixture. Whether the device counts as online is
// decided by the test through OnProbeResult().
class FacebookButtonsTest : public SocialViewsTest {
protected:
    // Each call builds a new button and points `icon` at the new check object, so an earlier icon
    // is no longer reachable through the field.
    FacebookButtonLogin* Button() {
        auto* object = engine::SceneObject::Create("FB");
        object->AddComponent<engine::Button>();
        icon = engine::SceneObject::Create("Check", &object->transform());
        auto* view = object->AddComponent<FacebookButtonLogin>();
        view->FBCheckIcon = engine::Ref<engine::SceneObject>(icon);
        view->socialNetwork = network;
        view->socialStateModel = social;
        view->networkCheck = checks;
        return view;
    }
    engine::SceneObject* icon = nullptr;
    std::shared_ptr<NetworkCheck> checks = std::make_shared<NetworkCheck>();
};

TEST_F(FacebookButtonsTest, APressLogsInUnlessVerifiedAndTheCheckIconFollowsTheOutcome) {
    auto* view = Button();
    checks->OnProbeResult(false);
    view->Login();
    EXPECT_EQ(network->logins, 0);  // offline: nothing

    checks->OnProbeResult(true);
    view->Login();
    EXPECT_EQ(network->logins, 1);
    // The press alone does not show the icon; that waits for the completion, which the test
    // delivers on the next line.
    EXPECT_FALSE(icon->activeSelf());
    view->OnLoginCompleted(true);
    EXPECT_TRUE(icon->activeSelf());

    // Logged in, but the state holds another id: not verified, so the link's completion logs in again.
    network->loggedIn = true;
    network->userId = "fb-1";
    ASSERT_TRUE(social->SetFacebookId("fb-0"));
    view->OnSocialSyncCompleted();
    // One login from the first press and one from this completion; the icon shown earlier is
    // hidden again because the ids differ.
    EXPECT_EQ(network->logins, 2);
    EXPECT_FALSE(icon->activeSelf());
    // Now verified: the press only shows the icon.
    ASSERT_TRUE(social->SetFacebookId("fb-1"));
    // Started only now, so the lines found below come from the verified press and not from the
    // earlier ones.
    engine::LogCapture log;
    view->OnSocialSyncCompleted();
    EXPECT_EQ(network->logins, 2);
    EXPECT_TRUE(icon->activeSelf());
    EXPECT_TRUE(log.Contains("already logged in"));
    EXPECT_TRUE(log.Contains("socialStateModel.GetState().facebookId? fb-1"));
}

TEST_F(FacebookButtonsTest, TheAfterLoginLooksHideOrDisable) {
    auto* view = Button();
    view->ApplyAfterLoginLook();
    EXPECT_FALSE(icon->activeSelf());  // HideAfterLogin: the icon follows the check
    view->HideAfterLogin = false;
    view->DisableAfterLogin = true;
    view->ApplyAfterLoginLook();
    // The network was never logged in here: applying the look disables the button without asking
    // for the login state.
    EXPECT_FALSE(view->sceneObject().GetComponent<engine::Button>()->interactable);

    auto* object = engine::SceneObject::Create("FB2");
    object->AddComponent<engine::Button>();
    auto* main = object->AddComponent<FacebookLoginButtonView>();
    main->socialNetwork = network;
    main->socialStateModel = social;
    main->Login();
    // The first view was never pressed in this test, so the single login comes from this one,
    // which works without a network check being set.
    EXPECT_EQ(network->logins, 1);
    main->OnLogin(SocialNetwork::Facebook);
    // This view hides its whole object, not just an icon.
    EXPECT_FALSE(object->activeSelf());
}

}  // namespace
}  // namespace Zintar::testing

namespace Zintar::testing {
namespace {

// Only headers are supplied, so the sizes must come from them. In the JPEG the APP0 length of 4
// counts its own two bytes, leaving two to skip, and the frame gives the height (0x20 = 32) before
// the width (0x30 = 48).
TEST(PictureTexture, KnowsPngAndJpegSizesAndRefusesWhatIsNoPictureOrTooLarge) {
    // A JPEG: SOI, an APP0 segment to skip, then a baseline frame of 48 x 32.
    const std::string jpeg("\xFF\xD8\xFF\xE0\x00\x04\x00\x00\xFF\xC0\x00\x11\x08\x00\x20\x00\x30\x03", 18);
    struct Case {
        const char* label;
        std::string bytes;
        int width;  // -1: none
        int height;
    };
    // The cut PNG keeps 20 bytes, the 16 fixed ones and the width, and so ends before the height.
    // The last two rows pin the limit: a side equal to MaxSide is accepted, one more is refused.
    const std::vector<Case> cases{
        {"png", Png(64, 16), 64, 16},
        {"jpeg", jpeg, 48, 32},
        {"text", "hello", -1, 0},
        {"cut png", Png(64, 16).substr(0, 20), -1, 0},
        {"zero side", Png(0, 16), -1, 0},
        {"too large", Png(PictureTexture::MaxSide + 1, 2), -1, 0},
        {"largest", Png(PictureTexture::MaxSide, 1), PictureTexture::MaxSide, 1},
    };
    for (const Case& c : cases) {
        auto texture = PictureTexture::FromBytes(c.bytes, "u");
        // A refused picture gives a null texture, so the height column is not used for these rows.
        if (c.width < 0) {
            EXPECT_EQ(texture, nullptr) << c.label;
            continue;
        }
        // Has to be an ASSERT, since the following lines dereference the texture.
        ASSERT_NE(texture, nullptr) << c.label;
        EXPECT_EQ(texture->width(), c.width) << c.label;
        EXPECT_EQ(texture->height(), c.height) << c.label;
        EXPECT_EQ(texture->name(), "u");
    }
}

}  // namespace
}  // namespace Zintar::testing
