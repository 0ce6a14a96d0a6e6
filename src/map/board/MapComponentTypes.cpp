/*
 * Turns the settings of a scene description into the map's components. Each factory makes a
 * component and copies plain values into it; scene references are mostly kept as paths, because
 * the other objects cannot be looked up from the settings alone. MapUI turns its stored paths into
 * references when it is created, while the lives counter gets a second function that looks up its
 * parts once it sits on an object. Register has to run before a description that names these types
 * is loaded.
 */
#include "map/board/MapComponentTypes.h"

#include <memory>

#include "contracts/map/MapImagesHolder.h"
#include "map/board/GateListElement.h"
#include "map/board/MapModelScrollCopier.h"
#include "map/board/MapNativeBackHandler.h"
#include "economy/views/EnergyCounterView.h"
#include "map/board/MapUI.h"
#include "map/relays/MapUIAnimEvents.h"
#include "platform/engine/Debug.h"
#include "platform/engine/ResourceFiles.h"

namespace Zintar {

namespace {

// An empty name gives a null sprite instead of a sprite without a name, so an image painted with
// it gets no sprite at all.
std::shared_ptr<engine::Sprite> Named(const std::string& name) {
    return name.empty() ? nullptr : std::make_shared<engine::Sprite>(name, nullptr);
}

std::shared_ptr<engine::Component> MakeMapUI(const engine::ComponentSettings& s) {
    auto ui = std::make_shared<MapUI>();
    s.Read("mapPrefabs", ui->mapPrefabs);
    s.Read("gateIndexes", ui->gateIndexes);
    s.Read("gateRequirements", ui->gateRequirements);
    // Links and clicks are only stored here. MapUI::ResolveSceneLinks looks them up from OnCreate,
    // when the component has a place in the scene tree.
    s.Read("links", ui->sceneLinks);
    s.Read("clicks", ui->clickLinks);
    std::map<std::string, std::string> sprites;
    if (s.Read("sprites", sprites)) {
        // A key absent from the description is treated like an empty name and leaves that sprite
        // null. The find avoids operator[], which would insert the missing key into the map.
        auto pick = [&sprites](const char* key) {
            auto it = sprites.find(key);
            return Named(it == sprites.end() ? "" : it->second);
        };
        ui->starOn = pick("starOn");
        ui->starOff = pick("starOff");
        ui->vanquishedLevelSprite = pick("vanquishedLevelSprite");
        ui->currentLevelSprite = pick("currentLevelSprite");
        ui->disabledLevelSprite = pick("disabledLevelSprite");
        ui->graduationLevelSprite = pick("graduationLevelSprite");
        ui->gateSprite = pick("gateSprite");
        ui->gateSpriteUnlocked = pick("gateSpriteUnlocked");
        ui->dusko = pick("dusko");
        ui->vossa = pick("vossa");
    }
    nlohmann::json hud;
    if (s.Read("hudButtons", hud)) {
        if (!hud.is_array()) throw engine::TemplateError("MapUI: \"hudButtons\" is not a list");
        for (const auto& entry : hud) {
            MapUI::HudButtonLink link;
            // "kind" is the number of the UIMapButtons value, so renumbering that enum changes
            // what existing descriptions mean. "kind" and "button" are required, and at() throws
            // when either is missing; "hasParent" may be left out and is then false.
            link.kind = static_cast<UIMapButtons>(entry.at("kind").get<int>());
            link.button = entry.at("button").get<std::string>();
            link.hasParent = entry.value("hasParent", false);
            ui->hudButtonLinks.push_back(link);
        }
    }
    return ui;
}

std::shared_ptr<engine::Component> MakeStation(const engine::ComponentSettings& s) {
    auto station = std::make_shared<LevelStation>();
    s.Read("isGate", station->isGate);
    s.Read("gateRequirements", station->gateRequirements);
    return station;
}

std::shared_ptr<engine::Component> MakeHill(const engine::ComponentSettings& s) {
    auto hill = std::make_shared<MapPrefabElement>();
    s.Read("height", hill->height);
    s.Read("heightOffset", hill->heightOffset);
    return hill;
}

// The object at `path` below `from` (the object itself for an empty path); logged when missing.
engine::SceneObject* At(engine::SceneObject& from, const std::string& path) {
    if (path.empty()) return &from;
    auto* found = from.transform().Find(path);
    if (!found) engine::Debug::LogWarning("EnergyCounterView - nothing at " + path + " below " + from.name());
    return found ? &found->sceneObject() : nullptr;
}

// The lives counter's texts and heart sets, by path below the counter's object.
void PlaceEnergyCounter(engine::Component& component, const engine::ComponentSettings& s) {
    // The cast is unchecked and holds because this function is registered for "EnergyCounterView"
    // alone, whose factory makes exactly that type. The paths start at the view's own object,
    // which is why this work cannot be done in the factory.
    auto& view = static_cast<EnergyCounterView&>(component);
    auto& self = view.sceneObject();
    std::string path;
    if (s.Read("energyCounter", path))
        if (auto* o = At(self, path)) view.energyCounter = engine::Ref<engine::Text>(o->GetComponent<engine::Text>());
    if (s.Read("timerCounter", path))
        if (auto* o = At(self, path)) view.timerCounter = engine::Ref<engine::Text>(o->GetComponent<engine::Text>());
    // A path that leads nowhere is logged by At and left out, so the list gets shorter and the
    // later hearts move up one place. With three paths and the second one missing, the third heart
    // ends at index 1.
    auto list = [&](const char* key, std::vector<engine::Ref<engine::SceneObject>>& into) {
        std::vector<std::string> paths;
        if (!s.Read(key, paths)) return;
        for (const auto& p : paths)
            if (auto* o = At(self, p)) into.emplace_back(o);
    };
    list("fullEnergyList", view.fullEnergyList);
    list("partialEnergyList", view.partialEnergyList);
    list("emptyEnergyList", view.emptyEnergyList);
}

}  // namespace

void MapComponentTypes::Register() {
    using engine::ComponentTypes;
    ComponentTypes::Register("MapUI", MakeMapUI);
    ComponentTypes::Register("LevelStation", MakeStation);
    ComponentTypes::Register("MapPrefabElement", MakeHill);
    // Only the range comes from the description. MapUI::ResolveSceneLinks supplies the content
    // when it is still empty, and until then setting the position moves nothing on screen.
    ComponentTypes::Register("MapScrollRect", [](const engine::ComponentSettings& s) {
        auto scroll = std::make_shared<MapScrollRect>();
        s.Read("scrollRange", scroll->scrollRange);
        return scroll;
    });
    ComponentTypes::Register<MapModelScrollCopier>("MapModelScrollCopier");
    ComponentTypes::Register<MapNativeBackHandler>("MapNativeBackHandler");
    // As with MapUI, the links, position holders and arrows are kept as descriptions here, not as
    // resolved references.
    ComponentTypes::Register("TutorialMapUI", [](const engine::ComponentSettings& s) {
        auto tutorial = std::make_shared<TutorialMapUI>();
        s.Read("links", tutorial->sceneLinks);
        s.Read("positionHolders", tutorial->positionHolderLinks);
        s.Read("arrows", tutorial->arrowLinks);
        return tutorial;
    });
    ComponentTypes::Register<MapImagesHolder>("MapImagesHolder");
    ComponentTypes::Register<MapUIAnimEvents>("MapUIAnimEvents");
    ComponentTypes::Register(
        "EnergyCounterView", [](const engine::ComponentSettings&) { return std::make_shared<EnergyCounterView>(); },
        PlaceEnergyCounter);
    ComponentTypes::Register<GateListElement>("GateListElement");
}

}  // namespace Zintar
