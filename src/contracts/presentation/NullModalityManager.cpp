/*
 * Passes the caller's handle straight through, whatever the two flags say; an empty handle comes
 * back empty.
 */
#include "contracts/presentation/NullModalityManager.h"

namespace Zintar {

std::shared_ptr<IModalHandle> NullModalityManager::Add(std::shared_ptr<IModalHandle> handle, bool isOverriding,
                                                       bool isStacking) {
    (void)isOverriding;
    (void)isStacking;
    return handle;
}

}  // namespace Zintar
