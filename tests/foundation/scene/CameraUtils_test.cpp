// Camera copies, view extents and clamping, screen captures and the full-screen shader pass.
#include <gtest/gtest.h>

#include <stdexcept>

#include "SceneTestSupport.h"
#include "foundation/scene/CameraUtils.h"
#include "foundation/scene/CaptureCamera.h"
#include "foundation/scene/ShaderProcessor.h"
#include "platform/engine/Graphics.h"
#include "platform/engine/Screen.h"

using namespace Zintar;
using engine::Camera;
using engine::SceneObject;
using engine::Vector3;

namespace {

// An orthographic camera at (0, 0, -10) on a 200x100 screen: the view is 10 x 5 units.
struct CameraTest : scenetest::SceneTest {
    // The base SetUp runs before the fixture builds its own scene. Expected values in the tests
    // follow from these numbers: orthographicSize is half the view height, so 2.5 gives 5 units,
    // and the 200:100 aspect of 2 makes the width 10. Changing either one changes the expected
    // values in nearly every test.
    void SetUp() override {
        SceneTest::SetUp();
        engine::Screen::SetResolution(200, 100);
        camera = MakeCamera("Main", {0, 0, -10});
        camera->orthographic = true;
        camera->orthographicSize = 2.5f;
    }
    static Camera* MakeCamera(const std::string& name, Vector3 position) {
        auto* o = SceneObject::Create(name);
        o->transform().SetPosition(position);
        return o->AddComponent<Camera>();
    }
    // The parameters run left, right, bottom, top, but the aggregate is filled left, right, top,
    // bottom, so the last two swap places. Each edge point carries only the one coordinate that
    // matters for its side.
    static Edges Region(float left, float right, float bottom, float top) {
        return {{left, 0, 0}, {right, 0, 0}, {0, top, 0}, {0, bottom, 0}};
    }
    Camera* camera = nullptr;
};

}  // namespace

TEST_F(CameraTest, CloneCopiesSettingsNamesTheCopyAndSilencesItsListener) {
    camera->sceneObject().AddComponent<engine::AudioListener>();
    // A child object under the camera shows that the clone takes the hierarchy with it, not just
    // the Camera component.
    SceneObject::Create("Rig", &camera->transform());
    camera->depth = 4;
    Camera* copy = CameraUtils::CloneCamera(camera);
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, camera);
    EXPECT_EQ(copy->sceneObject().name(), "Main_clone");
    EXPECT_EQ(copy->orthographicSize, 2.5f);
    EXPECT_EQ(copy->depth, 4);
    EXPECT_EQ(copy->transform().position(), (Vector3{0, 0, -10}));
    EXPECT_EQ(copy->transform().childCount(), 1);
    EXPECT_FALSE(copy->GetComponent<engine::AudioListener>()->enabled());
    EXPECT_TRUE(camera->GetComponent<engine::AudioListener>()->enabled());
    EXPECT_EQ(CameraUtils::CloneCamera(nullptr), nullptr);
}

TEST_F(CameraTest, CloneCamerasKeepsOrderAndCloneMainNeedsAMainCamera) {
    // The fixture's camera was created first, so passing it second tells argument order apart from
    // creation order.
    Camera* other = MakeCamera("Other", {});
    auto copies = CameraUtils::CloneCameras({other, camera});
    ASSERT_EQ(copies.size(), 2u);
    EXPECT_EQ(copies[0]->sceneObject().name(), "Other_clone");
    EXPECT_EQ(copies[1]->sceneObject().name(), "Main_clone");

    // A camera named Main exists, but the lookup goes by tag, so the result is null until the tag
    // is set. The earlier copies were made untagged, which leaves one tagged object to find.
    EXPECT_EQ(CameraUtils::CloneMainCamera(), nullptr);
    camera->sceneObject().SetTag("MainCamera");
    Camera* main = CameraUtils::CloneMainCamera();
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(main->sceneObject().name(), "Main_clone");
}

TEST_F(CameraTest, ViewExtentIsHalfTheViewAtTheDepth) {
    // The result is a half size, not a position: the camera sits at x = 0, y = 0 and still gets
    // (5, 2.5), half of 10 x 5.
    const Vector3 half = CameraUtils::GetViewportCenterInWorldPoint(*camera, 0);
    EXPECT_FLOAT_EQ(half.x, 5);
    EXPECT_FLOAT_EQ(half.y, 2.5f);
    // A perspective view widens with the distance: 90 degrees gives a half height equal to it.
    camera->orthographic = false;
    // Half height is distance times tan(45 degrees), which is 1. From z = -10 the plane at 0 is 10
    // away and the plane at 10 is 20 away. With camera depth -4 the distance is 4, and the aspect
    // of 2 turns half height 4 into half width 8.
    camera->fieldOfView = 90;
    EXPECT_NEAR(CameraUtils::GetViewportCenterInWorldPoint(*camera, 0).y, 10, 1e-4);
    EXPECT_NEAR(CameraUtils::GetViewportCenterInWorldPoint(*camera, 10).y, 20, 1e-4);
    // An explicit camera depth replaces the camera's own z.
    EXPECT_NEAR(CameraUtils::GetViewportCenterInWorldPoint(*camera, 0, -4).x, 8, 1e-4);
}

TEST_F(CameraTest, EdgePositionsPutTheViewEdgeOnTheRegionEdge) {
    const float z = camera->transform().position().z;
    // Each limit moves the region edge inwards by half the view: -20 + 5 = -15 and 20 - 5 = 15
    // across, 10 - 2.5 = 7.5 and -10 + 2.5 = -7.5 up and down.
    EXPECT_FLOAT_EQ(CameraUtils::GetLeftMostCameraPosInScene(*camera, {-20, 0, 0}, z), -15);
    EXPECT_FLOAT_EQ(CameraUtils::GetRightMostCameraPosInScene(*camera, {20, 0, 0}, z), 15);
    EXPECT_FLOAT_EQ(CameraUtils::GetTopMostCameraPosInScene(*camera, {0, 10, 0}, z), 7.5f);
    EXPECT_FLOAT_EQ(CameraUtils::GetBottomMostCameraPosInScene(*camera, {0, -10, 0}, z), -7.5f);
}

TEST_F(CameraTest, CenterPointIsClampedIntoTheRegion) {
    const Edges region = Region(-20, 20, -10, 10);  // camera x in [-15, 15], y in [-7.5, 7.5]
    struct Case {
        float x, y, ex, ey;
    };
    // One point inside, one beyond each side, one beyond two sides at once, and one exactly on two
    // limits, which must stay where it is.
    const Case cases[] = {{0, 0, 0, 0},    {-30, 0, -15, 0},    {30, 0, 15, 0},        {0, -9, 0, -7.5f},
                          {0, 9, 0, 7.5f}, {-16, 8, -15, 7.5f}, {15, -7.5f, 15, -7.5f}};
    for (const Case& c : cases) {
        const engine::Vector2 p = CameraUtils::GetAdjustedWorldCenterPoint(*camera, region, c.x, c.y);
        EXPECT_FLOAT_EQ(p.x, c.ex) << c.x << "," << c.y;
        EXPECT_FLOAT_EQ(p.y, c.ey) << c.x << "," << c.y;
    }
}

TEST_F(CameraTest, ARegionNarrowerThanTheViewGivesTheLowerBoundOnlyBelowIt) {
    // Width 6 < view 10: min x = -3 + 5 = 2, max x = 3 - 5 = -2; height 4 < 5: min y 0.5, max y -0.5.
    const Edges narrow = Region(-3, 3, -2, 2);
    // Here the minimum exceeds the maximum, so the order of the tests decides the result. 1 is
    // below the minimum 2 and returns 2, without a later cut to the maximum -2.
    EXPECT_EQ(CameraUtils::GetAdjustedWorldCenterPoint(*camera, narrow, 1, 0), (engine::Vector2{2, 0.5f}));
    // 2 is not below the minimum, so the upper test applies and gives -2. Replacing this with
    // std::clamp would not keep the behaviour, since clamp is undefined when the low bound exceeds
    // the high one.
    EXPECT_EQ(CameraUtils::GetAdjustedWorldCenterPoint(*camera, narrow, 2, 0.5f),
              (engine::Vector2{-2, -0.5f}));
    EXPECT_EQ(CameraUtils::GetAdjustedWorldCenterPoint(*camera, narrow, 50, 50),
              (engine::Vector2{-2, -0.5f}));
}

TEST_F(CameraTest, FixToBoundariesMovesOnlyTheAllowedAxes) {
    const Edges region = Region(-20, 20, -10, 10);
    engine::Transform& t = camera->transform();
    // Both axes start outside the region, so each call shows that the axis switched off is left
    // alone. The second call continues from the first one's result, and z stays at -10 throughout.
    t.SetPosition({30, -30, -10});
    CameraUtils::FixCameraToBoundries(*camera, t, region, true, false);
    EXPECT_EQ(t.position(), (Vector3{15, -30, -10}));
    CameraUtils::FixCameraToBoundries(*camera, t, region, false, true);
    EXPECT_EQ(t.position(), (Vector3{15, -7.5f, -10}));
    t.SetPosition({30, 30, -10});
    CameraUtils::FixCameraToBoundries(*camera, t, region, false, false);
    EXPECT_EQ(t.position(), (Vector3{30, 30, -10}));
}

TEST_F(CameraTest, ScreenCenterIsHalfTheScreenInWorldUnits) {
    const Vector3 half = CameraUtils::GetScreenCenterInWorldPoint(*camera);
    EXPECT_FLOAT_EQ(half.x, 5);
    EXPECT_FLOAT_EQ(half.y, 2.5f);
    camera->orthographic = false;
    // At 90 degrees the half height equals the distance, so 10 means the screen is measured at the
    // plane z = 0, seen from z = -10.
    camera->fieldOfView = 90;
    EXPECT_NEAR(CameraUtils::GetScreenCenterInWorldPoint(*camera).y, 10, 1e-4);
}

TEST_F(CameraTest, CaptureRendersADisabledCopyIntoAScreenSizedTexture) {
    CaptureCamera capture(camera);
    Camera* copy = capture.Camera();
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, camera);
    // The copy is disabled, yet Capture() still renders it, so a picture is taken only on request.
    // Construction alone leaves the texture without draws.
    EXPECT_FALSE(copy->enabled());
    EXPECT_EQ(copy->sceneObject().name(), "Main_clone");
    ASSERT_NE(capture.Texture(), nullptr);
    EXPECT_EQ(capture.Texture()->width(), 200);
    EXPECT_EQ(capture.Texture()->height(), 100);
    EXPECT_EQ(capture.Texture()->depth(), 24);
    EXPECT_EQ(copy->targetTexture, capture.Texture());
    EXPECT_EQ(camera->targetTexture, nullptr);
    EXPECT_TRUE(capture.Texture()->draws().empty());

    capture.Capture();
    EXPECT_EQ(copy->renderCount(), 1);
    EXPECT_EQ(camera->renderCount(), 0);
    ASSERT_EQ(capture.Texture()->draws().size(), 1u);
    EXPECT_EQ(capture.Texture()->draws()[0].camera, "Main_clone");
    EXPECT_TRUE(engine::Graphics::screen()->draws().empty());
}

TEST_F(CameraTest, CaptureNeedsACameraAndItsCopy) {
    // Without an argument the constructor falls back on the camera tagged MainCamera. None is
    // tagged yet, so it fails in the same way as an explicit null.
    EXPECT_THROW(CaptureCamera(), std::invalid_argument);
    EXPECT_THROW(CaptureCamera(nullptr), std::invalid_argument);
    camera->sceneObject().SetTag("MainCamera");
    CaptureCamera capture;
    EXPECT_EQ(capture.Camera()->sceneObject().name(), "Main_clone");
    // Destroying the copy's object behind the capture's back must surface as an error on the next
    // Capture() call.
    engine::DestroyImmediate(&capture.Camera()->sceneObject());
    EXPECT_THROW(capture.Capture(), engine::MissingReferenceError);
}

TEST_F(CameraTest, ShaderProcessorDrawsTheImageThroughItsMaterial) {
    auto* processor = camera->sceneObject().AddComponent<ShaderProcessor>();
    camera->Render();
    EXPECT_TRUE(engine::Graphics::screen()->draws().empty());  // no material: nothing drawn

    processor->material = std::make_shared<engine::Material>("Splash/Fade");
    camera->Render();
    ASSERT_EQ(engine::Graphics::screen()->draws().size(), 1u);
    const auto& draw = engine::Graphics::screen()->draws()[0];
    EXPECT_EQ(draw.material, processor->material);
    // The source is itself a render texture whose first draw came from Main: the camera renders
    // into it, and the processor then draws that image to the screen through the material.
    auto source = std::dynamic_pointer_cast<const engine::RenderTexture>(draw.source);
    ASSERT_TRUE(source);
    EXPECT_EQ(source->draws()[0].camera, "Main");

    // Into a capture's texture as well.
    CaptureCamera capture(camera);
    // The capture was built after the material was set, so the cloned camera carries a processor
    // with that material, and its output lands in the copy's target texture.
    capture.Capture();
    ASSERT_EQ(capture.Texture()->draws().size(), 1u);
    EXPECT_EQ(capture.Texture()->draws()[0].material->shaderName(), "Splash/Fade");
}
