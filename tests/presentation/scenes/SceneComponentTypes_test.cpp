// Scene components named in template descriptions, with their settings.
#include "SceneTestSupport.h"

#include <nlohmann/json.hpp>

#include "presentation/scenes/SceneComponentTypes.h"
#include "presentation/scenes/SceneFadeOutIn.h"
#include "presentation/scenes/SceneLoader.h"

namespace scenetest {
namespace {

using nlohmann::json;

// The table of component types is shared by the whole process. It is emptied before registering
// and again after the scene fixture is torn down, so no test sees types left by another.
class SceneComponentTypesTest : public SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        engine::ComponentTypes::ResetForTests();
        Zintar::SceneManager::RegisterSceneComponentTypes();
    }
    void TearDown() override {
        SceneFixture::TearDown();
        engine::ComponentTypes::ResetForTests();
    }
};

// One template refers to another by path: the kernel's manager names the fade as its default
// transition. Loading the kernel has to resolve that path, so the fade template is added before
// the load.
TEST_F(SceneComponentTypesTest, KernelTemplateCarriesTheManagerWithItsTransition) {
    engine::ResourceFiles::AddTemplate("Transitions/Fade", json::parse(R"({
        "name": "Fade",
        "components": [ { "type": "SceneFadeOutIn", "settings": {
            "transitionInMinimalDuration": 1.5, "fadeColor": [1, 0.5, 0, 1], "fadeIn": false } } ] })"));
    engine::ResourceFiles::AddTemplate("Framework/Kernel", json::parse(R"({
        "name": "Kernel",
        "components": [ { "type": "SceneManager", "settings": {
            "sceneUnloadTimeout": 2, "asyncLoading": true, "asyncPreloading": false,
            "sceneMapping": [ { "First": "Start", "Second": "Menu" }, { "First": "Play", "Second": "Game" } ],
            "defaultSceneTransition": "Transitions/Fade" } } ] })"));
    auto* manager = engine::ResourceFiles::Load<Zintar::SceneManager::SceneManager>("Framework/Kernel");
    ASSERT_NE(manager, nullptr);
    EXPECT_FLOAT_EQ(manager->sceneUnloadTimeout, 2);
    EXPECT_TRUE(manager->asyncLoading);
    EXPECT_FALSE(manager->asyncPreloading);
    ASSERT_EQ(manager->sceneMapping.size(), 2u);
    EXPECT_EQ(manager->sceneMapping[1].Second, "Game");
    // The field holds the general transition type. The cast shows that the object behind it was
    // built as the type named in the description, with its own settings such as fadeIn.
    auto* fade = dynamic_cast<Zintar::SceneManager::SceneFadeOutIn*>(manager->defaultSceneTransition.Get());
    ASSERT_NE(fade, nullptr);
    EXPECT_FLOAT_EQ(fade->transitionInMinimalDuration, 1.5f);
    EXPECT_FALSE(fade->fadeIn);
    EXPECT_FLOAT_EQ(fade->fadeColor.g, 0.5f);

    // A copy of the template (as the kernel is made) maps the names it was given.
    engine::SceneObject* copy = engine::Instantiate(manager->sceneObject());
    auto* live = copy->GetComponent<Zintar::SceneManager::SceneManager>();
    EXPECT_EQ(live->MapSceneName("Start"), "Menu");
    // A name without an entry in the mapping comes back unchanged, so scenes can also be asked for
    // by their real names.
    EXPECT_EQ(live->MapSceneName("Other"), "Other");
    // Copying the kernel does not copy the transition. The live manager points at the same fade
    // template as the original, so a change to that template would reach both.
    EXPECT_EQ(live->defaultSceneTransition.Get(), fade);
}

// Each case breaks one setting: an unknown enum number, a path without a template, a pair without
// its second half, a colour with two numbers, and text where a number belongs. The object itself
// still loads, just without the component.
TEST_F(SceneComponentTypesTest, BadSettingsLeaveTheComponentOut) {
    struct Case {
        const char* type;
        const char* settings;
    };
    for (const Case& c : {Case{"SceneController", R"({"sceneType": 9})"},
                          Case{"SceneManager", R"({"defaultSceneTransition": "Transitions/Missing"})"},
                          Case{"SceneManager", R"({"sceneMapping": [ { "First": "Start" } ]})"},
                          Case{"SceneFadeOutIn", R"({"fadeColor": [1, 0]})"},
                          Case{"SceneLoader", R"({"loadTimeout": "ten"})"}}) {
        SCOPED_TRACE(c.type);
        // SceneManager appears twice in the list. The frame number, moved on by the Step at the
        // end of the loop, keeps the two paths apart, so the second case does not meet the first
        // one's template.
        const std::string path = std::string("Broken/") + c.type + std::to_string(engine::Time::frameCount());
        // The JSON library reads a braced list of string-keyed pairs as an object. The explicit
        // json::array keeps the single component inside a list, which is the shape the other
        // templates use.
        json description = {{"name", "Broken"}, {"components", json::array({{{"type", c.type}, {"settings", json::parse(c.settings)}}})}};
        engine::ResourceFiles::AddTemplate(path, description);
        engine::SceneObject* loaded = engine::ResourceFiles::LoadTemplate(path);
        ASSERT_NE(loaded, nullptr);
        EXPECT_TRUE(loaded->GetAllComponents().empty());
        Step();
    }
}

// Two components on one object each receive their own settings. The scene type is given as a
// number, and 1 becomes Menu.
TEST_F(SceneComponentTypesTest, LoaderAndControllerSettings) {
    engine::ResourceFiles::AddTemplate("Scenes/Loading", json::parse(R"({
        "name": "Loading",
        "components": [
          { "type": "SceneController", "settings": { "sceneName": "Loading", "handleBackButton": false, "sceneType": 1 } },
          { "type": "SceneLoader", "settings": { "realScene": "Map", "minimumTime": 2, "cleanup": false,
                                                 "deactivateByName": ["Hud"], "deactivateByTag": ["Player"] } } ] })"));
    engine::SceneObject* loading = engine::ResourceFiles::LoadTemplate("Scenes/Loading");
    ASSERT_NE(loading, nullptr);
    auto* controller = loading->GetComponent<SceneController>();
    ASSERT_NE(controller, nullptr);
    EXPECT_EQ(controller->sceneName, "Loading");
    EXPECT_FALSE(controller->handleBackButton);
    EXPECT_EQ(controller->sceneType, Zintar::SceneManager::SceneType::Menu);
    auto* loader = loading->GetComponent<Zintar::SceneManager::SceneLoader>();
    ASSERT_NE(loader, nullptr);
    EXPECT_EQ(loader->realScene, "Map");
    EXPECT_FLOAT_EQ(loader->minimumTime, 2);
    EXPECT_FALSE(loader->cleanup);
    EXPECT_EQ(loader->deactivateByName, (std::vector<std::string>{"Hud"}));
    EXPECT_EQ(loader->deactivateByTag, (std::vector<std::string>{"Player"}));
    // This setting is absent from the description, so the value checked is the component's own
    // default, which loading must leave alone.
    EXPECT_EQ(loader->forceInitScene, "Init");
}

}  // namespace
}  // namespace scenetest
