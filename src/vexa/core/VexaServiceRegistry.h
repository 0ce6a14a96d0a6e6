#pragma once
// The SDK's service classes by name: the manager creates a service wrapper
// from the factory registered under its full class name
// ("Zintar.Plugins.Vexa.VexaAudience"), handing it the manager. A name with
// no factory is a class that is not part of this build.
//
// Process-wide; ResetForTests() forgets every factory.
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "vexa/core/IVexaService.h"
#include "vexa/core/IVexaServiceManager.h"

namespace Zintar::Plugins::Vexa {

class VexaServiceRegistry {
public:
    using Factory = std::function<std::shared_ptr<IVexaService>(IVexaServiceManager&)>;

    static void Register(const std::string& fullName, Factory factory);
    static const Factory* Find(const std::string& fullName);
    static void ResetForTests();
};

}  // namespace Zintar::Plugins::Vexa
