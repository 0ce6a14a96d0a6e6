// The camera, render, input, UI rectangle, layer, curve and resource stand-ins.
#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

#include "platform/engine/AnimationCurve.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Color.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/EventSystem.h"
#include "platform/engine/Graphics.h"
#include "platform/engine/Image.h"
#include "platform/engine/Input.h"
#include "platform/engine/LayerMask.h"
#include "platform/engine/Material.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Screen.h"
#include "platform/engine/Texture.h"

using namespace engine;

namespace {

struct ScenePlatformTest : ::testing::Test {
    void SetUp() override { ResetAll(); }
    void TearDown() override { ResetAll(); }
    static void ResetAll() {
        Screen::ResetForTests();
        Graphics::ResetForTests();
        Input::ResetForTests();
        LayerMask::ResetForTests();
        Resources::ResetForTests();
    }
    static void ExpectNear(Vector3 actual, Vector3 expected) {
        EXPECT_NEAR(actual.x, expected.x, 1e-4f);
        EXPECT_NEAR(actual.y, expected.y, 1e-4f);
        EXPECT_NEAR(actual.z, expected.z, 1e-4f);
    }
    // The object stays owned by the scene, so the returned pointer is only for use while that
    // object lives.
    static Camera* MakeCamera(const std::string& name, Vector3 position) {
        auto* o = SceneObject::Create(name);
        o->transform().SetPosition(position);
        return o->AddComponent<Camera>();
    }
};

// Copies the camera's image through its material, or draws nothing without one.
class Tint final : public CopyableComponent<Tint>, public IRenderImageReceiver {
public:
    // Shared with the test, which clears it later to turn this receiver into one that draws
    // nothing.
    std::shared_ptr<Material> material;
    void OnRenderImage(const std::shared_ptr<RenderTexture>& source,
                       const std::shared_ptr<RenderTexture>& destination) override {
        if (material) Graphics::Blit(source, destination, material);
    }
};

}  // namespace

TEST_F(ScenePlatformTest, OrthographicCameraMapsViewportAndScreenPointsAroundItsPosition) {
    Screen::SetResolution(800, 400);
    Camera* camera = MakeCamera("cam", {10, 20, -10});
    camera->orthographic = true;
    camera->orthographicSize = 5;
    // 800 / 400 = 2, so a half height of 5 gives a half width of 10.
    EXPECT_FLOAT_EQ(camera->aspect(), 2.0f);
    // Viewport (0, 0) is the lower left corner: 10 - 10 = 0 and 20 - 5 = 15. The third value is
    // the distance ahead of the camera, so z is -10 + 10 = 0.
    ExpectNear(camera->ViewportToWorldPoint({0, 0, 10}), {0, 15, 0});
    ExpectNear(camera->ViewportToWorldPoint({1, 1, 10}), {20, 25, 0});
    // The middle pixel maps to the camera's own x and y, and a distance of 3 gives z = -10 + 3 =
    // -7.
    ExpectNear(camera->ScreenToWorldPoint({400, 200, 3}), {10, 20, -7});
    // Pixel row 0 is the bottom edge, so the far right pixel gives x = 20 and y = 15.
    ExpectNear(camera->ScreenToWorldPoint({800, 0, 0}), {20, 15, -10});
}

TEST_F(ScenePlatformTest, PerspectiveCameraViewWidensWithDistance) {
    // A square screen makes the half width equal to the half height, which keeps the expected
    // numbers easy to follow.
    Screen::SetResolution(100, 100);
    Camera* camera = MakeCamera("cam", {0, 0, 0});
    camera->fieldOfView = 90;  // half height equals the distance
    // Half of 90 degrees has a tangent of 1, so at distance 4 the upper right corner lies 4 to the
    // right and 4 up.
    ExpectNear(camera->ViewportToWorldPoint({1, 1, 4}), {4, 4, 4});
    ExpectNear(camera->ViewportToWorldPoint({0, 0.5f, 2}), {-2, 0, 2});
    // A camera turned about y looks along its own forward axis.
    camera->transform().SetEulerAngles({0, 90, 0});
    // The middle of the view at distance 3 now lies on the world's x axis.
    ExpectNear(camera->ViewportToWorldPoint({0.5f, 0.5f, 3}), {3, 0, 0});
}

TEST_F(ScenePlatformTest, TargetTextureSetsThePixelSize) {
    Camera* camera = MakeCamera("cam", {});
    camera->orthographic = true;
    // While a target is set, the pixel size and aspect come from it and not from Screen.
    camera->targetTexture = std::make_shared<RenderTexture>(200, 100, 24);
    EXPECT_EQ(camera->pixelWidth(), 200);
    EXPECT_EQ(camera->pixelHeight(), 100);
    // The last pixel is the upper right corner. The aspect is 200 / 100 = 2, so the default half
    // height of 5 gives a half width of 10.
    ExpectNear(camera->ScreenToWorldPoint({200, 100, 1}), {10, 5, 1});
}

TEST_F(ScenePlatformTest, MainCameraIsTheFirstEnabledTaggedOneOnAnActiveObject) {
    EXPECT_EQ(Camera::main(), nullptr);
    Camera* untagged = MakeCamera("plain", {});
    Camera* hidden = MakeCamera("hidden", {});
    // Tagged and created before the expected camera, but inactive, so picking simply the first
    // tagged one would fail.
    hidden->sceneObject().SetTag("MainCamera");
    hidden->sceneObject().SetActive(false);
    Camera* disabled = MakeCamera("disabled", {});
    disabled->sceneObject().SetTag("MainCamera");
    // The second decoy sits on an active object and fails only because the component is disabled.
    disabled->SetEnabled(false);
    Camera* main = MakeCamera("main", {});
    main->sceneObject().SetTag("MainCamera");
    (void)untagged;
    EXPECT_EQ(Camera::main(), main);
}

TEST_F(ScenePlatformTest, CopiesCarryEverySettingButNoRenderHistory) {
    Camera* camera = MakeCamera("cam", {});
    camera->orthographic = true;
    camera->orthographicSize = 7;
    camera->fieldOfView = 30;
    camera->nearClipPlane = 1;
    camera->farClipPlane = 50;
    camera->depth = 3;
    camera->cullingMask = 0x10;
    camera->backgroundColor = Color::red();
    camera->targetTexture = std::make_shared<RenderTexture>(4, 4, 0);
    // Gives the original a render count of 1, so the copy's 0 shows that history is left out and
    // not just zero on both.
    camera->Render();

    // The expectations below list the settings one by one. A setting added to the camera needs its
    // own line here, or a copy that drops it goes unnoticed.
    Camera* copy = Instantiate(*camera);
    EXPECT_EQ(copy->renderCount(), 0);
    EXPECT_TRUE(copy->orthographic);
    EXPECT_EQ(copy->orthographicSize, 7);
    EXPECT_EQ(copy->fieldOfView, 30);
    EXPECT_EQ(copy->nearClipPlane, 1);
    EXPECT_EQ(copy->farClipPlane, 50);
    EXPECT_EQ(copy->depth, 3);
    EXPECT_EQ(copy->cullingMask, 0x10);
    EXPECT_EQ(copy->backgroundColor, Color::red());
    // The copy points at the same texture; the image itself is not duplicated.
    EXPECT_EQ(copy->targetTexture, camera->targetTexture);

    Camera* other = MakeCamera("other", {});
    // Copies onto an existing camera, which must bring the same settings across as cloning the
    // component does.
    other->CopyFrom(*camera);
    EXPECT_EQ(other->orthographicSize, 7);
    EXPECT_EQ(other->targetTexture, camera->targetTexture);
}

TEST_F(ScenePlatformTest, RenderRecordsTheImageOnTheTargetOrTheScreen) {
    Camera* camera = MakeCamera("cam", {});
    camera->Render();
    ASSERT_EQ(Graphics::screen()->draws().size(), 1u);
    EXPECT_EQ(Graphics::screen()->draws()[0].camera, "cam");

    auto target = std::make_shared<RenderTexture>(8, 8, 24);
    // Redirects the second render. The screen must keep its single draw, while renderCount goes on
    // counting both.
    camera->targetTexture = target;
    camera->Render();
    EXPECT_EQ(camera->renderCount(), 2);
    ASSERT_EQ(target->draws().size(), 1u);
    EXPECT_EQ(target->draws()[0].camera, "cam");
    EXPECT_EQ(Graphics::screen()->draws().size(), 1u);
}

TEST_F(ScenePlatformTest, RenderPassesTheImageThroughReceiversInOrder) {
    Camera* camera = MakeCamera("cam", {});
    auto target = std::make_shared<RenderTexture>(8, 8, 24);
    camera->targetTexture = target;
    // Receivers run in the order in which their components were added, so the order of these two
    // lines matters to the expectations below.
    auto* first = camera->sceneObject().AddComponent<Tint>();
    auto* second = camera->sceneObject().AddComponent<Tint>();
    first->material = std::make_shared<Material>("first");
    second->material = std::make_shared<Material>("second");
    camera->Render();

    // Only the last receiver draws to the target; the earlier result goes through an intermediate
    // texture.
    ASSERT_EQ(target->draws().size(), 1u);
    const auto& last = target->draws()[0];
    EXPECT_EQ(last.material, second->material);
    // Follows the chain backwards from the target: each draw remembers its source, and the cast is
    // needed to read that source's own draws.
    auto middle = std::dynamic_pointer_cast<const RenderTexture>(last.source);
    ASSERT_TRUE(middle);
    ASSERT_EQ(middle->draws().size(), 1u);
    EXPECT_EQ(middle->draws()[0].material, first->material);
    auto image = std::dynamic_pointer_cast<const RenderTexture>(middle->draws()[0].source);
    ASSERT_TRUE(image);
    // At the start of the chain is the camera's own image, the input of the first receiver.
    EXPECT_EQ(image->draws()[0].camera, "cam");

    // A disabled receiver is skipped; one that draws nothing leaves the target untouched.
    second->SetEnabled(false);
    first->material = nullptr;
    camera->Render();
    // The single draw is left over from the first render. With no material the remaining receiver
    // copies nothing, and the camera does not fill in for it.
    EXPECT_EQ(target->draws().size(), 1u);
}

TEST_F(ScenePlatformTest, TexturesCheckTheirSizeAndPixels) {
    EXPECT_THROW(Texture2D(0, 4), std::invalid_argument);
    EXPECT_THROW(RenderTexture(4, -1, 0), std::invalid_argument);
    Texture2D texture(2, 3);
    // Valid coordinates run from 0 to size - 1, so in a 2 by 3 texture this is the last pixel.
    texture.SetPixel(1, 2, Color::green());
    EXPECT_EQ(texture.GetPixel(1, 2), Color::green());
    EXPECT_EQ(texture.GetPixel(0, 0), Color::clear());
    // Written pixels can be read back at once but stay pending until Apply.
    EXPECT_TRUE(texture.hasPendingChanges());
    texture.Apply();
    EXPECT_FALSE(texture.hasPendingChanges());
    // An x of 2 is the first one past a width of 2.
    EXPECT_THROW(texture.SetPixel(2, 0, Color::red()), std::out_of_range);
    EXPECT_THROW((void)texture.GetPixel(0, -1), std::out_of_range);
    // A missing source is refused, since there would be nothing to copy.
    EXPECT_THROW(Graphics::Blit(nullptr, nullptr), std::invalid_argument);
}

TEST_F(ScenePlatformTest, MaterialParametersByName) {
    Material material("Fullscreen/Fade");
    EXPECT_EQ(material.GetFloat("_Progress"), 0);
    // Reading an unset value gives 0 and must not create the property as a side effect.
    EXPECT_FALSE(material.HasProperty("_Progress"));
    material.SetFloat("_Progress", 0.25f);
    auto texture = std::make_shared<Texture2D>(1, 1);
    material.SetTexture("_MainTex", texture);
    EXPECT_EQ(material.GetFloat("_Progress"), 0.25f);
    EXPECT_EQ(material.GetTexture("_MainTex"), texture);
    EXPECT_EQ(material.GetTexture("_Other"), nullptr);
    EXPECT_TRUE(material.HasProperty("_MainTex"));
}

TEST_F(ScenePlatformTest, ColourChannelsConvertBetweenFloatsAndBytes) {
    // Channels are clamped to 0..1, multiplied by 255 and cut off, not rounded: 0.5 gives 127.5
    // and so 127, and 0.999 gives 254.745 and so 254.
    EXPECT_EQ(Color32(Color(1.5f, 0.5f, 0.999f, -1)), Color32(255, 127, 254, 0));
    // NaN fails every comparison, so it needs a defined outcome of its own: it becomes 0.
    EXPECT_EQ(Color32(Color(NAN, 1, 0, 1)), Color32(0, 255, 0, 255));
    const Color c(Color32(255, 0, 51, 128));
    EXPECT_FLOAT_EQ(c.r, 1);
    // Bytes are divided by 255, so 51 becomes exactly one fifth.
    EXPECT_FLOAT_EQ(c.b, 0.2f);
    EXPECT_FLOAT_EQ(c.a, 128 / 255.0f);
}

TEST_F(ScenePlatformTest, ImageFillIsClamped) {
    auto* image = SceneObject::Create("bar")->AddComponent<Image>();
    EXPECT_EQ(image->fillAmount(), 1);
    image->SetFillAmount(-0.2f);
    EXPECT_EQ(image->fillAmount(), 0);
    image->SetFillAmount(3);
    EXPECT_EQ(image->fillAmount(), 1);
    image->SetFillAmount(NAN);
    // NaN counts as empty, so it is not stored and passed on to later calculations.
    EXPECT_EQ(image->fillAmount(), 0);
    image->SetFillAmount(0.4f);
    EXPECT_FLOAT_EQ(image->fillAmount(), 0.4f);
}

TEST_F(ScenePlatformTest, RectFollowsParentAnchorsAndOffsets) {
    auto* panelObject = SceneObject::Create("panel");
    auto* panel = panelObject->AddComponent<RectTransform>();
    panel->SetSizeDelta({400, 200});
    // The rectangle is measured from the pivot, which is the centre by default, so it starts at
    // minus half the size.
    EXPECT_EQ(panel->rect(), (Rect{-200, -100, 400, 200}));

    auto* barObject = SceneObject::Create("bar", &panelObject->transform());
    auto* bar = barObject->AddComponent<RectTransform>();
    // Stretched across the lower half of the panel, 10 units in from each side.
    bar->SetAnchorMin({0, 0});
    // Anchors are fractions of the parent, so this spans its full width and half its height: 400
    // by 100 units.
    bar->SetAnchorMax({1, 0.5f});
    bar->SetOffsetMin({10, 10});
    bar->SetOffsetMax({-10, -10});
    // The offsets take 10 from each side of the 400 by 100 anchor area: 400 - 20 = 380 and 100 -
    // 20 = 80.
    EXPECT_EQ(bar->rect().size(), (Vector2{380, 80}));
    EXPECT_EQ(bar->offsetMin(), (Vector2{10, 10}));
    EXPECT_EQ(bar->offsetMax(), (Vector2{-10, -10}));
    // The pivot (centre) sits in the middle of the lower half: x 0, y -50 in the panel.
    EXPECT_FLOAT_EQ(barObject->transform().localPosition().x, 0);
    EXPECT_FLOAT_EQ(barObject->transform().localPosition().y, -50);

    // Moving the transform moves the rectangle; the size stays.
    barObject->transform().SetLocalPosition({5, -50, 0});
    // The pivot moved 5 to the right, so the left offset grows from 10 to 15. The y value is
    // unchanged.
    EXPECT_EQ(bar->offsetMin(), (Vector2{15, 10}));
    EXPECT_EQ(bar->rect().size(), (Vector2{380, 80}));

    // A wider parent widens the stretched child.
    panel->SetSizeDelta({500, 200});
    // After the move the side offsets are 15 and -5, which together still take 20 from the
    // parent's width: 500 - 20 = 480.
    EXPECT_EQ(bar->rect().width, 480);
}

TEST_F(ScenePlatformTest, PivotChangeKeepsTheAnchoredPosition) {
    auto* rect = SceneObject::Create("r")->AddComponent<RectTransform>();
    rect->SetAnchoredPosition({30, 40});
    // The pivot goes from the centre to the lower left corner. The anchored position stays, so the
    // rectangle itself moves: its corner was at 30 - 50 = -20 and 40 - 50 = -10, and is now at
    // (30, 40).
    rect->SetPivot({0, 0});
    EXPECT_EQ(rect->anchoredPosition(), (Vector2{30, 40}));
    EXPECT_EQ(rect->offsetMin(), (Vector2{30, 40}));
    // With the pivot in the corner the rectangle starts at zero; 100 by 100 is the size it has
    // when none is set.
    EXPECT_EQ(rect->rect(), (Rect{0, 0, 100, 100}));
}

TEST_F(ScenePlatformTest, TouchesLastOneFrameThenTurnStationaryOrVanish) {
    // One touch begins and the other ends, so that the next frame shows both outcomes: a held
    // finger stays and a lifted one disappears.
    Input::SetTouches({{1, {10, 20}, {}, TouchPhase::Began}, {2, {5, 5}, {1, 1}, TouchPhase::Ended}});
    Engine::Instance().Tick(0.1f);
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Ended);

    // No new touches are supplied, so the engine ages the old ones itself.
    Engine::Instance().Tick(0.1f);
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
    // The finger keeps its last position while it is stationary.
    EXPECT_EQ(Input::GetTouch(0).position, (Vector2{10, 20}));
    EXPECT_THROW((void)Input::GetTouch(1), std::out_of_range);
}

namespace {
// Notes each frame what the mouse button 0 reads.
class MouseProbe final : public Component {
public:
    std::vector<std::string> seen;
    // Reads the button inside a frame, because the down and up answers hold only for the frame of
    // the change.
    void OnUpdate() override {
        std::string s = Input::GetMouseButton(0) ? "held" : "free";
        if (Input::GetMouseButtonDown(0)) s += "+down";
        if (Input::GetMouseButtonUp(0)) s += "+up";
        seen.push_back(s);
    }
};
}  // namespace

TEST_F(ScenePlatformTest, MouseButtonDownAndUpReadOnlyInTheFrameOfTheChange) {
    auto* probe = SceneObject::Create("probe")->AddComponent<MouseProbe>();
    Engine::Instance().Tick(0.1f);  // starts the probe
    // Drops the entry from the starting frame, so the list holds exactly the four frames that
    // follow.
    probe->seen.clear();
    // Set between frames, so the change is first seen by the next tick. The second tick, without a
    // new change, has to read plain "held".
    Input::SetMouseButton(0, true);
    Engine::Instance().Tick(0.1f);
    Engine::Instance().Tick(0.1f);
    Input::SetMouseButton(0, false);
    Engine::Instance().Tick(0.1f);
    Engine::Instance().Tick(0.1f);
    EXPECT_EQ(probe->seen, (std::vector<std::string>{"held+down", "held", "free+up", "free"}));
    Input::SetMousePosition({3, 4, 0});
    EXPECT_EQ(Input::mousePosition(), (Vector3{3, 4, 0}));
    // The number is checked, so a wrong button fails loudly instead of being ignored.
    EXPECT_THROW(Input::SetMouseButton(3, true), std::out_of_range);
}

TEST_F(ScenePlatformTest, EventSystemAnswersPerPointer) {
    EXPECT_EQ(EventSystem::current(), nullptr);
    auto* events = SceneObject::Create("events")->AddComponent<EventSystem>();
    // The system is available as soon as the component is added, without a tick.
    EXPECT_EQ(EventSystem::current(), events);
    EXPECT_FALSE(events->IsPointerOverGameObject());
    events->SetPointerOverGameObject(3, true);
    EXPECT_TRUE(events->IsPointerOverGameObject(3));
    // Pointer 3 is over an object, but the call without an argument asks about the default
    // pointer, which has its own answer.
    EXPECT_FALSE(events->IsPointerOverGameObject());
    events->SetPointerOverGameObject(EventSystem::DefaultPointer, true);
    EXPECT_TRUE(events->IsPointerOverGameObject());
    events->SetPointerOverGameObject(3, false);
    EXPECT_FALSE(events->IsPointerOverGameObject(3));
    // Disabling the component is enough to leave no current system; the object need not be
    // destroyed.
    events->SetEnabled(false);
    EXPECT_EQ(EventSystem::current(), nullptr);
}

TEST_F(ScenePlatformTest, LayersByNameAndMasks) {
    EXPECT_EQ(LayerMask::NameToLayer("UI"), 5);
    EXPECT_EQ(LayerMask::NameToLayer("Nope"), -1);
    EXPECT_EQ(LayerMask::NameToLayer(""), -1);
    EXPECT_EQ(LayerMask::LayerToName(3), "");
    // Reading the name of a layer out of range gives an empty name, while setting one there
    // throws.
    EXPECT_EQ(LayerMask::LayerToName(40), "");
    LayerMask::SetLayerName(8, "Patrons");
    // Default is layer 0 and Patrons is layer 8, so the mask is 0x1 + 0x100 = 0x101. The unknown
    // name adds no bit.
    EXPECT_EQ(LayerMask::GetMask({"Default", "Patrons", "Nope"}), 0x101);
    // The name already belongs to layer 8. A second owner would make the lookup by name ambiguous.
    EXPECT_THROW(LayerMask::SetLayerName(9, "Patrons"), std::invalid_argument);
    // Layers run from 0 to 31, one for each bit of a 32-bit mask.
    EXPECT_THROW(LayerMask::SetLayerName(32, "X"), std::out_of_range);
    LayerMask mask{LayerMask::GetMask({"UI"})};
    EXPECT_TRUE(mask.Contains(5));
    EXPECT_FALSE(mask.Contains(0));
    // The index must be checked before shifting, because shifting by a negative amount is
    // undefined in C++.
    EXPECT_FALSE(mask.Contains(-1));
    LayerMask::ResetForTests();
    EXPECT_EQ(LayerMask::NameToLayer("Patrons"), -1);
}

TEST_F(ScenePlatformTest, CurvesInterpolateBetweenKeysAndHoldOutside) {
    EXPECT_EQ(AnimationCurve().Evaluate(1), 0);
    const auto line = AnimationCurve::Linear(0, 0, 2, 4);
    // The line rises by 4 over a time of 2, so its slope is 2 and time 0.5 gives 1.
    EXPECT_FLOAT_EQ(line.Evaluate(0.5f), 1);
    EXPECT_FLOAT_EQ(line.Evaluate(1.5f), 3);
    // Outside the keys the nearest end value is held; the slope is not continued.
    EXPECT_FLOAT_EQ(line.Evaluate(-1), 0);
    EXPECT_FLOAT_EQ(line.Evaluate(5), 4);
    const auto ease = AnimationCurve::EaseInOut(0, 0, 1, 1);
    EXPECT_FLOAT_EQ(ease.Evaluate(0.5f), 0.5f);
    // With s = 0.25 this is 0.1875 - 0.03125 = 0.15625, below the 0.25 of a straight line.
    EXPECT_FLOAT_EQ(ease.Evaluate(0.25f), 0.15625f);  // 3s^2 - 2s^3
    AnimationCurve unordered({{1, 10}, {0, 0}});
    // Keys are sorted by time on construction, so callers may pass them in any order.
    EXPECT_EQ(unordered.keys().front().time, 0);
}

namespace {
class CreationCounter final : public CopyableComponent<CreationCounter> {
public:
    // Shared by every instance, copies included, so a test has to set it back to 0 before it
    // counts.
    static inline int created = 0;
    void OnCreate() override { ++created; }
};
}  // namespace

TEST_F(ScenePlatformTest, TemplatesAreBuiltOnceAndStayDormant) {
    int builds = 0;
    CreationCounter::created = 0;
    Resources::AddTemplate("Popups/Shop", "Shop", [&](SceneObject& root) {
        ++builds;
        root.AddComponent<CreationCounter>();
        SceneObject::Create("Content", &root.transform());
    });
    EXPECT_TRUE(Resources::Contains("Popups/Shop"));
    SceneObject* shop = Resources::LoadTemplate("Popups/Shop");
    ASSERT_NE(shop, nullptr);
    EXPECT_EQ(Resources::Load<SceneObject>("Popups/Shop"), shop);
    // Asking for a component type returns the one on the template's root, and null when there is
    // none, as with Camera below.
    EXPECT_EQ(Resources::Load<CreationCounter>("Popups/Shop"), shop->GetComponent<CreationCounter>());
    EXPECT_EQ(Resources::Load<Camera>("Popups/Shop"), nullptr);
    // Several loads have been made by now, and all of them used the one object built for this
    // path.
    EXPECT_EQ(builds, 1);
    EXPECT_EQ(shop->name(), "Shop");
    // The template's own flag stays on while the hierarchy counts as inactive, so a copy made
    // outside that hierarchy is active without further steps.
    EXPECT_TRUE(shop->activeSelf());
    EXPECT_FALSE(shop->activeInHierarchy());
    EXPECT_TRUE(shop->isPersistent());
    // OnCreate is held back while the template is dormant, so building one triggers no game logic.
    EXPECT_EQ(CreationCounter::created, 0);

    // A copy of the dormant template is an active root whose creation runs at once.
    SceneObject* copy = Instantiate(*shop);
    EXPECT_EQ(copy->transform().parent(), nullptr);
    EXPECT_TRUE(copy->activeInHierarchy());
    // Counts only the copy's creation; the template itself still has not had its own.
    EXPECT_EQ(CreationCounter::created, 1);
    EXPECT_EQ(Resources::LoadTemplate("Missing"), nullptr);
}

TEST_F(ScenePlatformTest, AFailingTemplateBuilderIsLoggedAndLeavesNothing) {
    LogCapture log;
    Resources::AddTemplate("Broken", "Broken", [](SceneObject&) { throw std::runtime_error("no art"); });
    // The builder's exception does not reach the caller, who gets null as for an unknown path; the
    // log tells the two apart.
    EXPECT_EQ(Resources::LoadTemplate("Broken"), nullptr);
    EXPECT_TRUE(log.Contains(LogChannel::Error, "no art"));
    EXPECT_EQ(SceneObject::Find("Broken"), nullptr);
    EXPECT_THROW(Resources::AddTemplate("", "x", [](SceneObject&) {}), std::invalid_argument);
    // A missing builder is refused at registration, not later when the template is first needed.
    EXPECT_THROW(Resources::AddTemplate("x", "x", nullptr), std::invalid_argument);
}

TEST_F(ScenePlatformTest, ReplacingATemplateDestroysTheOldOne) {
    Resources::AddTemplate("T", "First", [](SceneObject&) {});
    // Held as a Ref because the object is destroyed below. A raw pointer would dangle, while the
    // Ref reads as null.
    Ref<SceneObject> first = Resources::LoadTemplate("T");
    Resources::AddTemplate("T", "Second", [](SceneObject&) {});
    // The old template is gone as soon as the path is registered again, with no tick in between.
    EXPECT_FALSE(first);
    EXPECT_EQ(Resources::LoadTemplate("T")->name(), "Second");
}

TEST_F(ScenePlatformTest, ScreenSizeMustBePositive) {
    EXPECT_EQ(Screen::width(), Screen::DefaultWidth);
    // A zero height would make the aspect ratio a division by zero, so sizes below 1 are refused.
    EXPECT_THROW(Screen::SetResolution(0, 10), std::invalid_argument);
    Screen::SetResolution(640, 480);
    EXPECT_EQ(Screen::height(), 480);
}

TEST_F(ScenePlatformTest, VectorsHaveTheEngineText) {
    EXPECT_EQ(ToString(Vector3{1, -2.5f, 0}), "(1.00, -2.50, 0.00)");
    // 0.125 is exact in binary and lies halfway between 0.12 and 0.13; the expected text takes the
    // even digit.
    EXPECT_EQ(ToString(Vector2{0.125f, 3}), "(0.12, 3.00)");
}
