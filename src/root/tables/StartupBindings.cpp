/*
 * Connects the two binding tables to the contexts by way of callbacks. Install itself binds no
 * rows: it stores a connection handler factory and one function per context, to be run later with
 * the context as argument. The main callback first completes the kernel values, then runs its
 * table.
 */
#include "root/tables/StartupBindings.h"

#include "data/db/NullGameDB.h"
#include "kernel/ioc/ContextBindings.h"
#include "kernel/ioc/GameContext.h"
#include "kernel/ioc/MainContext.h"
#include "kernel/modules/GameConnector.h"
#include "platform/engine/Debug.h"
#include "root/tables/GameContextTable.h"
#include "root/rows/KernelValues.h"
#include "root/tables/MainContextTable.h"
#include "server/connection/ConnectionHandler.h"

namespace Zintar {

void StartupBindings::Install(Options options) {
    GameConnector::SetDefaultConnectionHandlerFactory([] { return std::make_shared<ConnectionHandler>(); });
    // The options are captured by copy, because the parameter is gone by the time the callback
    // runs.
    MainContextBindings::Install([options](MainContext& context) { BindMain(context, options); });
    GameContextBindings::Install([](GameContext& context) { BindGame(context); });
}

void StartupBindings::BindMain(MainContext& context, const Options& options) {
    if (context.container_ == nullptr) {
        engine::Debug::LogError("MainContext - there is no kernel; its services are not bound");
    }
    KernelValues values = KernelValues::FromKernel(context.container_);
    if (engine::Component* view = context.contextView()) {
        values.contextObject = engine::Ref<engine::SceneObject>(&view->sceneObject());
    }
    // A supplied factory replaces the kernel's database even when it returns null; the check below
    // then falls back to the null database.
    if (options.gameDB) values.gameDB = options.gameDB();
    if (!values.gameDB) {
        engine::Debug::LogError(
            "MainContext - there is no game database (no GameDbInitializer module); the config models stay empty");
        // From here on the rows functions can count on a database object being present.
        values.gameDB = std::make_shared<NullGameDB>();
    }
    MainContextTable(context, std::move(values)).StartIoc();
}

void StartupBindings::BindGame(GameContext& context) { GameContextTable(context).StartIoc(); }

}  // namespace Zintar
