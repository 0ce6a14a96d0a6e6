/*
 * Lets the engine build the power-up side's components and the friend's animator behaviour from
 * data. Each entry ties a type name to a factory that makes a fresh object, reads any settings
 * into its fields and returns it as a shared pointer. Register has to run before a template or
 * animator graph that uses these names is built.
 */
#include "gameplay/distractions/PowerupComponentTypes.h"

#include <memory>
#include <string>

#include "gameplay/distractions/Distractions.h"
#include "gameplay/pickups/PickupManager.h"
#include "gameplay/powerups/Powerup.h"
#include "platform/engine/AnimatorController.h"
#include "platform/engine/ResourceFiles.h"
#include "platform/engine/StateMachineBehaviour.h"

namespace Zintar {

void PowerupComponentTypes::Register() {
    using engine::ComponentSettings;
    engine::ComponentTypes::Register("Powerup", [](const ComponentSettings& s) {
        auto power = std::make_shared<Powerup>();
        int kind = 0;
        if (s.Read("powerType", kind)) {
            // The range is tested before the cast, since the cast would accept a number such as -1
            // and yield a value matching no kind. DUSKO serves as the highest kind, so a kind
            // numbered after it needs this bound raised.
            if (kind < 0 || kind > static_cast<int>(Powerup::Type::DUSKO))
                throw engine::TemplateError("Powerup: unknown powerType " + std::to_string(kind));
            power->powerType = static_cast<Powerup::Type>(kind);
        }
        s.Read("weight", power->weight);
        s.Read("duration", power->duration);
        s.Read("bodyR", power->bodyPath);
        s.Read("shadowR", power->shadowPath);
        s.Read("glitter", power->glitterPath);
        return power;
    });
    engine::ComponentTypes::Register("PickupPoolObject", [](const ComponentSettings& s) {
        auto box = std::make_shared<PickupPoolObject>();
        s.Read("pickupType", box->pickupType);
        s.Read("stayDuration", box->stayDuration);
        return box;
    });
    engine::ComponentTypes::Register("Pibbo", [](const ComponentSettings& s) {
        auto dog = std::make_shared<Pibbo>();
        s.Read("runSpeed", dog->runSpeed);
        return dog;
    });
    engine::ComponentTypes::Register("DistractingFriend", [](const ComponentSettings& s) {
        auto friendActor = std::make_shared<DistractingFriend>();
        // Only the speed comes from data; the path positions keep the class defaults.
        s.Read("runSpeed", friendActor->runSpeed);
        return friendActor;
    });
    engine::StateMachineBehaviours::Register("DuskoStateMachine", [](const nlohmann::json& d) {
        auto behaviour = std::make_shared<DuskoStateMachine>();
        // Each key must be accounted for: "type" is skipped, and an unknown key or a wrong value
        // type throws. For "numberOfVariations", 3 is accepted but 3.0 is refused, because the
        // JSON library holds it as a float.
        for (const auto& [key, value] : d.items()) {
            if (key == "type") continue;
            if (key == "theDanceTrigger" && value.is_string()) {
                behaviour->theDanceTrigger = value.get<std::string>();
            } else if (key == "numberOfVariations" && value.is_number_integer()) {
                behaviour->numberOfVariations = value.get<int>();
            } else {
                throw engine::AnimatorControllerError("DuskoStateMachine: refused \"" + key + "\" (\"theDanceTrigger\" "
                                                      "is a string, \"numberOfVariations\" a whole number)");
            }
        }
        return behaviour;
    });
    engine::ComponentTypes::Register("DuskoTutorialZPositioner",
                                     [](const ComponentSettings&) { return std::make_shared<DuskoTutorialZPositioner>(); });
}

}  // namespace Zintar
