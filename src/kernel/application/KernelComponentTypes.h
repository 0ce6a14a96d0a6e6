#pragma once
// Makes the kernel's components available to template and scene
// descriptions by name (engine::ComponentTypes): "GameApplication",
// "GameInitializer", "SplashScreen", "TaskQueue", "NullRealtimeService".
// Whoever composes the program calls it once; calling it again is harmless.
namespace Zintar {

void RegisterKernelComponentTypes();

}  // namespace Zintar
