#pragma once
// Installs the two binding tables in the contexts' seam, so the IoC root's
// contexts run them when the kernel starts its modules: called once by the
// game's executable (and by tests and tools) before the kernel starts. The
// tables run on the kernel's values, with the game database a caller may
// bring. Nothing here writes a row of its own: every row comes from the rows
// functions the tables call.
//
//     StartupBindings::Install({.gameDB = [] { return myDatabase; }});
#include <functional>
#include <memory>

#include "data/db/IGameDB.h"

namespace Zintar {

class MainContext;
class GameContext;

class StartupBindings {
public:
    struct Options {
        // The game database the main context hands out; none given: the
        // database of the kernel's GameDbInitializer module, else an empty
        // NullGameDB with an error in the log.
        std::function<std::shared_ptr<IGameDB>()> gameDB;
    };

    // Installs BindMain and BindGame as the contexts' tables.
    static void Install(Options options = {});

    // The main table on the values of the context's kernel.
    static void BindMain(MainContext& context, const Options& options);
    // The game table.
    static void BindGame(GameContext& context);
};

}  // namespace Zintar
