/*
 * Ties the names used in template and scene descriptions to factories for the kernel's components.
 * Four factories follow one pattern: create the object, let the settings fill chosen public fields
 * by key, and hand the object back. The fifth type has nothing to configure and is registered by
 * type alone. The text keys belong to the descriptions, so a field can be renamed in C++ as long
 * as its key stays as it is.
 */
#include "kernel/application/KernelComponentTypes.h"

#include "kernel/application/GameApplication.h"
#include "kernel/application/GameInitializer.h"
#include "kernel/application/SplashScreen.h"
#include "core/tasks/TaskQueue.h"
#include "contracts/levelflow/NullRealtimeService.h"
#include "platform/engine/ResourceFiles.h"

namespace Zintar {

void RegisterKernelComponentTypes() {
    using engine::ComponentSettings;
    using engine::ComponentTypes;
    ComponentTypes::Register("GameApplication", [](const ComponentSettings& s) {
        auto kernel = std::make_shared<GameApplication>();
        s.Read("initTimeout", kernel->initTimeout);
        s.Read("AllowSynchronousCreation", kernel->AllowSynchronousCreation);
        s.Read("synchronousCreationFallbackScene", kernel->synchronousCreationFallbackScene);
        s.Read("targetFrameRate", kernel->targetFrameRate);
        return kernel;
    });
    ComponentTypes::Register("GameInitializer", [](const ComponentSettings& s) {
        auto initializer = std::make_shared<GameInitializer>();
        s.Read("openingScene", initializer->openingScene);
        return initializer;
    });
    // Pictures and the transition material are assets of the scene: set them in code.
    ComponentTypes::Register("SplashScreen", [](const ComponentSettings& s) {
        auto splash = std::make_shared<SplashScreen>();
        s.Read("autoFit", splash->autoFit);
        s.Read("cyclic", splash->cyclic);
        s.Read("autoStart", splash->autoStart);
        return splash;
    });
    // autoStart is the only setting read here; the splash screen reads the same flag, which it
    // inherits from this class.
    ComponentTypes::Register("TaskQueue", [](const ComponentSettings& s) {
        auto queue = std::make_shared<TaskQueue>();
        s.Read("autoStart", queue->autoStart);
        return queue;
    });
    ComponentTypes::Register<NullRealtimeService>("NullRealtimeService");
}

}  // namespace Zintar
