// Scene-object and component lookups, printing, clip overrides, angles, colours, platform queries, curves.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <stdexcept>

#include "SceneTestSupport.h"
#include "foundation/scene/ClipOverrideExtensions.h"
#include "foundation/scene/ColorUtils.h"
#include "foundation/scene/ComponentExtensions.h"
#include "foundation/scene/ComponentUtils.h"
#include "foundation/scene/EngineCurve.h"
#include "foundation/scene/GeomUtils.h"
#include "foundation/scene/ObjectPool.h"
#include "foundation/scene/RuntimePlatformExtensions.h"
#include "foundation/scene/SceneObjectExtensions.h"
#include "foundation/scene/SkeletonUtils.h"
#include "platform/engine/TextFormat.h"

using namespace Zintar;
using engine::SceneObject;

namespace {

using SceneObjectUtilsTest = scenetest::SceneTest;

// This type does not derive from a component class, so the lookups have to accept a type that is
// not itself a component.
class IReceiver {
public:
    virtual ~IReceiver() = default;
};
class Plain : public engine::CopyableComponent<Plain> {};
class Receiver : public engine::CopyableComponent<Receiver>, public IReceiver {};
// Deriving from Receiver makes this class match three requests: its own type, Receiver and
// IReceiver. The lookup order test depends on that.
class SpecialReceiver : public engine::CopyableComponent<SpecialReceiver, Receiver> {};

}  // namespace

TEST_F(SceneObjectUtilsTest, MoveToLayerCoversTheWholeSubtree) {
    auto* root = SceneObject::Create("root");
    auto* child = SceneObject::Create("child", &root->transform());
    auto* grandchild = SceneObject::Create("grandchild", &child->transform());
    auto* outside = SceneObject::Create("outside");
    SceneObjectExtensions::MoveToLayer(*root, 5);
    EXPECT_EQ(root->layer(), 5);
    EXPECT_EQ(child->layer(), 5);
    EXPECT_EQ(grandchild->layer(), 5);
    EXPECT_EQ(outside->layer(), 0);
}

TEST_F(SceneObjectUtilsTest, PersistenceReturnsWhatItMarked) {
    auto* root = SceneObject::Create("root");
    auto* child = SceneObject::Create("child", &root->transform());
    // Marking a child marks the root of its tree, while the call returns the object it was given
    // and not that root. The component form below likewise returns the component and marks the
    // object that holds it.
    EXPECT_EQ(&SceneObjectExtensions::DontDestroyOnLoad(*child), child);
    EXPECT_TRUE(root->isPersistent());
    auto* other = SceneObject::Create("other")->AddComponent<Plain>();
    EXPECT_EQ(&ComponentExtensions::DontDestroyOnLoad(*other), other);
    EXPECT_TRUE(other->sceneObject().isPersistent());
}

TEST_F(SceneObjectUtilsTest, AddMissingComponentAddsOnlyWhenAbsent) {
    auto* o = SceneObject::Create("o");
    Plain* first = SceneObjectExtensions::AddMissingComponent<Plain>(*o);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(SceneObjectExtensions::AddMissingComponent<Plain>(*o), first);
    EXPECT_EQ(o->GetComponents<Plain>().size(), 1u);
}

TEST_F(SceneObjectUtilsTest, ComponentOrInterfaceFindsTheFirstMatchInOrder) {
    auto* o = SceneObject::Create("o");
    EXPECT_EQ(SceneObjectExtensions::GetComponentOrInterface<IReceiver>(*o), nullptr);
    o->AddComponent<Plain>();
    auto* special = o->AddComponent<SpecialReceiver>();
    auto* receiver = o->AddComponent<Receiver>();
    // Components are checked in the order they were added, and a derived class counts as a match.
    // The request for Receiver therefore also returns the earlier SpecialReceiver, although a
    // component of exactly that type follows it.
    EXPECT_EQ(SceneObjectExtensions::GetComponentOrInterface<IReceiver>(*o), special);
    EXPECT_EQ(SceneObjectExtensions::GetComponentOrInterface<Receiver>(*o), special);
    EXPECT_EQ(SceneObjectExtensions::GetComponentOrInterface<SpecialReceiver>(*o), special);
    (void)receiver;
}

TEST_F(SceneObjectUtilsTest, ImmediateChildrenOnlyOneLevelDown) {
    auto* o = SceneObject::Create("o");
    auto* c0 = SceneObject::Create("c0", &o->transform());
    SceneObject::Create("c1", &o->transform());
    auto* c2 = SceneObject::Create("c2", &o->transform());
    auto* deep = SceneObject::Create("deep", &c0->transform());
    deep->AddComponent<Plain>();
    // The only Plain at this point sits on a grandchild, so a search one level down must find
    // nothing.
    EXPECT_EQ(SceneObjectExtensions::GetComponentInImmediateChildren<Plain>(*o), nullptr);
    // The component on c2 is added before the one on c0, yet the result lists p0 first: order
    // follows the children and not the time of adding. The second Plain on c2 is left out because
    // each child contributes only its first match.
    auto* p2 = c2->AddComponent<Plain>();
    c2->AddComponent<Plain>();
    auto* p0 = c0->AddComponent<Plain>();
    EXPECT_EQ(SceneObjectExtensions::GetComponentsInImmediateChildren<Plain>(*o),
              (std::vector<Plain*>{p0, p2}));
    EXPECT_EQ(SceneObjectExtensions::GetComponentInImmediateChildren<Plain>(*o), p0);
}

TEST_F(SceneObjectUtilsTest, ComponentsInSubtreeFromAComponent) {
    auto* o = SceneObject::Create("o");
    auto* host = o->AddComponent<Plain>();
    auto* child = SceneObject::Create("c", &o->transform())->AddComponent<Receiver>();
    auto found = ComponentExtensions::GetComponentsInSubtree<IReceiver>(*host).ToVector();
    ASSERT_EQ(found.size(), 1u);
    // IReceiver is a second base of Receiver, so its address inside the object can differ from
    // that of the component. The cast makes both sides pointers to the same base.
    EXPECT_EQ(found[0], static_cast<IReceiver*>(child));
}

TEST_F(SceneObjectUtilsTest, CreateComponentObjectNamesAndMarksTheObject) {
    // An empty name falls back to the name of the component's class, here ObjectPool, and the
    // first argument decides whether the new object is marked persistent.
    auto* pool = ComponentUtils::CreateComponentObject<ObjectPool>(true, "");
    EXPECT_EQ(pool->sceneObject().name(), "ObjectPool");
    EXPECT_TRUE(pool->sceneObject().isPersistent());
    auto* plain = ComponentUtils::CreateComponentObject<Plain>(false, "Named");
    EXPECT_EQ(plain->sceneObject().name(), "Named");
    EXPECT_FALSE(plain->sceneObject().isPersistent());
    EXPECT_EQ(ComponentUtils::CreateComponentObject<Plain>(false, "")->sceneObject().name(), "Plain");
}

TEST_F(SceneObjectUtilsTest, SkeletonListsEveryLiveNodeIndented) {
    auto* p = SceneObject::Create("P");
    auto* x = SceneObject::Create("x", &p->transform());
    SceneObject::Create("x", &p->transform());
    SceneObject::Create("leaf", &x->transform());
    // A line is made of the prefix, one tab per level, a space and the name. Both siblings called
    // x appear, so equal names are not merged.
    EXPECT_EQ(SkeletonUtils::PrintSkeleton(p->transform()), " P\n\t x\n\t\t leaf\n\t x\n");
    // The prefix is repeated on each line, and depth counts from the node that was passed in, so x
    // has no tab although it is a child in the scene.
    EXPECT_EQ(SkeletonUtils::PrintSkeleton(">", x->transform()), "> x\n>\t leaf\n");
}

TEST_F(SceneObjectUtilsTest, ClipOverridesDumpAndActivePairs) {
    auto walk = std::make_shared<engine::AnimationClip>("Walk");
    auto run = std::make_shared<engine::AnimationClip>("Run");
    auto idle = std::make_shared<engine::AnimationClip>("Idle");
    // A pair is active when it has a replacement that differs from the original. Walk to Run and
    // null to Walk qualify; Idle has no replacement and Run maps to itself, so both drop out. The
    // dump still lists all four.
    const engine::AnimationClipOverrides table{{walk, run}, {idle, nullptr}, {nullptr, walk}, {run, run}};
    EXPECT_EQ(ClipOverrideExtensions::GetDump(table),
              "Walk => Run\nIdle => null\nnull => Walk\nRun => Run\n");
    auto active = ClipOverrideExtensions::GetActivePairs(table).ToVector();
    ASSERT_EQ(active.size(), 2u);
    EXPECT_EQ(active[0].first, walk);
    EXPECT_EQ(active[1].first, nullptr);
    EXPECT_EQ(active[1].second, walk);
    EXPECT_EQ(ClipOverrideExtensions::GetDump({}), "");
}

TEST(GeomUtilsTest, ClampDegreesByWholeTurns) {
    // Both ends of the range are kept: 360 stays 360 and 720 becomes 360 rather than 0, while 361
    // becomes 1. The sign is preserved, so -725 gives -5. For 1e9 the remainder is 280.
    const std::pair<float, float> cases[] = {{725, 5},   {360, 360}, {-360, -360},
                                             {-725, -5}, {720, 360}, {-720, -360},
                                             {10, 10},   {361, 1},   {1e9f, std::fmod(1e9f, 360.0f)}};
    for (auto [angle, expected] : cases) EXPECT_FLOAT_EQ(GeomUtils::ClampDegrees(angle), expected) << angle;
    // Far beyond the range where subtracting 360 changes a float, the result still lies in range.
    const float far = GeomUtils::ClampDegrees(3e20f);
    // A positive angle never becomes 0, because an exact multiple of 360 gives 360; negative
    // angles mirror this with -360.
    EXPECT_GT(far, 0);
    EXPECT_LE(far, 360);
    const float farNegative = GeomUtils::ClampDegrees(-3e20f);
    EXPECT_GE(farNegative, -360);
    EXPECT_LT(farNegative, 0);
    // Infinity and NaN have no remainder by 360, so they are rejected instead of being passed on
    // as NaN.
    EXPECT_THROW(GeomUtils::ClampDegrees(std::numeric_limits<float>::infinity()), std::invalid_argument);
    EXPECT_THROW(GeomUtils::ClampDegrees(std::nanf("")), std::invalid_argument);
}

TEST(ColorUtilsTest, HexTextOfColours) {
    EXPECT_EQ(ColorUtils::ColorToHex({255, 0, 128, 64}, false), "FF0080");
    EXPECT_EQ(ColorUtils::ColorToHex({255, 0, 128, 64}, true), "FF008040");
    EXPECT_EQ(ColorUtils::ColorToHex({1, 2, 3, 4}, true), "01020304");
    // Channels are clamped to 0 and 1, multiplied by 255 and cut off, not rounded: 1.5 gives FF,
    // 0.999 gives 254.7 and so FE, and 0.5 gives 127.5 and so 7F. Rounding would produce FF and 80
    // for the last two.
    EXPECT_EQ(ColorExtensions::ToHex({1.5f, 0.999f, 0.5f, 0}, true), "FFFE7F00");
    EXPECT_EQ(ColorExtensions::ToHex({-1, 0, 1, 1}, false), "0000FF");
}

TEST(ColorUtilsTest, HexToColourReadsPairsInEitherCase) {
    // Six digits carry no alpha, and the colour is then fully opaque.
    EXPECT_EQ(ColorUtils::HexToColor("00FF00"), engine::Color(0, 1, 0, 1));
    const engine::Color half = ColorUtils::HexToColor("00ff0080");
    EXPECT_FLOAT_EQ(half.g, 1);
    EXPECT_FLOAT_EQ(half.a, 128 / 255.0f);
    EXPECT_FLOAT_EQ(ColorUtils::HexToColor("7f0000").r, 127 / 255.0f);
    // Only the first eight characters count.
    EXPECT_FLOAT_EQ(ColorUtils::HexToColor("000000FFzz").a, 1);
}

TEST(ColorUtilsTest, MalformedHexFailsLoudly) {
    EXPECT_THROW(ColorUtils::HexToColor(""), std::out_of_range);
    EXPECT_THROW(ColorUtils::HexToColor("FFFFF"), std::out_of_range);
    // Seven characters promise an alpha pair but hold only half of it, which counts as too short
    // and is not ignored.
    EXPECT_THROW(ColorUtils::HexToColor("FFFFFFF"), std::out_of_range);
    // This text also has seven characters, but pairs are read from the left, so the bad first pair
    // is reported before the incomplete last one.
    EXPECT_THROW(ColorUtils::HexToColor("#FFFFFF"), engine::FormatException);
    EXPECT_THROW(ColorUtils::HexToColor("GG0000"), engine::FormatException);
    // The third pair is a space and a zero. Blanks are not skipped, so it is a format error even
    // though the length is right.
    EXPECT_THROW(ColorUtils::HexToColor("0000 0"), engine::FormatException);
}

TEST(ColorUtilsTest, SetTextureColorFillsEveryPixelWithoutUploading) {
    engine::Texture2D texture(3, 2);
    ColorUtils::SetTextureColor(&texture, engine::Color::red());
    for (int x = 0; x < 3; ++x)
        for (int y = 0; y < 2; ++y) EXPECT_EQ(texture.GetPixel(x, y), engine::Color::red());
    // The pixels are changed in memory only. The caller has to apply the texture to upload them,
    // and can fill or edit more before doing so.
    EXPECT_EQ(texture.applyCount(), 0);
    EXPECT_TRUE(texture.hasPendingChanges());
    EXPECT_THROW(ColorUtils::SetTextureColor(nullptr, engine::Color::red()), std::invalid_argument);
}

// The two queries do not overlap: the Linux editor is not standalone and the Linux player is not
// an editor. Mobile players are neither.
TEST(PlatformQueriesTest, EditorAndStandaloneVariants) {
    using P = engine::RuntimePlatform;
    EXPECT_TRUE(RuntimePlatformExtensions::IsEditor(P::EditorLinux));
    EXPECT_FALSE(RuntimePlatformExtensions::IsEditor(P::LinuxPlayer));
    EXPECT_FALSE(RuntimePlatformExtensions::IsEditor(P::Android));
    EXPECT_TRUE(ApplicationExtensions::IsStandalone(P::LinuxPlayer));
    EXPECT_FALSE(ApplicationExtensions::IsStandalone(P::EditorLinux));
    EXPECT_FALSE(ApplicationExtensions::IsStandalone(P::IPhonePlayer));
}

TEST(EngineCurveTest, ReadsTheEngineCurve) {
    // The line rises from 10 at time 0 to 20 at time 1, so 0.25 gives 12.5. Past the last key the
    // value stays at 20 and is not extrapolated.
    EngineCurve curve(engine::AnimationCurve::Linear(0, 10, 1, 20));
    const ICurve& asCurve = curve;
    EXPECT_FLOAT_EQ(asCurve.Get(0.25f), 12.5f);
    EXPECT_FLOAT_EQ(asCurve.Get(2), 20);
}
