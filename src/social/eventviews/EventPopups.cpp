/*
 * Wraps a popup's resource path in a new shared modal handle and gives it to the modality manager,
 * which the caller must supply.
 */
#include "social/eventviews/EventPopups.h"

#include "presentation/modality/AppModalHandle.h"

namespace Zintar::EventPopups {

void Open(IModalityManager& modalityManager, const std::string& path) {
    modalityManager.Add(std::make_shared<AppModalHandle<>>(path), true, true);
}

}  // namespace Zintar::EventPopups
