#pragma once
// The rows of the two binding tables, one file per subsystem (KernelRows.cpp,
// EconomyRows.cpp, ...). The tables call these functions in their fixed
// group order; the start-up's own tables, the table test and the test worlds
// call the same functions, so no row is written twice.
#include "root/rows/RowTable.h"
#include "root/rows/KernelValues.h"

namespace Zintar::Rows {

// Each function writes one group of a table, under the group name it sets.
namespace Kernel {
void LifeCycle(RowTable& table);
void SceneManager(RowTable& table);
void Framework(RowTable& table, const KernelValues& values);
void Services(RowTable& table, const KernelValues& values);
void RootObjects(RowTable& table, const KernelValues& values);
void GameLifecycle(RowTable& table);
}  // namespace Kernel

namespace Data {
void ConfigModels(RowTable& table);
void StateModels(RowTable& table);
}  // namespace Data

namespace Presentation {
void Settings(RowTable& table);
void Sounds(RowTable& table);
void Examples(RowTable& table);
void SaveGameChecker(RowTable& table);
}  // namespace Presentation

namespace Economy {
void RewardService(RowTable& table);
void MysteryBox(RowTable& table);
void BillingService(RowTable& table);
void Store(RowTable& table);
void Restrictions(RowTable& table);
void EnergySystem(RowTable& table);
void TickerService(RowTable& table);
void GameServices(RowTable& table);
void GameCommands(RowTable& table);
void GameStateModels(RowTable& table);
}  // namespace Economy

namespace Server {
void ModelEvents(RowTable& table);
void ModelSync(RowTable& table, const KernelValues& values);
}  // namespace Server

namespace Social {
void SocialService(RowTable& table);
void SocialNetworkService(RowTable& table);
void EventSystem(RowTable& table);
void Teams(RowTable& table);
}  // namespace Social

namespace Vexa {
void PublishingInterface(RowTable& table);
}  // namespace Vexa

namespace Levelflow {
void Match(RowTable& table);
}  // namespace Levelflow

namespace Gameplay {
void GameConfigModels(RowTable& table);
void GameEvents(RowTable& table);
void LevelUIEvents(RowTable& table);
void GameManagers(RowTable& table);
}  // namespace Gameplay

namespace Map {
void MapUIEvents(RowTable& table);
}  // namespace Map

namespace Analytics {
void Analytics(RowTable& table);
void LevelAnalytics(RowTable& table);
}  // namespace Analytics

}  // namespace Zintar::Rows
