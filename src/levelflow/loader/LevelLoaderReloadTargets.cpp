/*
 * Passes reload requests on to LevelLoaderBase's static calls and the shop's shared flag; it holds
 * no state of its own.
 */
#include "levelflow/loader/LevelLoaderReloadTargets.h"

#include "contracts/levelflow/LevelLoader.h"
#include "contracts/popups/ShopFlags.h"

namespace Zintar {

void LevelLoaderReloadTargets::SetShopReloadFlag() { ModalPopupShopFlags::reloadShop() = true; }

void LevelLoaderReloadTargets::LoadMap() { LevelLoaderBase::LoadMap(); }

void LevelLoaderReloadTargets::LoadCorridor() { LevelLoaderBase::LoadCorridor(); }

}  // namespace Zintar
