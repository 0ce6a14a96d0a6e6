/*
 * Maps type names to factories in one mutex-guarded table, made on first use. Register fills it,
 * and Create looks a type up to build a behaviour from its description.
 */
#include "platform/engine/StateMachineBehaviour.h"

#include <map>
#include <mutex>

#include "platform/engine/AnimatorController.h"

namespace engine {

namespace {

struct Factories {
    std::mutex mutex;
    // The transparent comparison lets find take a string_view without making a string.
    std::map<std::string, StateMachineBehaviours::Factory, std::less<>> byType;
};

Factories& Table() {
    static Factories table;
    return table;
}

}  // namespace

void StateMachineBehaviours::Register(std::string type, Factory factory) {
    if (type.empty() || !factory) throw std::invalid_argument("StateMachineBehaviours::Register: a type and a factory are needed");
    auto& table = Table();
    std::lock_guard lock(table.mutex);
    table.byType[std::move(type)] = std::move(factory);
}

bool StateMachineBehaviours::IsRegistered(std::string_view type) {
    auto& table = Table();
    std::lock_guard lock(table.mutex);
    return table.byType.find(type) != table.byType.end();
}

std::shared_ptr<StateMachineBehaviour> StateMachineBehaviours::Create(std::string_view type,
                                                                      const nlohmann::json& description) {
    // The factory is copied under the lock and called after its release. The mutex is not
    // recursive, so a factory that itself registers or creates a type would otherwise lock it
    // twice.
    Factory factory;
    {
        auto& table = Table();
        std::lock_guard lock(table.mutex);
        const auto found = table.byType.find(type);
        if (found == table.byType.end())
            throw AnimatorControllerError("no state behaviour of the type \"" + std::string(type) + "\" is registered");
        factory = found->second;
    }
    return factory(description);
}

}  // namespace engine
