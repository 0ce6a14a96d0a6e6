/*
 * Keeps one binding function per kind of context in a single process-wide pair, which Install
 * overwrites, Apply runs on the given context and a reset empties.
 */
#include "kernel/ioc/ContextBindings.h"

#include "foundation/debug/Debugger.h"

namespace Zintar {

namespace {

struct Tables {
    MainContextBindings::Table main;
    GameContextBindings::Table game;
};

// Built at the first call, so an Install made during another file's static initialisation still
// finds it constructed.
Tables& Installed() {
    static Tables tables;
    return tables;
}

}  // namespace

void MainContextBindings::Install(Table table) { Installed().main = std::move(table); }

// An empty std::function converts to false, so installing an empty table counts as having none.
bool MainContextBindings::IsInstalled() { return static_cast<bool>(Installed().main); }

void MainContextBindings::Apply(MainContext& context) {
    Debugger::Assert(IsInstalled(), "MainContext - no binding table is installed (MainContextBindings::Install)");
    // A copy: a table may install another while it runs.
    Table table = Installed().main;
    table(context);
}

void GameContextBindings::Install(Table table) { Installed().game = std::move(table); }

bool GameContextBindings::IsInstalled() { return static_cast<bool>(Installed().game); }

void GameContextBindings::Apply(GameContext& context) {
    Debugger::Assert(IsInstalled(), "GameContext - no binding table is installed (GameContextBindings::Install)");
    // The local copy keeps the running function alive if the stored one is replaced meanwhile.
    Table table = Installed().game;
    table(context);
}

void ContextBindings::ResetForTests() { Installed() = Tables{}; }

}  // namespace Zintar
