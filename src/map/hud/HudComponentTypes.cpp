/*
 * Registers the factory that turns the corridor HUD's scene data into a UIMap. It only stores
 * paths, handler names and button entries; UIMap::ResolveSceneLinks looks up the objects once the
 * component is created.
 */
#include "map/hud/HudComponentTypes.h"

#include <memory>

#include "map/hud/UIMap.h"
#include "platform/engine/ResourceFiles.h"

namespace Zintar {

void HudComponentTypes::Register() {
    engine::ComponentTypes::Register("UIMap", [](const engine::ComponentSettings& s) {
        auto hud = std::make_shared<UIMap>();
        s.Read("links", hud->sceneLinks);
        s.Read("clicks", hud->clickLinks);
        nlohmann::json buttons;
        // The list is optional, but when present it must be well formed: one bad entry throws and
        // no component is returned.
        if (s.Read("hudButtons", buttons)) {
            if (!buttons.is_array()) throw engine::TemplateError("UIMap: \"hudButtons\" is not a list");
            for (const auto& entry : buttons) {
                if (!entry.is_object() || !entry.contains("kind") || !entry["kind"].is_number_integer() ||
                    !entry.contains("button") || !entry["button"].is_string() ||
                    (entry.contains("hasParent") && !entry["hasParent"].is_boolean()))
                    throw engine::TemplateError("UIMap: a \"hudButtons\" entry needs an integer \"kind\" and a \"button\" path");
                UIMap::HudButtonLink link;
                link.kind = static_cast<UIMapButtons>(entry["kind"].get<int>());
                link.button = entry["button"].get<std::string>();
                // Without "hasParent" the value is false; a value that is not a boolean was
                // already refused above.
                link.hasParent = entry.value("hasParent", false);
                hud->hudButtonLinks.push_back(link);
            }
        }
        return hud;
    });
}

}  // namespace Zintar
