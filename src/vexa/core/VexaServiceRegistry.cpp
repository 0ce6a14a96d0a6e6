/*
 * Keeps factories in one process-wide map, where registering a name again replaces its factory.
 */
#include "vexa/core/VexaServiceRegistry.h"

namespace Zintar::Plugins::Vexa {

namespace {
std::map<std::string, VexaServiceRegistry::Factory>& Factories() {
    // Built on first use, so static initialisers in other source files can register whatever their
    // order.
    static std::map<std::string, VexaServiceRegistry::Factory> factories;
    return factories;
}
}  // namespace

void VexaServiceRegistry::Register(const std::string& fullName, Factory factory) {
    Factories()[fullName] = std::move(factory);
}

const VexaServiceRegistry::Factory* VexaServiceRegistry::Find(const std::string& fullName) {
    auto found = Factories().find(fullName);
    // Points into the map, so it dangles after ResetForTests.
    return found == Factories().end() ? nullptr : &found->second;
}

void VexaServiceRegistry::ResetForTests() { Factories().clear(); }

}  // namespace Zintar::Plugins::Vexa
