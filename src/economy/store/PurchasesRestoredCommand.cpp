/*
 * Writes the restore mark under the key PurchaseInAppItemCommand declares, and saves at once so
 * the mark does not wait for a later save.
 */
#include "economy/store/PurchasesRestoredCommand.h"

#include "economy/store/PurchaseInAppItemCommand.h"
#include "platform/engine/PlayerPrefs.h"

namespace Zintar {

void PurchasesRestoredCommand::Execute() {
    engine::PlayerPrefs::SetInt(PurchaseInAppItemCommand::RestoredPurchasesKey, 1);
    engine::PlayerPrefs::Save();
}

}  // namespace Zintar
