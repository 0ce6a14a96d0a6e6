// The texts of every shipped scene as the window draws them: each scene of
// content/scenes is loaded with the media types (the parts a player sees),
// every object below its canvases shown, and each text must be 24 units or
// more on its canvas in a box that holds its words whole and its lines.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "DrawnUi.h"
#include "platform/engine/Application.h"
#include "platform/engine/Canvas.h"
#include "platform/engine/Engine.h"
#include "platform/engine/MediaComponentTypes.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/TypeRegistry.h"

namespace Zintar::testing {
namespace {

void ShowAll(engine::SceneObject& object) {
    object.SetActive(true);
    for (int i = 0; i < object.transform().childCount(); ++i) ShowAll(object.transform().GetChild(i)->sceneObject());
}

TEST(SceneTexts, EveryShippedSceneSetsItsTextsLargeEnoughInBoxesThatHoldThem) {
    DrawnUi ui;
    ASSERT_TRUE(ui.ready());
    engine::MediaComponentTypes::Register();
    int scenes = 0;
    for (const auto& file : std::filesystem::directory_iterator(engine::Application::contentPath() / "scenes")) {
        const std::string fileName = file.path().filename().string();
        const std::string suffix = ".scene.json";
        if (fileName.size() <= suffix.size() || fileName.substr(fileName.size() - suffix.size()) != suffix) continue;
        const std::string scene = fileName.substr(0, fileName.size() - suffix.size());
        SCOPED_TRACE(scene);
        ++scenes;
        engine::SceneManager::AddScene(scene);
        ASSERT_TRUE(engine::SceneManager::LoadScene(scene));
        engine::Engine::Instance().Tick(1.0f / 60);
        std::string faults;
        for (auto* root : engine::Engine::Instance().RootObjects()) {
            if (!root->GetComponent<engine::Canvas>()) continue;
            ShowAll(*root);
            for (const auto& fault : ui.Faults(*root, {.frame = false, .placement = false})) faults += "\n  " + fault;
        }
        EXPECT_TRUE(faults.empty()) << scene << ":" << faults;
    }
    EXPECT_GE(scenes, 5);
    engine::Engine::ResetForTests();
    engine::SceneManager::ResetForTests();
    engine::TypeRegistry::ResetForTests();
}

}  // namespace
}  // namespace Zintar::testing
