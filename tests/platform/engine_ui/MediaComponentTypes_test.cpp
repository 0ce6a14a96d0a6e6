// UI, animator and audio components described in templates.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "UiTestSupport.h"
#include "platform/engine/Animator.h"
#include "platform/engine/AudioResources.h"
#include "platform/engine/AudioSource.h"
#include "platform/engine/Button.h"
#include "platform/engine/CanvasGroup.h"
#include "platform/engine/Debug.h"
#include "platform/engine/MediaComponentTypes.h"
#include "platform/engine/ResourceFiles.h"
#include "platform/engine/Text.h"
#include "platform/engine/Toggle.h"
#include "platform/engine/UiPointer.h"

using namespace engine;

namespace {

TEST(MediaComponentTypes, BuildTheDescribedComponentsWithTheirSettings) {
    MediaComponentTypes::Register();
    AudioResources::AddClip("Sounds/Whoosh", std::make_shared<const AudioClip>("Whoosh", 0.5f));
    ResourceFiles::AddTemplate("GamePopups/Sample", nlohmann::json::parse(R"({
      "name": "Sample",
      "components": [
        { "type": "Canvas" },
        { "type": "CanvasGroup", "settings": { "alpha": 0.5, "blocksRaycasts": false } },
        { "type": "Animator", "settings": { "controller": "Animators/ModalView", "updateMode": "UnscaledTime" } },
        { "type": "AudioSource", "settings": { "clip": "Sounds/Whoosh", "loop": true, "volume": 0.25, "playOnAwake": false } }
      ],
      "children": [
        { "name": "Title", "components": [ { "type": "Text", "settings": { "text": "Hello", "fontSize": 30, "color": [1, 0, 0] } } ] },
        { "name": "Ok", "components": [ { "type": "Button", "settings": { "interactable": false } },
                                        { "type": "EventTrigger" } ] },
        { "name": "Sound", "components": [ { "type": "Toggle", "settings": { "isOn": true } } ] }
      ] })"));
    LogCapture log;
    SceneObject* popup = Instantiate(*ResourceFiles::LoadTemplate("GamePopups/Sample"));
    EXPECT_TRUE(log.Entries().empty());

    EXPECT_FLOAT_EQ(popup->GetComponent<CanvasGroup>()->alpha(), 0.5f);
    EXPECT_FALSE(UiPointer::IsReachable(*popup));
    auto* animator = popup->GetComponent<Animator>();
    EXPECT_EQ(animator->updateMode, AnimatorUpdateMode::UnscaledTime);
    EXPECT_EQ(animator->GetCurrentAnimatorStateInfo(0).name, "Closed");
    auto* source = popup->GetComponent<AudioSource>();
    EXPECT_EQ(source->clip()->name(), "Whoosh");
    EXPECT_TRUE(source->loop);
    EXPECT_FLOAT_EQ(source->volume(), 0.25f);
    EXPECT_FALSE(source->isPlaying());
    auto* title = popup->transform().Find("Title")->sceneObject().GetComponent<Text>();
    EXPECT_EQ(title->text, "Hello");
    EXPECT_EQ(title->fontSize, 30);
    EXPECT_EQ(title->color, Color::red());
    EXPECT_FALSE(popup->transform().Find("Ok")->sceneObject().GetComponent<Button>()->interactable);
    EXPECT_TRUE(popup->transform().Find("Sound")->sceneObject().GetComponent<Toggle>()->isOn());
}

TEST(MediaComponentTypes, RefusedSettingsLeaveTheComponentOut) {
    MediaComponentTypes::Register();
    ResourceFiles::AddTemplate("GamePopups/Faulty", nlohmann::json::parse(R"({
      "name": "Faulty",
      "components": [
        { "type": "Animator", "settings": { "controller": "Animators/Nowhere" } },
        { "type": "Text", "settings": { "color": [1, 0] } },
        { "type": "AudioSource", "settings": { "clip": "Sounds/Nowhere" } }
      ] })"));
    LogCapture log;
    SceneObject* faulty = Instantiate(*ResourceFiles::LoadTemplate("GamePopups/Faulty"));
    EXPECT_EQ(faulty->GetComponent<Animator>(), nullptr);
    EXPECT_EQ(faulty->GetComponent<Text>(), nullptr);
    EXPECT_TRUE(log.Contains(LogChannel::Error, "no controller at 'Animators/Nowhere'"));
    EXPECT_TRUE(log.Contains(LogChannel::Error, "three or four numbers"));
    ASSERT_NE(faulty->GetComponent<AudioSource>(), nullptr);
    EXPECT_EQ(faulty->GetComponent<AudioSource>()->clip(), nullptr);
    EXPECT_TRUE(log.Contains(LogChannel::Warning, "no clip at 'Sounds/Nowhere'"));
}

}  // namespace
