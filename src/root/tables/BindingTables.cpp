/*
 * Passes the caller's database factory on to StartupBindings, which does the installing.
 */
#include "root/tables/BindingTables.h"

#include "root/tables/StartupBindings.h"

namespace Zintar {

void BindingTables::Install(Options options) { StartupBindings::Install({.gameDB = std::move(options.gameDB)}); }

}  // namespace Zintar
