#pragma once
// Installs the two binding tables in the contexts' seam, so that the IoC
// root's contexts run them when the kernel starts its modules. Called once by
// the game's executable before the kernel starts.
//
//     BindingTables::Install();
#include <functional>
#include <memory>

#include "data/db/IGameDB.h"

namespace Zintar {

class BindingTables {
public:
    struct Options {
        // Replaces the database of the kernel's database-initializer module
        // (for tools and tests that bring their own), read when the main
        // context is built.
        std::function<std::shared_ptr<IGameDB>()> gameDB;
    };

    static void Install(Options options = {});
};

}  // namespace Zintar
