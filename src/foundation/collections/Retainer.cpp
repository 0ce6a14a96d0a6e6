/*
 * Appends shared owners to a list, after a linear scan by raw address so that no object is stored
 * twice.
 */
#include "foundation/collections/Retainer.h"

#include <algorithm>

namespace Zintar {

void Retainer::Retain(std::shared_ptr<void> obj) {
    if (!obj) return;
    const bool kept = std::any_of(objects_.begin(), objects_.end(),
                                  [&](const std::shared_ptr<void>& o) { return o.get() == obj.get(); });
    if (!kept) objects_.push_back(std::move(obj));
}

}  // namespace Zintar
