#pragma once
// The framework service interfaces that configured bindings may name, and
// their null implementations, in the type registry (module
// "FrameworkServices"). Providers of other subsystems register themselves as
// bindable implementations of these interfaces in their own modules. A type
// that another module has registered already is left as it is there.
// Register() is idempotent.
namespace Zintar {

class FrameworkServiceTypes {
public:
    static constexpr const char* ModuleName = "FrameworkServices";
    static void Register();
};

}  // namespace Zintar
