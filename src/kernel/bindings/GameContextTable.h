#pragma once
// The game context's binding table: run once per process, inside the game
// context's constructor, right after the main context's table. Nearly every
// row is shared with the main context; a few rows change what the main
// context bound before (a re-bound key, a replaced signal binding, a further
// command on a shared signal).
//
// A row is written here once its types exist; the table test lists the rows
// still to come.
#include "platform/ioc/Context.h"

namespace Zintar {

class GameContextTable {
public:
    explicit GameContextTable(ioc::Context& context);

    // The groups in their fixed order, then the row of its own.
    void StartIoc();

private:
    void BindLifecycle();
    void BindConfigModels();
    void BindServices();
    void BindCommands();
    void BindEvents();
    void BindLevelUIEvents();
    void BindMapUIEvents();
    void BindStateModels();
    void BindManagers();

    template <class... Keys>
    void BindShared() {
        (static_cast<void>(injectionBinder_.Bind<Keys>().ToSingleton().CrossContext()), ...);
    }
    template <class... Keys>
    void BindLocal() {
        (static_cast<void>(injectionBinder_.Bind<Keys>().ToSingleton()), ...);
    }

    ioc::InjectionBinder& injectionBinder_;
    ioc::CommandBinder& commandBinder_;
};

}  // namespace Zintar
