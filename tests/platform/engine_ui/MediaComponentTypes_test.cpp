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
#include "platform/engine/Image.h"
#include "platform/engine/Mask.h"
#include "platform/engine/MediaComponentTypes.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/ResourceFiles.h"
#include "platform/engine/SceneDescription.h"
#include "platform/engine/Text.h"
#include "platform/engine/Toggle.h"
#include "platform/engine/UiPointer.h"

using namespace engine;

namespace {

// Builds objects from JSON descriptions and checks that the components on them carry the described
// settings, or that bad settings are refused with a logged reason. Each test calls
// MediaComponentTypes::Register before building, stores its description under a template path, and
// then instantiates what LoadTemplate returns for that path. A LogCapture opened before the build
// tells a clean build from a refused one. One layout description is built both as a template and
// as a scene, and ExpectLaidOut or the same positions are checked on the result.
TEST(MediaComponentTypes, BuildTheDescribedComponentsWithTheirSettings) {
    MediaComponentTypes::Register();
    // The clip has to be registered before the template is built, because the AudioSource settings
    // name it by this path.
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
        { "name": "Title", "components": [ { "type": "Text", "settings": { "text": "Hello", "fontSize": 30, "color": [1, 0, 0],
            "alignment": "LowerRight", "resizeTextForBestFit": true, "resizeTextMinSize": 12, "resizeTextMaxSize": 50 } } ] },
        { "name": "Ok", "components": [ { "type": "Button", "settings": { "interactable": false } },
                                        { "type": "EventTrigger" } ] },
        { "name": "Sound", "components": [ { "type": "Toggle", "settings": { "isOn": true } } ] },
        { "name": "List", "components": [ { "type": "Mask", "settings": { "showMaskGraphic": false } } ] }
      ] })"));
    LogCapture log;
    SceneObject* popup = Instantiate(*ResourceFiles::LoadTemplate("GamePopups/Sample"));
    // Canvas and EventTrigger are not looked up below, so a refusal of either would show only
    // here.
    EXPECT_TRUE(log.Entries().empty());

    EXPECT_FLOAT_EQ(popup->GetComponent<CanvasGroup>()->alpha(), 0.5f);
    // The CanvasGroup was described with blocksRaycasts false, which is expected to take the popup
    // out of the pointer's reach.
    EXPECT_FALSE(UiPointer::IsReachable(*popup));
    auto* animator = popup->GetComponent<Animator>();
    EXPECT_EQ(animator->updateMode, AnimatorUpdateMode::UnscaledTime);
    // No frame has been stepped, so this is the state the controller at Animators/ModalView starts
    // in.
    EXPECT_EQ(animator->GetCurrentAnimatorStateInfo(0).name, "Closed");
    auto* source = popup->GetComponent<AudioSource>();
    EXPECT_EQ(source->clip()->name(), "Whoosh");
    EXPECT_TRUE(source->loop);
    EXPECT_FLOAT_EQ(source->volume(), 0.25f);
    // The description switches playOnAwake off, so instantiating the popup must not start its
    // looping sound.
    EXPECT_FALSE(source->isPlaying());
    auto* title = popup->transform().Find("Title")->sceneObject().GetComponent<Text>();
    EXPECT_EQ(title->text, "Hello");
    EXPECT_EQ(title->fontSize, 30);
    // The description gives three numbers; the alpha left out must come out as it is in
    // Color::red().
    EXPECT_EQ(title->color, Color::red());
    EXPECT_FALSE(popup->transform().Find("List")->sceneObject().GetComponent<Mask>()->showMaskGraphic);
    EXPECT_EQ(title->alignment, TextAnchor::LowerRight);
    EXPECT_TRUE(title->resizeTextForBestFit);
    EXPECT_EQ(title->resizeTextMinSize, 12);
    EXPECT_EQ(title->resizeTextMaxSize, 50);
    EXPECT_FALSE(popup->transform().Find("Ok")->sceneObject().GetComponent<Button>()->interactable);
    EXPECT_TRUE(popup->transform().Find("Sound")->sceneObject().GetComponent<Toggle>()->isOn());
}

// Two outcomes are told apart. An unknown controller or a malformed colour drops the component
// with an error, while a missing clip keeps the AudioSource, without a clip, and gives a warning.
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
    // The check must be fatal, since the next line dereferences the component.
    ASSERT_NE(faulty->GetComponent<AudioSource>(), nullptr);
    EXPECT_EQ(faulty->GetComponent<AudioSource>()->clip(), nullptr);
    EXPECT_TRUE(log.Contains(LogChannel::Warning, "no clip at 'Sounds/Nowhere'"));
}

// A portrait canvas with a corner badge, a stretched panel and a label in it:
// each placed against its parent's rectangle as built.
constexpr const char* LayoutDescription = R"({
  "name": "Hud",
  "components": [ { "type": "Canvas" },
                  { "type": "RectTransform", "settings": { "sizeDelta": [1080, 1920] } } ],
  "children": [
    { "name": "Badge", "position": [7, 7, 3], "components": [
        { "type": "RectTransform", "settings": { "anchorMin": [1, 1], "anchorMax": [1, 1], "pivot": [1, 1],
                                                 "sizeDelta": [200, 100], "anchoredPosition": [-20, -30] } },
        { "type": "Image", "settings": { "color": [0, 0, 1, 0.5], "sprite": "badge", "type": "Filled",
                                         "fillMethod": "Horizontal", "fillAmount": 0.25, "fillOrigin": 1,
                                         "fillClockwise": false, "raycastTarget": false } } ] },
    { "name": "Panel", "components": [
        { "type": "RectTransform", "settings": { "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [-40, -40] } } ],
      "children": [
        { "name": "Label", "components": [
            { "type": "RectTransform", "settings": { "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
                                                     "sizeDelta": [300, 60], "anchoredPosition": [10, 10] } },
            { "type": "Text", "settings": { "text": "Level 3" } } ] } ] }
  ] })";

// Checks positions against a canvas of 1080 by 1920 whose origin is its centre, so its edges lie
// at 540 and 960 either way. ASSERT macros need a void function and leave only this one, so the
// calling test goes on after a failure here.
void ExpectLaidOut(SceneObject& hud) {
    auto* badge = hud.transform().Find("Badge");
    ASSERT_NE(badge, nullptr);
    auto* rt = badge->sceneObject().GetComponent<RectTransform>();
    ASSERT_NE(rt, nullptr);
    EXPECT_EQ(rt->anchoredPosition(), Vector2(-20, -30));
    // With the pivot at the upper-right corner, the rectangle extends left and down from it: it
    // starts at -200, -100 and is 200 by 100.
    EXPECT_EQ(rt->rect(), (Rect{-200, -100, 200, 100}));
    // The pivot (upper-right corner) sits 20 in from the canvas's right edge, 30 below its top.
    EXPECT_EQ(badge->localPosition(), Vector3(520, 930, 3));

    auto* panel = hud.transform().Find("Panel")->sceneObject().GetComponent<RectTransform>();
    // The anchors span the whole parent, so sizeDelta is added to the parent's size: 1080 - 40 =
    // 1040 and 1920 - 40 = 1880. Centred on the pivot, the rectangle starts at -520, -940.
    EXPECT_EQ(panel->rect(), (Rect{-520, -940, 1040, 1880}));
    auto* label = hud.transform().Find("Panel/Label");
    ASSERT_NE(label, nullptr);
    // The label is anchored to the panel's lower-left corner, not the canvas's: -520 + 10 = -510
    // and -940 + 10 = -930.
    EXPECT_EQ(label->localPosition(), Vector3(-510, -930, 0));
    // The upper-right corner is measured from the anchor: 10 + 300 = 310 and 10 + 60 = 70.
    EXPECT_EQ(label->sceneObject().GetComponent<RectTransform>()->offsetMax(), Vector2(310, 70));
}

TEST(MediaComponentTypes, RectTransformsPlaceTheirObjectsInTemplatesAndScenes) {
    MediaComponentTypes::Register();
    ResourceFiles::AddTemplate("UI/Hud", nlohmann::json::parse(LayoutDescription));
    LogCapture log;
    SceneObject* hud = Instantiate(*ResourceFiles::LoadTemplate("UI/Hud"));
    EXPECT_TRUE(log.Entries().empty());
    // The badge is also described with position 7, 7, 3. Its anchors decide x and y, giving 520
    // and 930, so just the depth of 3 survives from it.
    ExpectLaidOut(*hud);

    auto* image = hud->transform().Find("Badge")->sceneObject().GetComponent<Image>();
    // The sprite setting is a plain name, and the image must end up with a sprite object of that
    // name.
    ASSERT_NE(image->sprite, nullptr);
    EXPECT_EQ(image->sprite->name(), "badge");
    EXPECT_EQ(image->color, Color(0, 0, 1, 0.5f));
    EXPECT_EQ(image->type, Image::Type::Filled);
    EXPECT_EQ(image->fillMethod, Image::FillMethod::Horizontal);
    EXPECT_FLOAT_EQ(image->fillAmount(), 0.25f);
    EXPECT_EQ(image->fillOrigin, 1);
    EXPECT_FALSE(image->fillClockwise);
    EXPECT_FALSE(image->raycastTarget);

    // A scene has no "position": the same layout comes from the rect settings alone.
    auto description = nlohmann::json::parse(LayoutDescription);
    // The first child is the badge, the one object in the layout that has a position.
    description["children"][0].erase("position");
    // A different name lets Find pick out the scene's object, since the instance built from the
    // template is called Hud.
    description["name"] = "SceneHud";
    SceneDescription::Parse("Sample", {{"objects", {description}}}).Build();
    // The same capture is still open, so this covers the template build and the scene build
    // together.
    EXPECT_TRUE(log.Entries().empty());
    SceneObject* built = SceneObject::Find("SceneHud");
    ASSERT_NE(built, nullptr);
    // x and y match the template's result; the depth is 0 instead of 3 because the position was
    // erased.
    EXPECT_EQ(built->transform().Find("Badge")->localPosition(), Vector3(520, 930, 0));
    EXPECT_EQ(built->transform().Find("Panel/Label")->localPosition(), Vector3(-510, -930, 0));
}

TEST(MediaComponentTypes, BadUiSettingsAreRefusedWithTheirReason) {
    MediaComponentTypes::Register();
    // The reason is a fragment to look for in the logged errors, so it can leave out the rest of
    // the message.
    struct Case {
        const char* type;
        const char* settings;
        const char* reason;
    };
    // Some rows break a single value's range or form, others a relation between two valid values:
    // an anchorMin of 0.6 lies right of an anchorMax of 0.4, and a minimum text size of 30 exceeds
    // a maximum of 20.
    const Case cases[] = {
        {"RectTransform", R"({ "anchorMin": [1.5, 0] })", "\"anchorMin\" takes fractions from 0 to 1"},
        {"RectTransform", R"({ "anchorMin": [0.6, 0], "anchorMax": [0.4, 1] })", "lies above or right of"},
        {"RectTransform", R"({ "sizeDelta": [100] })", "\"sizeDelta\" takes two numbers, got 1"},
        {"RectTransform", R"({ "pivot": "centre" })", "'pivot' of RectTransform cannot take"},
        {"Image", R"({ "type": "Stretched" })", "unknown \"type\" \"Stretched\" (one of Simple, Sliced, Tiled, Filled)"},
        {"Image", R"({ "fillMethod": "Spiral" })", "unknown \"fillMethod\" \"Spiral\""},
        {"Image", R"({ "fillAmount": 1.5 })", "\"fillAmount\" takes a fraction from 0 to 1"},
        {"Image", R"({ "sprite": "" })", "\"sprite\" names no sprite"},
        {"Image", R"({ "color": [1, 1] })", "Image: \"color\" takes three or four numbers, got 2"},
        {"Text", R"({ "alignment": "Justified" })", "unknown \"alignment\" \"Justified\" (one of UpperLeft,"},
        {"Text", R"({ "fontSize": 0 })", "\"fontSize\" takes a size above 0"},
        {"Text", R"({ "resizeTextMinSize": 30, "resizeTextMaxSize": 20 })", "at most \"resizeTextMaxSize\""},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.type) + " " + c.settings);
        // Numbered paths, UI/Faulty0 and onwards, keep one case from loading another's template.
        const std::string path = "UI/Faulty" + std::to_string(n++);
        // In nlohmann::json a brace list made up of pairs that start with a string becomes an
        // object, and other lists become arrays. The extra braces around the component therefore
        // make "components" an array with one object in it.
        ResourceFiles::AddTemplate(path, {{"name", "Faulty"},
                                          {"components", {{{"type", c.type}, {"settings", nlohmann::json::parse(c.settings)}}}}});
        // A fresh capture for each case keeps an earlier case's error from satisfying this one.
        LogCapture log;
        SceneObject* faulty = Instantiate(*ResourceFiles::LoadTemplate(path));
        // The object itself is still created; the refused component is left out entirely instead
        // of being added with default settings.
        EXPECT_TRUE(faulty->GetAllComponents().empty());
        EXPECT_TRUE(log.Contains(LogChannel::Error, c.reason));
    }
}

}  // namespace
