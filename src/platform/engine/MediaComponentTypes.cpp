#include "platform/engine/MediaComponentTypes.h"

#include <string>
#include <vector>

#include "platform/engine/Animator.h"
#include "platform/engine/AudioResources.h"
#include "platform/engine/AudioSource.h"
#include "platform/engine/Button.h"
#include "platform/engine/Canvas.h"
#include "platform/engine/CanvasGroup.h"
#include "platform/engine/Debug.h"
#include "platform/engine/EventTrigger.h"
#include "platform/engine/Image.h"
#include "platform/engine/InputField.h"
#include "platform/engine/RawImage.h"
#include "platform/engine/ResourceFiles.h"
#include "platform/engine/Text.h"
#include "platform/engine/Toggle.h"
#include "platform/engine/ToggleGroup.h"

namespace engine {

namespace {

std::shared_ptr<Component> MakeCanvasGroup(const ComponentSettings& s) {
    auto g = std::make_shared<CanvasGroup>();
    float alpha = 1;
    if (s.Read("alpha", alpha)) g->SetAlpha(alpha);
    s.Read("interactable", g->interactable);
    s.Read("blocksRaycasts", g->blocksRaycasts);
    s.Read("ignoreParentGroups", g->ignoreParentGroups);
    return g;
}

std::shared_ptr<Component> MakeText(const ComponentSettings& s) {
    auto t = std::make_shared<Text>();
    s.Read("text", t->text);
    s.Read("fontSize", t->fontSize);
    std::vector<float> color;
    if (s.Read("color", color)) {
        if (color.size() != 3 && color.size() != 4)
            throw TemplateError("Text: \"color\" takes three or four numbers, got " + std::to_string(color.size()));
        t->color = Color(color[0], color[1], color[2], color.size() == 4 ? color[3] : 1.0f);
    }
    return t;
}

std::shared_ptr<Component> MakeButton(const ComponentSettings& s) {
    auto b = std::make_shared<Button>();
    s.Read("interactable", b->interactable);
    return b;
}

std::shared_ptr<Component> MakeToggle(const ComponentSettings& s) {
    auto t = std::make_shared<Toggle>();
    bool on = false;
    if (s.Read("isOn", on)) t->SetIsOnWithoutNotify(on);
    s.Read("interactable", t->interactable);
    return t;
}

std::shared_ptr<Component> MakeToggleGroup(const ComponentSettings& s) {
    auto g = std::make_shared<ToggleGroup>();
    s.Read("allowSwitchOff", g->allowSwitchOff);
    return g;
}

std::shared_ptr<Component> MakeAnimator(const ComponentSettings& s) {
    auto a = std::make_shared<Animator>();
    std::string path;
    if (s.Read("controller", path)) {
        auto controller = AnimatorControllers::Load(path);
        if (!controller) throw TemplateError("Animator: no controller at '" + path + "'");
        a->SetRuntimeAnimatorController(std::move(controller));
    }
    std::string mode;
    if (s.Read("updateMode", mode)) {
        if (mode == "Normal")
            a->updateMode = AnimatorUpdateMode::Normal;
        else if (mode == "UnscaledTime")
            a->updateMode = AnimatorUpdateMode::UnscaledTime;
        else
            throw TemplateError("Animator: unknown \"updateMode\" \"" + mode + "\"");
    }
    s.Read("keepAnimatorStateOnDisable", a->keepAnimatorStateOnDisable);
    return a;
}

std::shared_ptr<Component> MakeAudioSource(const ComponentSettings& s) {
    auto a = std::make_shared<AudioSource>();
    std::string path;
    if (s.Read("clip", path)) {
        auto clip = AudioResources::LoadClip(path);
        if (!clip) Debug::LogWarning("AudioSource: no clip at '" + path + "'; the source has none");
        a->SetClip(std::move(clip));
    }
    s.Read("loop", a->loop);
    s.Read("mute", a->mute);
    float volume = 1;
    if (s.Read("volume", volume)) a->SetVolume(volume);
    s.Read("playOnAwake", a->playOnAwake);
    return a;
}

}  // namespace

void MediaComponentTypes::Register() {
    ComponentTypes::Register<Canvas>("Canvas");
    ComponentTypes::Register<EventTrigger>("EventTrigger");
    ComponentTypes::Register<Image>("Image");
    ComponentTypes::Register<RawImage>("RawImage");
    ComponentTypes::Register<InputField>("InputField");
    ComponentTypes::Register("CanvasGroup", MakeCanvasGroup);
    ComponentTypes::Register("Text", MakeText);
    ComponentTypes::Register("Button", MakeButton);
    ComponentTypes::Register("Toggle", MakeToggle);
    ComponentTypes::Register("ToggleGroup", MakeToggleGroup);
    ComponentTypes::Register("Animator", MakeAnimator);
    ComponentTypes::Register("AudioSource", MakeAudioSource);
}

}  // namespace engine
