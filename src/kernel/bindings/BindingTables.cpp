/*
 * Registers, for each of the two contexts, a function that builds its binding table on the spot
 * and runs it; the main table also gets the kernel's values.
 */
#include "kernel/bindings/BindingTables.h"

#include "kernel/bindings/GameContextTable.h"
#include "kernel/bindings/KernelValues.h"
#include "kernel/bindings/MainContextTable.h"
#include "kernel/ioc/ContextBindings.h"
#include "kernel/ioc/GameContext.h"
#include "kernel/ioc/MainContext.h"

namespace Zintar {

void BindingTables::Install(Options options) {
    MainContextBindings::Install([options](MainContext& context) {
        KernelValues values = KernelValues::FromKernel(context._container);
        // The option takes precedence over the database FromKernel supplied; without it that value
        // stays.
        if (options.gameDB) values.gameDB = options.gameDB();
        if (engine::Component* view = context.contextView()) values.contextObject = engine::Ref<engine::SceneObject>(&view->sceneObject());
        MainContextTable(context, std::move(values)).StartIoc();
    });
    GameContextBindings::Install([](GameContext& context) { GameContextTable(context).StartIoc(); });
}

}  // namespace Zintar
