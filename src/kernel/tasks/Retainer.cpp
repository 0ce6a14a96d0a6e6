/*
 * Keeps shared ownership of each distinct object handed to it, comparing addresses in a linear
 * search; null is ignored.
 */
#include "kernel/tasks/Retainer.h"

#include <algorithm>

namespace Zintar {

void Retainer::Retain(std::shared_ptr<void> obj) {
    if (!obj) return;
    const bool kept = std::any_of(_objects.begin(), _objects.end(),
                                  [&](const std::shared_ptr<void>& o) { return o.get() == obj.get(); });
    if (!kept) _objects.push_back(std::move(obj));
}

}  // namespace Zintar
