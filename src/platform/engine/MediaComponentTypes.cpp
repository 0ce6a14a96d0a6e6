/*
 * Teaches the component registry to build UI, animation and audio components from template
 * settings. Register ties each type name to a factory; a factory makes the component with its
 * defaults, overwrites the fields the settings give and throws TemplateError for values it
 * rejects. The Read helpers share that pattern: they return false and leave the output alone when
 * the settings yield nothing. RectTransform alone has a second step, PlaceRectTransform, because
 * its position depends on the parent's rectangle.
 */
#include "platform/engine/MediaComponentTypes.h"

#include "platform/engine/EventSystem.h"

#include <cmath>
#include <string>
#include <utility>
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
#include "platform/engine/LayoutGroup.h"
#include "platform/engine/Mask.h"
#include "platform/engine/RawImage.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/ResourceFiles.h"
#include "platform/engine/Text.h"
#include "platform/engine/Toggle.h"
#include "platform/engine/ToggleGroup.h"

namespace engine {

namespace {

// Returns whether a colour was given; the caller's default survives when it was not.
bool ReadColor(const ComponentSettings& s, Color& out) {
    std::vector<float> c;
    if (!s.Read("color", c)) return false;
    if (c.size() != 3 && c.size() != 4)
        throw TemplateError(s.TypeName() + ": \"color\" takes three or four numbers, got " + std::to_string(c.size()));
    // Alpha is optional: three numbers give an opaque colour, so 1, 0, 0 becomes (1, 0, 0, 1).
    out = Color(c[0], c[1], c[2], c.size() == 4 ? c[3] : 1.0f);
    return true;
}

bool ReadVector(const ComponentSettings& s, const char* key, Vector2& out) {
    std::vector<float> v;
    if (!s.Read(key, v)) return false;
    if (v.size() != 2)
        throw TemplateError(s.TypeName() + ": \"" + key + "\" takes two numbers, got " + std::to_string(v.size()));
    // Rejecting NaN here matters to ReadRect too, whose range and order checks are comparisons
    // that NaN would slip through.
    if (!std::isfinite(v[0]) || !std::isfinite(v[1]))
        throw TemplateError(s.TypeName() + ": \"" + key + "\" takes finite numbers");
    out = {v[0], v[1]};
    return true;
}

// The rectangle's settings, checked whole: anchors are fractions of the
// parent's rectangle, the lower-left one below and left of the upper-right.
struct RectSettings {
    // With no settings at all, the result is a 100 by 100 rectangle centred on the parent's
    // centre.
    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 pivot{0.5f, 0.5f};
    Vector2 sizeDelta{100, 100};
    Vector2 anchoredPosition{0, 0};
};

RectSettings ReadRect(const ComponentSettings& s) {
    RectSettings r;
    ReadVector(s, "anchorMin", r.anchorMin);
    ReadVector(s, "anchorMax", r.anchorMax);
    ReadVector(s, "pivot", r.pivot);
    ReadVector(s, "sizeDelta", r.sizeDelta);
    // Read here although MakeRectTransform does not use it: a malformed position is then rejected
    // when the component is made, before the placing step.
    ReadVector(s, "anchoredPosition", r.anchoredPosition);
    // Both corners are range-checked before their order, so an anchor of 1.2 is reported as out of
    // range and not as misplaced.
    for (const auto& [key, v] : {std::pair{"anchorMin", r.anchorMin}, std::pair{"anchorMax", r.anchorMax}})
        if (v.x < 0 || v.x > 1 || v.y < 0 || v.y > 1)
            throw TemplateError(std::string("RectTransform: \"") + key + "\" takes fractions from 0 to 1");
    // Equal values pass, giving a point or line anchor; a minimum x of 0.8 with a maximum x of 0.2
    // throws.
    if (r.anchorMin.x > r.anchorMax.x || r.anchorMin.y > r.anchorMax.y)
        throw TemplateError("RectTransform: \"anchorMin\" lies above or right of \"anchorMax\"");
    return r;
}

std::shared_ptr<Component> MakeRectTransform(const ComponentSettings& s) {
    const RectSettings r = ReadRect(s);
    return std::make_shared<RectTransform>(r.anchorMin, r.anchorMax, r.pivot, r.sizeDelta);
}

// Once the subtree is built: the anchored position is set against the
// parent's rectangle, which its own layout settings already give.
void PlaceRectTransform(Component& component, const ComponentSettings& s) {
    // Without a setting the position is still applied, as (0, 0), so the element is placed
    // relative to its anchors in either case.
    Vector2 anchoredPosition{0, 0};
    ReadVector(s, "anchoredPosition", anchoredPosition);
    // The cast is unchecked: it relies on this function being registered only together with
    // MakeRectTransform, which makes exactly that type.
    static_cast<RectTransform&>(component).SetAnchoredPosition(anchoredPosition);
}

// Turns a setting's name into an enum value by an exact, case-sensitive search of the table. Names
// passed over are collected on the way, so a failed search can list them all: an "axis" of
// "diagonal" is reported with "one of horizontal, vertical". The table is taken by reference to
// keep its length N, which the loop needs.
template <class E, std::size_t N>
bool ReadChoice(const ComponentSettings& s, const char* key, const std::pair<const char*, E> (&choices)[N], E& out) {
    std::string name;
    if (!s.Read(key, name)) return false;
    std::string known;
    for (const auto& [choice, value] : choices) {
        if (name == choice) {
            out = value;
            return true;
        }
        known += known.empty() ? choice : std::string(", ") + choice;
    }
    throw TemplateError(s.TypeName() + ": unknown \"" + key + "\" \"" + name + "\" (one of " + known + ")");
}

// These names are what templates must spell; a new enum value cannot be chosen from a template
// until it is added to its table.
constexpr std::pair<const char*, Image::Type> ImageTypes[] = {
    {"Simple", Image::Type::Simple}, {"Sliced", Image::Type::Sliced},
    {"Tiled", Image::Type::Tiled},   {"Filled", Image::Type::Filled}};
constexpr std::pair<const char*, Image::FillMethod> FillMethods[] = {
    {"Horizontal", Image::FillMethod::Horizontal}, {"Vertical", Image::FillMethod::Vertical},
    {"Radial90", Image::FillMethod::Radial90},     {"Radial180", Image::FillMethod::Radial180},
    {"Radial360", Image::FillMethod::Radial360}};

std::shared_ptr<Component> MakeImage(const ComponentSettings& s) {
    auto image = std::make_shared<Image>();
    ReadColor(s, image->color);
    std::string sprite;
    if (s.Read("sprite", sprite)) {
        if (sprite.empty()) throw TemplateError("Image: \"sprite\" names no sprite");
        // The name is not looked up here; the sprite is built from it with a null second argument.
        image->sprite = std::make_shared<Sprite>(sprite, nullptr);
    }
    ReadChoice(s, "type", ImageTypes, image->type);
    ReadChoice(s, "fillMethod", FillMethods, image->fillMethod);
    float fill = 1;
    if (s.Read("fillAmount", fill)) {
        // SetFillAmount would quietly clamp 1.5 to 1, so the template's mistake is caught first.
        // Writing the test as a negated range makes NaN fail it as well.
        if (!(fill >= 0 && fill <= 1)) throw TemplateError("Image: \"fillAmount\" takes a fraction from 0 to 1");
        image->SetFillAmount(fill);
    }
    s.Read("fillOrigin", image->fillOrigin);
    s.Read("fillClockwise", image->fillClockwise);
    s.Read("raycastTarget", image->raycastTarget);
    return image;
}

std::shared_ptr<Component> MakeCanvasGroup(const ComponentSettings& s) {
    auto g = std::make_shared<CanvasGroup>();
    float alpha = 1;
    // Alpha goes through its setter, and only when given; the other settings are read straight
    // into public fields, which keep their defaults otherwise.
    if (s.Read("alpha", alpha)) g->SetAlpha(alpha);
    s.Read("interactable", g->interactable);
    s.Read("blocksRaycasts", g->blocksRaycasts);
    s.Read("ignoreParentGroups", g->ignoreParentGroups);
    return g;
}

constexpr std::pair<const char*, TextAnchor> TextAnchors[] = {
    {"UpperLeft", TextAnchor::UpperLeft},   {"UpperCenter", TextAnchor::UpperCenter},
    {"UpperRight", TextAnchor::UpperRight}, {"MiddleLeft", TextAnchor::MiddleLeft},
    {"MiddleCenter", TextAnchor::MiddleCenter}, {"MiddleRight", TextAnchor::MiddleRight},
    {"LowerLeft", TextAnchor::LowerLeft},   {"LowerCenter", TextAnchor::LowerCenter},
    {"LowerRight", TextAnchor::LowerRight}};

std::shared_ptr<Component> MakeText(const ComponentSettings& s) {
    auto t = std::make_shared<Text>();
    s.Read("text", t->text);
    s.Read("fontSize", t->fontSize);
    ReadColor(s, t->color);
    ReadChoice(s, "alignment", TextAnchors, t->alignment);
    s.Read("resizeTextForBestFit", t->resizeTextForBestFit);
    s.Read("resizeTextMinSize", t->resizeTextMinSize);
    s.Read("resizeTextMaxSize", t->resizeTextMaxSize);
    // The sizes are checked after all reads, so the defaults take part: a template that gives only
    // the minimum is held against the default maximum. The check applies even when best fit is
    // off.
    if (t->fontSize <= 0) throw TemplateError("Text: \"fontSize\" takes a size above 0");
    if (t->resizeTextMinSize <= 0 || t->resizeTextMaxSize < t->resizeTextMinSize)
        throw TemplateError("Text: \"resizeTextMinSize\" takes a size above 0, at most \"resizeTextMaxSize\"");
    return t;
}

std::shared_ptr<Component> MakeMask(const ComponentSettings& s) {
    auto m = std::make_shared<Mask>();
    s.Read("showMaskGraphic", m->showMaskGraphic);
    return m;
}

// Lower case, unlike the image and text tables, and matched as such.
constexpr std::pair<const char*, LayoutGroup::Axis> LayoutAxes[] = {{"horizontal", LayoutGroup::Axis::Horizontal},
                                                                     {"vertical", LayoutGroup::Axis::Vertical}};

std::shared_ptr<Component> MakeLayoutGroup(const ComponentSettings& s) {
    auto g = std::make_shared<LayoutGroup>();
    ReadChoice(s, "axis", LayoutAxes, g->axis);
    s.Read("spacing", g->spacing);
    return g;
}

std::shared_ptr<Component> MakeButton(const ComponentSettings& s) {
    auto b = std::make_shared<Button>();
    s.Read("interactable", b->interactable);
    return b;
}

std::shared_ptr<Component> MakeToggle(const ComponentSettings& s) {
    auto t = std::make_shared<Toggle>();
    bool on = false;
    // The state is set through a method and only when given, so a template without "isOn" leaves
    // the toggle as constructed.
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
        // A missing controller stops the build, whereas MakeAudioSource only warns about a missing
        // clip.
        if (!controller) throw TemplateError("Animator: no controller at '" + path + "'");
        a->SetRuntimeAnimatorController(std::move(controller));
    }
    // Without "updateMode" the animator keeps its own default; an unknown name throws rather than
    // falling back to it.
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
        // A missing clip is tolerated: the warning is logged, the null clip is set and the
        // remaining settings are still read.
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

// Makes these type names available to templates, so it has to run before a template that uses them
// is built. The names are the ones templates refer to. Types registered by template argument alone
// have no factory here, so none of the checks above apply to them.
void MediaComponentTypes::Register() {
    ComponentTypes::Register<Canvas>("Canvas");
    ComponentTypes::Register<EventTrigger>("EventTrigger");
    ComponentTypes::Register<EventSystem>("EventSystem");
    // The order of the two functions matters: the first creates the component, the second places
    // it once the subtree exists.
    ComponentTypes::Register("RectTransform", MakeRectTransform, PlaceRectTransform);
    ComponentTypes::Register("Image", MakeImage);
    ComponentTypes::Register<RawImage>("RawImage");
    ComponentTypes::Register<InputField>("InputField");
    ComponentTypes::Register("CanvasGroup", MakeCanvasGroup);
    ComponentTypes::Register("Text", MakeText);
    ComponentTypes::Register("Button", MakeButton);
    ComponentTypes::Register("LayoutGroup", MakeLayoutGroup);
    ComponentTypes::Register("Mask", MakeMask);
    ComponentTypes::Register("Toggle", MakeToggle);
    ComponentTypes::Register("ToggleGroup", MakeToggleGroup);
    ComponentTypes::Register("Animator", MakeAnimator);
    ComponentTypes::Register("AudioSource", MakeAudioSource);
}

}  // namespace engine
