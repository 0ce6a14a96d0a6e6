// The recorded interface pass and the tag lookups.
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Gui.h"
#include "platform/engine/Tags.h"

namespace {

using namespace engine;

// Draws one texture with its own alpha and notes its label in a journal shared with the test, so
// the order of calls can be read after the pass and even after the component is gone.
class Drawer final : public Component, public IGuiDrawer {
public:
    Drawer(std::shared_ptr<std::vector<std::string>> journal, std::string label, float alpha, bool fail = false)
        : journal_(std::move(journal)), label_(std::move(label)), alpha_(alpha), fail_(fail) {}
    void OnGUI() override {
        journal_->push_back(label_);
        // Throws after the label is noted but before the colour is touched, so the journal proves
        // the call was made while no draw is recorded.
        if (fail_) throw std::runtime_error("broken brush");
        // The colour is shared by the whole pass, so it is put back after drawing. The depth is
        // left at -1 on purpose of the later check that a new pass starts at 0.
        const Color previous = GUI::color();
        GUI::SetColor(Color(1, 0, 0, alpha_));
        GUI::SetDepth(-1);
        GUI::DrawTexture({1, 2, 3, 4}, texture);
        GUI::SetColor(previous);
    }
    std::shared_ptr<Texture2D> texture = std::make_shared<Texture2D>(1, 1);

private:
    std::shared_ptr<std::vector<std::string>> journal_;
    std::string label_;
    float alpha_;
    bool fail_;
};

class GuiTest : public ::testing::Test {
protected:
    void SetUp() override {
        GUI::ResetForTests();
        Tags::ResetForTests();
    }
    // Components are destroyed along with the engine's state, before the interface and tag state
    // they may have used is cleared.
    void TearDown() override {
        Engine::ResetForTests();
        GUI::ResetForTests();
        Tags::ResetForTests();
    }
    std::shared_ptr<std::vector<std::string>> journal_ = std::make_shared<std::vector<std::string>>();
};

TEST_F(GuiTest, PassAsksEnabledDrawersOfActiveObjectsInCreationOrder) {
    auto* first = SceneObject::Create("First")->AddComponent<Drawer>(journal_, "first", 0.5f);
    // Placed between two working drawers to show that an exception from one is logged and does not
    // stop those after it.
    SceneObject::Create("Broken")->AddComponent<Drawer>(journal_, "broken", 1, true);
    SceneObject* hidden = SceneObject::Create("Hidden");
    hidden->AddComponent<Drawer>(journal_, "hidden", 1);
    hidden->SetActive(false);
    SceneObject::Create("Off")->AddComponent<Drawer>(journal_, "off", 1)->SetEnabled(false);
    SceneObject::Create("Last")->AddComponent<Drawer>(journal_, "last", 0.25f);
    LogCapture log;

    // A fully transparent colour set outside the pass must not leak into it; the alpha of 1
    // checked afterwards is the white the pass began with.
    GUI::SetColor(Color(0, 0, 0, 0));
    GUI::DrawPass();
    EXPECT_EQ(*journal_, (std::vector<std::string>{"first", "broken", "last"}));
    EXPECT_TRUE(log.Contains(LogChannel::Error, "broken brush"));
    // Three drawers were asked but two draws were recorded, as the broken one threw first.
    ASSERT_EQ(GUI::draws().size(), 2u);
    EXPECT_EQ(GUI::draws()[0].texture, first->texture);
    EXPECT_EQ(GUI::draws()[0].position, (Rect{1, 2, 3, 4}));
    EXPECT_FLOAT_EQ(GUI::draws()[0].color.a, 0.5f);
    EXPECT_EQ(GUI::draws()[0].depth, -1);
    EXPECT_FLOAT_EQ(GUI::draws()[1].color.a, 0.25f);
    // Each pass starts white at depth 0 and forgets the last one's draws.
    EXPECT_FLOAT_EQ(GUI::color().a, 1);
    journal_->clear();
    // Takes the drawers away, so the second pass has nothing to call and whatever remained in the
    // list would be left over from the first.
    Engine::ResetForTests();
    GUI::DrawPass();
    EXPECT_TRUE(GUI::draws().empty());
    EXPECT_EQ(GUI::depth(), 0);
    EXPECT_EQ(GUI::passCount(), 2);
    EXPECT_THROW(GUI::DrawTexture({}, nullptr), std::invalid_argument);
}

TEST_F(GuiTest, TagsFindActiveObjectsAndRefuseUndefinedTags) {
    EXPECT_TRUE(Tags::IsDefined("MainCamera"));
    EXPECT_FALSE(Tags::IsDefined("Enemy"));
    try {
        Tags::FindGameObjectsWithTag("Enemy");
        // Reached if the lookup returns normally; without it a missing exception would let the
        // test pass.
        FAIL() << "an undefined tag was looked up";
    } catch (const UndefinedTagError& e) {
        EXPECT_STREQ(e.what(), "Tag: Enemy is not defined.");
    }
    Tags::Define("Enemy");
    // Defining a tag twice is allowed and has no further effect.
    Tags::Define("Enemy");
    SceneObject* a = SceneObject::Create("A");
    a->SetTag("Enemy");
    SceneObject* b = SceneObject::Create("B");
    b->SetTag("Enemy");
    SceneObject* c = SceneObject::Create("C");
    c->SetTag("Enemy");
    c->SetActive(false);
    SceneObject::Create("D")->SetTag("Player");
    // The inactive C is left out, and the others come in creation order.
    EXPECT_EQ(Tags::FindGameObjectsWithTag("Enemy"), (std::vector<SceneObject*>{a, b}));
    // A defined tag that nobody carries gives an empty list, not an error.
    EXPECT_TRUE(Tags::FindGameObjectsWithTag("Respawn").empty());
    EXPECT_THROW(Tags::Define(""), std::invalid_argument);
    Tags::ResetForTests();
    EXPECT_FALSE(Tags::IsDefined("Enemy"));
}

}  // namespace
