#pragma once
// The seam between the two contexts and their binding tables. A context's
// constructor runs its table through Apply; the tables themselves name types
// of every subsystem, so they live in the composition root, which installs
// them before the kernel starts its modules:
//
//     MainContextBindings::Install([](MainContext& c) { ...rows... });
//     GameContextBindings::Install([](GameContext& c) { ...rows... });
//
// A context built while no table is installed is a set-up error: Apply fails
// the assertion (logged as an error and thrown), so the kernel's module start
// reports it instead of running a start-up with nothing bound.
//
// Process-wide: one installed table of each kind; ResetForTests() forgets both.
#include <functional>

namespace Zintar {

class MainContext;
class GameContext;

class MainContextBindings {
public:
    using Table = std::function<void(MainContext&)>;
    static void Install(Table table);
    static bool IsInstalled();
    static void Apply(MainContext& context);
};

class GameContextBindings {
public:
    using Table = std::function<void(GameContext&)>;
    static void Install(Table table);
    static bool IsInstalled();
    static void Apply(GameContext& context);
};

class ContextBindings {
public:
    static void ResetForTests();
};

}  // namespace Zintar
