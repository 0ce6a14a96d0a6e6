#pragma once
// The rows of the two binding tables that the start-up itself needs: the
// start-up sequence and the framework commands, the framework signals, the
// kernel's services as values, the models and services the start-up
// commands inject, the object pool and the engine logger. The full tables of
// the composition root run these groups among their own; until then
// Install() makes them the tables, so an empty game starts and reaches the
// init-done state.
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

    static void BindMain(MainContext& context, const Options& options);
    static void BindGame(GameContext& context);

    // The groups, in the order BindMain runs them.
    static void BindLifeCycle(MainContext& context);
    static void BindSceneManager(MainContext& context);
    static void BindFramework(MainContext& context);
    static void BindServices(MainContext& context);
    static void BindModels(MainContext& context, const Options& options);
    static void BindRootRows(MainContext& context);

    // The game context's own start and destroy signals.
    static void BindGameLifecycle(GameContext& context);
};

}  // namespace Zintar
