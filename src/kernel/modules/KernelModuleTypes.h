#pragma once
// Makes the kernel modules available to the kernel template by name
// (engine::ComponentTypes): "GameDbInitializer" and "GameConnector", each with
// its "loadingStage" (and the connector's "keyError"). Calling it again is harmless.
namespace Zintar {

void RegisterKernelModuleTypes();

}  // namespace Zintar
