/*
 * Writes the game context's rows through one RowTable labelled "game", which the constructor ties
 * to the context. StartIoc hands that table to each subsystem in turn, so the order of the calls
 * is the binding order.
 */
#include "root/tables/GameContextTable.h"

#include "root/rows/Rows.h"

namespace Zintar {

GameContextTable::GameContextTable(ioc::Context& context) : table_(context, "game") {}

void GameContextTable::StartIoc() {
    Rows::Kernel::GameLifecycle(table_);
    Rows::Gameplay::GameConfigModels(table_);
    Rows::Economy::GameServices(table_);
    Rows::Economy::GameCommands(table_);
    Rows::Gameplay::GameEvents(table_);
    Rows::Analytics::LevelAnalytics(table_);
    Rows::Gameplay::LevelUIEvents(table_);
    Rows::Map::MapUIEvents(table_);
    Rows::Economy::GameStateModels(table_);
    Rows::Gameplay::GameManagers(table_);
    Rows::Presentation::SaveGameChecker(table_);
}

}  // namespace Zintar
