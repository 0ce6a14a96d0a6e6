#pragma once
// Makes the IoC root available to template descriptions by name
// (engine::ComponentTypes): "IocRoot", with the optional bool settings
// "requiresContext", "registeredWithContext" and "autoRegisterWithContext".
// Whoever composes the program calls it once; calling it again is harmless.
namespace Zintar {

void RegisterIocComponentTypes();

}  // namespace Zintar
