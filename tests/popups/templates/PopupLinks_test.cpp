// How a popup template's links reach its view: by path below the view's
// object, resolved on the dormant template and carried to every copy; every
// field of the view's table must be linked, and a broken link is reported
// with its field while the good ones still resolve.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/engine/Debug.h"
#include "platform/engine/Image.h"
#include "platform/engine/MediaComponentTypes.h"
#include "platform/engine/Object.h"
#include "platform/engine/ResourceFiles.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Text.h"
#include "popups/frame/FrameComponentTypes.h"

namespace Zintar::testing {
namespace {

// Checks how the link table in a template's JSON becomes references on the view. The fixture binds
// one field of each kind to a key, Load wraps a links table in a small popup tree, and GoodLinks
// gives the table that the tests pass on whole or damage in one place. The tests then compare the
// loaded view, its copies and the captured error log with that tree. Copying takes two steps: the
// copy constructor duplicates the references as they stand, and RemapReferences then moves them
// onto the copy's objects.
class LinkedView final : public engine::CopyableComponent<LinkedView> {
public:
    engine::Ref<engine::Text> title;
    engine::Ref<engine::SceneObject> panel, self;
    std::vector<engine::Ref<engine::Image>> stars;
    // A sprite is shared by pointer and is not an object of the popup tree, so a copy keeps the
    // same one and RemapReferences leaves it out.
    std::shared_ptr<engine::Sprite> on;
    int speed = 0;
    LinkedView() = default;
    // Copies the references unchanged, so a new copy still names the source's objects until
    // RemapReferences has run.
    LinkedView(const LinkedView& other)
        : CopyableComponent(other), title(other.title), panel(other.panel), self(other.self), stars(other.stars),
          on(other.on), speed(other.speed) {}
    // A reference field added to this view has to be added here and to the copy constructor as
    // well; the list is remapped entry by entry.
    void RemapReferences(const engine::CloneMap& map) override {
        map.Remap(title);
        map.Remap(panel);
        map.Remap(self);
        for (auto& star : stars) map.Remap(star);
    }
};

// Forgets to remap its reference: a copy keeps pointing into the template.
class UnmappedView final : public engine::CopyableComponent<UnmappedView> {
public:
    engine::Ref<engine::Text> title;
    UnmappedView() = default;
    UnmappedView(const UnmappedView& other) : CopyableComponent(other), title(other.title) {}
};

// googletest builds a new fixture for each test, so the registrations in the constructor run again
// before each one.
struct PopupLinksTest : ::testing::Test {
    // The media types come first because the templates below name Text and Image components.
    PopupLinksTest() {
        engine::MediaComponentTypes::Register();
        using V = LinkedView;
        // Each string is the key used in the template's settings, paired with the member it fills.
        // Plain values such as speed go through Read, beside the links and sprites tables.
        PopupLinks<V>()
            .Ref("title", &V::title)
            .Ref("panel", &V::panel)
            .Ref("self", &V::self)
            .List("stars", &V::stars)
            .Sprite("on", &V::on)
            .Read([](V& v, const engine::ComponentSettings& s) { s.Read("speed", v.speed); })
            .Register("LinkedView");
    }
    // A popup whose view has the given links.
    static engine::SceneObject* Load(const std::string& path, const nlohmann::json& links) {
        using nlohmann::json;
        // Used twice under Panel, which gives two siblings with the same name.
        json star = {{"name", "Star"}, {"components", json::array({{{"type", "Image"}}})}};
        // The tree is Popup, then Panel, then Title and two Stars, so a path that starts at the
        // view's object has to pass through Panel to reach a star.
        json description = {
            {"name", "Popup"},
            {"components", json::array({{{"type", "LinkedView"},
                                         {"settings", {{"links", links}, {"sprites", {{"on", "StarOn"}}}, {"speed", 3}}}}})},
            {"children", json::array({{{"name", "Panel"},
                                       {"children", json::array({{{"name", "Title"}, {"components", json::array({{{"type", "Text"}}})}},
                                                                 star, star})}}})}};
        engine::ResourceFiles::AddTemplate(path, description);
        // What comes back is the loaded template itself; a test that needs a copy calls
        // Instantiate on it.
        return engine::ResourceFiles::LoadTemplate(path);
    }
    // The JSON library reads a braced list of key and value pairs as an object but a list of plain
    // strings as an array, so stars becomes an array of two paths.
    static nlohmann::json GoodLinks() {
        return {{"title", "Panel/Title"}, {"panel", "Panel"}, {"self", ""}, {"stars", {"Panel/Star", "Panel/Star"}}};
    }
};

TEST_F(PopupLinksTest, LinksResolveBelowTheViewAndEveryCopyGetsItsOwnObjects) {
    engine::LogCapture log;
    auto* popup = Load("Test/Linked", GoodLinks());
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(log.Lines(engine::LogChannel::Error).empty());
    auto* copy = engine::Instantiate(*popup);
    auto* view = copy->GetComponent<LinkedView>();
    ASSERT_NE(view, nullptr);
    // The expected object is looked up by path in the copy, so a reference still pointing into the
    // template would fail here.
    EXPECT_EQ(view->title.Get(), copy->transform().Find("Panel/Title")->sceneObject().GetComponent<engine::Text>());
    EXPECT_EQ(view->panel.Get(), &copy->transform().Find("Panel")->sceneObject());
    EXPECT_EQ(view->self.Get(), copy);
    ASSERT_EQ(view->stars.size(), 2u);
    // Both stars share one path, so only membership of the copy is checked, not which sibling was
    // found.
    EXPECT_TRUE(view->stars[0].Get()->transform().IsChildOf(copy->transform()));
    ASSERT_NE(view->on, nullptr);
    EXPECT_EQ(view->on->name(), "StarOn");
    EXPECT_EQ(view->speed, 3);
}

TEST_F(PopupLinksTest, EachBrokenLinkIsReportedByFieldAndTheGoodOnesStillResolve) {
    struct Case {
        const char* name;
        // Changes a fresh set of good links in one place, so the one error expected below can only
        // come from that change.
        std::function<void(nlohmann::json&)> damage;
        const char* reported;
    };
    // The star paths show the rule for lists: 'Panel/Star' resolves, while 'Star' finds nothing
    // because no star lies directly below the view's object. Pointing title at Panel finds an
    // object, but one without a Text.
    const std::vector<Case> cases = {
        {"missing field", [](nlohmann::json& l) { l.erase("panel"); }, "'panel' is not linked"},
        {"nothing at the path", [](nlohmann::json& l) { l["panel"] = "Panel/Nope"; }, "'panel': nothing at 'Panel/Nope'"},
        {"object without the component", [](nlohmann::json& l) { l["title"] = "Panel"; }, "'title': the object lacks"},
        {"list entry missing", [](nlohmann::json& l) { l["stars"] = {"Panel/Star", "Star"}; }, "'stars': nothing at 'Star'"},
        {"path instead of a list", [](nlohmann::json& l) { l["stars"] = "Panel/Star"; }, "'stars' is not a list"},
        {"unknown field", [](nlohmann::json& l) { l["extra"] = "Panel"; }, "no field 'extra'"},
    };
    int index = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new capture per case keeps the error count below from including earlier cases.
        engine::LogCapture log;
        auto links = GoodLinks();
        c.damage(links);
        // The running index gives each case its own path, Test/Broken0 to Test/Broken5, so no case
        // loads a template added by another.
        auto* popup = Load("Test/Broken" + std::to_string(index++), links);
        ASSERT_NE(popup, nullptr);
        const auto errors = log.Lines(engine::LogChannel::Error);
        // Exactly one line means the undamaged fields added no errors of their own.
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].find("could not be placed"), std::string::npos) << errors[0];
        EXPECT_NE(errors[0].find(c.reported), std::string::npos) << errors[0];
        // The view is kept, and a link that was fine is set.
        auto* view = popup->GetComponent<LinkedView>();
        ASSERT_NE(view, nullptr);
        // No case touches self, so it stands for the links that must survive; the view is on the
        // template, hence the comparison with popup and not with a copy.
        EXPECT_EQ(view->self.Get(), popup);
    }
}

TEST_F(PopupLinksTest, ACopyWhoseViewDoesNotRemapALinkIsReportedOutside) {
    PopupLinks<UnmappedView>().Ref("title", &UnmappedView::title).Register("UnmappedView");
    using nlohmann::json;
    engine::ResourceFiles::AddTemplate(
        "Test/Unmapped",
        {{"name", "Popup"},
         {"components", json::array({{{"type", "UnmappedView"}, {"settings", {{"links", {{"title", "Title"}}}}}}})},
         {"children", json::array({{{"name", "Title"}, {"components", json::array({{{"type", "Text"}}})}}})}});
    auto* original = engine::ResourceFiles::LoadTemplate("Test/Unmapped");
    ASSERT_NE(original, nullptr);
    // On the template the title lies inside the view's own tree, so nothing is listed.
    EXPECT_TRUE(PopupLinksOutside(*original->GetComponent<UnmappedView>()).empty());
    auto* copy = engine::Instantiate(*original);
    // The copied reference still names the template's Title, which is outside the copy, and the
    // check returns the name of that field.
    EXPECT_EQ(PopupLinksOutside(*copy->GetComponent<UnmappedView>()), std::vector<std::string>{"title"});

    // The counterpart: a view that does remap gives an empty list after the same copying, so the
    // check does not simply list the links of any copy.
    auto* good = engine::Instantiate(*Load("Test/Remapped", GoodLinks()));
    EXPECT_TRUE(PopupLinksOutside(*good->GetComponent<LinkedView>()).empty());
}

TEST_F(PopupLinksTest, AnUnknownSpriteFieldLeavesTheViewOut) {
    engine::LogCapture log;
    using nlohmann::json;
    engine::ResourceFiles::AddTemplate(
        "Test/BadSprite",
        {{"name", "Popup"},
         {"components", json::array({{{"type", "LinkedView"}, {"settings", {{"sprites", {{"off", "StarOff"}}}}}}})}});
    auto* popup = engine::ResourceFiles::LoadTemplate("Test/BadSprite");
    ASSERT_NE(popup, nullptr);
    // Unlike a broken link, which keeps the view, a sprite key that the table does not know leaves
    // the popup without this component, though the popup itself still loads.
    EXPECT_EQ(popup->GetComponent<LinkedView>(), nullptr);
    EXPECT_TRUE(log.Contains("no sprite field 'off'"));
}

}  // namespace
}  // namespace Zintar::testing
