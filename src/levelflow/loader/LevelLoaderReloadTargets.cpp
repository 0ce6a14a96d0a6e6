#include "levelflow/loader/LevelLoaderReloadTargets.h"

#include "contracts/levelflow/LevelLoader.h"

namespace Zintar {

void LevelLoaderReloadTargets::LoadMap() { LevelLoaderBase::LoadMap(); }

void LevelLoaderReloadTargets::LoadCorridor() { LevelLoaderBase::LoadCorridor(); }

}  // namespace Zintar
