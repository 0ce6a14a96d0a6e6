/*
 * Registers the start scene's component types, each with a factory and, where it refers to other
 * objects, a placing function. The factory sees only the settings: it refuses bad ones with a
 * TemplateError and returns a component whose object references are still unset. The placing
 * function gets that component once its objects can be searched, reads the same settings again,
 * resolves the paths and connects the button clicks. A setting checked in a factory therefore has
 * to be read under the same key in its placing function.
 */
#include "levelflow/start/StartComponentTypes.h"

#include <map>
#include <memory>
#include <string>

#include "levelflow/start/StartScene.h"
#include "platform/engine/Button.h"
#include "platform/engine/Collider2D.h"
#include "platform/engine/Image.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/ResourceFiles.h"
#include "platform/engine/ScrollRect.h"
#include "platform/engine/Text.h"
#include "popups/agegate/ModalUnderAgeScreenPopup.h"
#include "popups/agegate/ModalUnderAgeScrollControl.h"
#include "popups/characters/WheelTriggers.h"

namespace Zintar {

namespace {

using engine::ComponentSettings;
using engine::ComponentTypes;
using engine::TemplateError;

// Searches from the owner's own transform and throws when nothing is found, so callers can use the
// returned reference without a null test. The type and key serve only the error text.
engine::SceneObject& Below(const engine::Component& owner, const std::string& type, const std::string& key,
                           const std::string& path) {
    auto* found = owner.transform().Find(path);
    if (!found) throw TemplateError(type + ": \"" + key + "\" finds nothing at '" + path + "'");
    return found->sceneObject();
}

// Declared without a body on purpose of the error text below: BelowWith works only for types that
// have a specialisation here, and using it with another one fails at link time.
template <class T>
const char* NameOf();
template <>
const char* NameOf<engine::Text>() { return "Text"; }
template <>
const char* NameOf<engine::Image>() { return "Image"; }
template <>
const char* NameOf<engine::Button>() { return "Button"; }

// Fails in two distinct ways: Below throws when the path leads nowhere, and this throws when the
// object is there but lacks the component.
template <class T>
T& BelowWith(const engine::Component& owner, const std::string& type, const std::string& key,
             const std::string& path) {
    auto* component = Below(owner, type, key, path).GetComponent<T>();
    if (!component) throw TemplateError(type + ": \"" + key + "\" at '" + path + "' has no " + NameOf<T>());
    return *component;
}

// A missing key gives nullptr, which leaves the sprite unset; a key that is present but empty is
// an error. The sprite is made from its name alone.
std::shared_ptr<engine::Sprite> ReadSprite(const ComponentSettings& s, const char* key) {
    std::string name;
    if (!s.Read(key, name)) return nullptr;
    if (name.empty()) throw TemplateError(s.TypeName() + ": \"" + key + "\" names no sprite");
    return std::make_shared<engine::Sprite>(name, nullptr);
}

// The loader's links, checked by name before the scene is built.
const char* const LoaderLinks[] = {"loadingTip", "loadingBar", "loadingFill", "fbButton",
                                   "soundButton", "tapToPlayButton", "underAgeScreen"};

// Runs twice for each loader: in the factory, to refuse unknown names early, and in PlaceLoader,
// to get the paths. The map is sorted by name, so links are resolved in that order and not as
// written. If "loadingFill" fails, "fbButton" and "loadingBar" are already set, while "loadingTip"
// and the later ones are not.
std::map<std::string, std::string> ReadLoaderLinks(const ComponentSettings& s) {
    std::map<std::string, std::string> links;
    s.Read("links", links);
    for (const auto& [name, path] : links) {
        bool known = false;
        for (const char* link : LoaderLinks) known = known || name == link;
        if (!known) throw TemplateError("StartingLoader: no link is named \"" + name + "\"");
    }
    return links;
}

void PlaceLoader(engine::Component& component, const ComponentSettings& s) {
    auto& loader = static_cast<StartingLoader&>(component);
    const std::string type = "StartingLoader";
    for (const auto& [name, path] : ReadLoaderLinks(s)) {
        if (name == "loadingTip") {
            loader.loadingTip = &BelowWith<engine::Text>(loader, type, name, path);
        } else if (name == "loadingFill") {
            loader.loadingFill = &BelowWith<engine::Image>(loader, type, name, path);
        } else if (name == "tapToPlayButton") {
            auto& button = BelowWith<engine::Button>(loader, type, name, path);
            loader.tapToPlayButton = &button;
            // The listener holds a Ref and tests it at each click, so a click after the loader is
            // gone does nothing. The scene name passed is empty because the handler ignores it.
            engine::Ref<StartingLoader> self(&loader);
            button.onClick.AddListener([self] {
                if (auto* live = self.Get()) live->OnClickHandlerLoadLevel("");
            });
        } else {
            // The last case takes whatever name is left, which is right only because
            // ReadLoaderLinks let through just the names in LoaderLinks. A name added to that list
            // needs its own case here, or its object would replace underAgeScreen.
            engine::SceneObject* object = &Below(loader, type, name, path);
            (name == "loadingBar"   ? loader.loadingBar
             : name == "fbButton"   ? loader.fbButton
             : name == "soundButton" ? loader.soundButton
                                     : loader.underAgeScreen) = object;
        }
    }
}

// Both buttons are optional, and neither is stored: the select screen only listens to them. The
// handlers are bound by name, so the strings must match the entries in
// StartingSelectScreen::Messages.
void PlaceSelectScreen(engine::Component& component, const ComponentSettings& s) {
    auto& select = static_cast<StartingSelectScreen&>(component);
    const std::string type = "StartingSelectScreen";
    std::string path;
    if (s.Read("selectScreen", path)) select.selectScreen = &Below(select, type, "selectScreen", path);
    if (s.Read("duskoButton", path))
        BelowWith<engine::Button>(select, type, "duskoButton", path).onClick.AddPersistentListener(select, "OnClickHandlerDusko");
    if (s.Read("vossaButton", path))
        BelowWith<engine::Button>(select, type, "vossaButton", path).onClick.AddPersistentListener(select, "OnClickHandlerVossa");
}

// Nothing is stored in the popup, so the component is used without a cast; only the button's click
// is connected to it.
void PlaceAgeScreen(engine::Component& component, const ComponentSettings& s) {
    std::string path;
    if (s.Read("okButton", path))
        BelowWith<engine::Button>(component, "ModalUnderAgeScreenPopup", "okButton", path)
            .onClick.AddPersistentListener(component, "OnClickAgeOkButton");
}

// The wheel's path settings, which its factory checks for empty text. "scrollSensitivity" is a
// number and is checked apart from them.
const char* const WheelKeys[] = {"itemTemplate", "list",          "upAnchor",       "centreAnchor",
                                 "downAnchor",   "arrowUpButton", "arrowDownButton"};

// An anchor's trigger: its rectangle's size (a thin line without one) and its kind of anchor.
template <class Anchor>
void MakeAnchor(engine::SceneObject& anchor, float width) {
    // An existing collider is kept with its own size and settings, and so is an existing anchor
    // component; only what is absent is added.
    if (!anchor.GetComponent<engine::Collider2D>()) {
        auto* rect = anchor.GetComponent<engine::RectTransform>();
        const auto size = rect ? rect->rect().size() : engine::Vector2{width, 2};
        anchor.AddComponent<engine::BoxCollider2D>(size)->isTrigger = true;
    }
    if (!anchor.GetComponent<Anchor>()) anchor.AddComponent<Anchor>();
}

// The order matters: the list must be resolved before the scroll view can take it as content, and
// the anchors before their triggers are made. Each setting is optional, so the later steps test
// the references again.
void PlaceAgeWheel(engine::Component& component, const ComponentSettings& s) {
    auto& wheel = static_cast<ModalUnderAgeScrollControl&>(component);
    const std::string type = "ModalUnderAgeScrollControl";
    std::string path;
    if (s.Read("itemTemplate", path)) wheel.ItemTamplateYear = &Below(wheel, type, "itemTemplate", path);
    if (s.Read("list", path)) {
        auto& list = Below(wheel, type, "list", path);
        // Below proves only that the object exists. The RectTransform is required here because the
        // scroll view takes it as its content further down.
        if (!list.GetComponent<engine::RectTransform>())
            throw TemplateError(type + ": \"list\" at '" + path + "' has no RectTransform");
        wheel.ParentAnch = &list;
    }
    if (s.Read("upAnchor", path)) wheel.UpAnch = &Below(wheel, type, "upAnchor", path);
    if (s.Read("centreAnchor", path)) wheel.CentarAnch = &Below(wheel, type, "centreAnchor", path);
    if (s.Read("downAnchor", path)) wheel.DownAnch = &Below(wheel, type, "downAnchor", path);
    if (s.Read("arrowUpButton", path)) {
        auto& button = BelowWith<engine::Button>(wheel, type, "arrowUpButton", path);
        button.onClick.AddPersistentListener(wheel, "OnClickArrowUP");
        // The wheel keeps the arrow's object, not its Button component.
        wheel.ArrowUpButton = &button.sceneObject();
    }
    if (s.Read("arrowDownButton", path)) {
        auto& button = BelowWith<engine::Button>(wheel, type, "arrowDownButton", path);
        button.onClick.AddPersistentListener(wheel, "OnClickArrowDOWN");
        wheel.ArrowDownButton = &button.sceneObject();
    }
    // The wheel's object is its scroll view: the drags and the mouse wheel move the list.
    auto* view = wheel.sceneObject().GetComponent<engine::ScrollRect>();
    // The scroll direction and "scrollSensitivity" apply only to a view made here; a view already
    // on the object keeps its own values.
    if (!view) {
        view = wheel.sceneObject().AddComponent<engine::ScrollRect>();
        view->horizontal = false;
        s.Read("scrollSensitivity", view->scrollSensitivity);
    }
    // Also done for an existing view, whose content is replaced when a list was given and left
    // alone when none was.
    if (auto* list = wheel.ParentAnch.Get()) view->content = list->GetComponent<engine::RectTransform>();
    wheel.scrollView = view;
    auto* own = wheel.sceneObject().GetComponent<engine::RectTransform>();
    // The width for anchors without a rectangle of their own: below a wheel 300 wide such an
    // anchor gets a 300 by 2 trigger, and 100 by 2 when the wheel has no rectangle either.
    const float width = own ? own->rect().width : 100;
    if (auto* a = wheel.UpAnch.Get()) MakeAnchor<AnchUPTriger>(*a, width);
    if (auto* a = wheel.CentarAnch.Get()) MakeAnchor<AnchCenterTriger>(*a, width);
    if (auto* a = wheel.DownAnch.Get()) MakeAnchor<AnchDownTriger>(*a, width);
}

// Refuses keys that are present but empty; an absent key passes, because Read returns false and
// the second test is skipped. The paths are not kept: the placing function reads them again.
template <class T>
std::shared_ptr<engine::Component> CheckedPaths(const ComponentSettings& s, std::initializer_list<const char*> keys) {
    std::string path;
    for (const char* key : keys)
        if (s.Read(key, path) && path.empty()) throw TemplateError(s.TypeName() + ": \"" + key + "\" is empty");
    return std::make_shared<T>();
}

}  // namespace

// Types without a placing function have no paths to resolve. A new type that refers to other
// objects needs both parts.
void StartComponentTypes::Register() {
    ComponentTypes::Register(
        "StartingLoader",
        [](const ComponentSettings& s) {
            // Called only for its check; the links are read again in PlaceLoader.
            ReadLoaderLinks(s);
            return std::make_shared<StartingLoader>();
        },
        PlaceLoader);
    // Sprites are given by name and need no search, so the factory can set them itself. The
    // controller finds its sound button later, in its own OnStart.
    ComponentTypes::Register("TapToPlayController", [](const ComponentSettings& s) {
        auto controller = std::make_shared<TapToPlayController>();
        controller->musicOn = ReadSprite(s, "musicOn");
        controller->musicOff = ReadSprite(s, "musicOff");
        return controller;
    });
    ComponentTypes::Register(
        "StartingSelectScreen",
        [](const ComponentSettings& s) {
            return CheckedPaths<StartingSelectScreen>(s, {"selectScreen", "duskoButton", "vossaButton"});
        },
        PlaceSelectScreen);
    ComponentTypes::Register<LoadingDefinitions>("LoadingDefinitions");
    ComponentTypes::Register(
        "ModalUnderAgeScreenPopup",
        [](const ComponentSettings& s) { return CheckedPaths<ModalUnderAgeScreenPopup>(s, {"okButton"}); },
        PlaceAgeScreen);
    ComponentTypes::Register(
        "ModalUnderAgeScrollControl",
        [](const ComponentSettings& s) {
            for (const char* key : WheelKeys) {
                std::string path;
                if (s.Read(key, path) && path.empty()) throw TemplateError(s.TypeName() + ": \"" + key + "\" is empty");
            }
            float sensitivity = 0;
            // Written as a negation so that a NaN is refused too; a test for 0 or below would let
            // it through.
            if (s.Read("scrollSensitivity", sensitivity) && !(sensitivity > 0))
                throw TemplateError(s.TypeName() + ": \"scrollSensitivity\" must be above 0");
            return std::make_shared<ModalUnderAgeScrollControl>();
        },
        PlaceAgeWheel);
}

}  // namespace Zintar
