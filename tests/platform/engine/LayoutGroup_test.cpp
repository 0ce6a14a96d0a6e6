// A row and a column of children of different sizes and pivots: each stands
// against the one before with the spacing between, the first against the
// group's start edge, inactive children taking no place; loaded from a
// description it does the same in the frame's late update.
#include <gtest/gtest.h>

#include "platform/engine/Engine.h"
#include "platform/engine/LayoutGroup.h"
#include "platform/engine/MediaComponentTypes.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/ResourceFiles.h"
#include "platform/engine/SceneObject.h"

namespace engine {
namespace {

class LayoutGroupTest : public ::testing::Test {
protected:
    // A 600 x 400 group with four children: 100 and 200 wide (the second with
    // its pivot at its left edge), an inactive one, and a 50 x 50 one.
    void SetUp() override {
        group = SceneObject::Create("Group");
        group->AddComponent<RectTransform>()->SetSizeDelta({600, 400});
        layout = group->AddComponent<LayoutGroup>();
        layout->spacing = 10;
        Child("A", {100, 80}, {0.5f, 0.5f});
        Child("B", {200, 120}, {0, 0.5f});
        Child("Hidden", {300, 300}, {0.5f, 0.5f})->SetActive(false);
        Child("C", {50, 50}, {0.5f, 0.5f});
    }
    SceneObject* Child(const char* name, Vector2 size, Vector2 pivot) {
        auto* child = SceneObject::Create(name, &group->transform());
        auto* rect = child->AddComponent<RectTransform>();
        rect->SetSizeDelta(size);
        rect->SetPivot(pivot);
        child->transform().SetLocalPosition({7, 9, 3});
        return child;
    }
    // The child's rectangle edges in the group's space: left, right, bottom, top.
    struct Edges {
        float left, right, bottom, top;
    };
    Edges Of(const char* name) const {
        auto& child = group->transform().Find(name)->sceneObject();
        const auto r = child.GetComponent<RectTransform>()->rect();
        const auto p = child.transform().localPosition();
        return {p.x + r.x, p.x + r.x + r.width, p.y + r.y, p.y + r.y + r.height};
    }
    SceneObject* group = nullptr;
    LayoutGroup* layout = nullptr;
};

TEST_F(LayoutGroupTest, ARowStandsItsActiveChildrenFromTheLeftEdgeSpacingApartKeepingTheirHeight) {
    layout->Arrange();
    EXPECT_FLOAT_EQ(Of("A").left, -300);
    EXPECT_FLOAT_EQ(Of("B").left, -190);
    EXPECT_FLOAT_EQ(Of("C").left, 20) << "the inactive child takes no place";
    for (const char* name : {"A", "B", "C"}) {
        const auto p = group->transform().Find(name)->localPosition();
        EXPECT_FLOAT_EQ(p.y, 9) << name;
        EXPECT_FLOAT_EQ(p.z, 3) << name;
    }
}

TEST_F(LayoutGroupTest, AColumnStandsThemFromTheTopEdgeDownwards) {
    layout->axis = LayoutGroup::Axis::Vertical;
    layout->Arrange();
    EXPECT_FLOAT_EQ(Of("A").top, 200);
    EXPECT_FLOAT_EQ(Of("B").top, 110);
    EXPECT_FLOAT_EQ(Of("C").top, -20);
    EXPECT_FLOAT_EQ(group->transform().Find("B")->localPosition().x, 7) << "x is left as it is";
}

TEST(LayoutGroupDescription, ADescribedColumnPlacesARowAddedAfterLoadingBeforeTheFrameEnds) {
    MediaComponentTypes::Register();
    ResourceFiles::AddTemplate(
        "Test/Column",
        {{"name", "List"},
         {"components",
          {{{"type", "RectTransform"}, {"settings", {{"sizeDelta", {400, 300}}}}},
           {{"type", "LayoutGroup"}, {"settings", {{"axis", "vertical"}, {"spacing", 20}}}}}},
         {"children",
          {{{"name", "First"}, {"components", {{{"type", "RectTransform"}, {"settings", {{"sizeDelta", {400, 100}}}}}}}}}}});
    auto* original = ResourceFiles::LoadTemplate("Test/Column");
    ASSERT_NE(original, nullptr);
    auto* list = Instantiate(*original);
    list->SetActive(true);
    auto* second = Instantiate(list->transform().Find("First")->sceneObject(), &list->transform());
    Engine::Instance().Tick(1.0f / 60);
    EXPECT_FLOAT_EQ(list->transform().Find("First")->localPosition().y, 100);
    EXPECT_FLOAT_EQ(second->transform().localPosition().y, -20);
}

}  // namespace
}  // namespace engine
