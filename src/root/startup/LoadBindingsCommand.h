#pragma once
// First start-up command: binds the service providers that the "Bindings"
// row of "welk_config" names, then a null provider, as a singleton shared by
// both contexts, for every framework service interface still unbound.
//
// The rows come from outside the program, so each is checked against the
// type registry (only registered implementations of the named interface,
// only known options) and bound on its own: a row that cannot be bound is
// logged and skipped, and the null providers are bound whatever the rows held.
#include <memory>

#include "data/db/IGameDB.h"
#include "platform/ioc/Command.h"
#include "platform/ioc/InjectionBinder.h"
#include "vexa/config/WelkConfigModel.h"

namespace Zintar {

class LoadBindingsCommand final : public ioc::Command {
public:
    // Injected; the database is not read here.
    std::shared_ptr<IGameDB> gameDB;
    std::shared_ptr<WelkConfigModel> welkConfigModel;

    void Inject(ioc::Injector& in);
    void Execute() override;

private:
    void LoadConfiguredBindings(ioc::InjectionBinder& binder);
    void BindNullProviders(ioc::InjectionBinder& binder);
};

}  // namespace Zintar
