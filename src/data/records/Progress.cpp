/*
 * Wraps an engine operation as an IProgress that reads through to it.
 */
#include "data/records/Progress.h"

#include <stdexcept>

namespace Zintar {

Progress::AsyncOperationProgress::AsyncOperationProgress(std::shared_ptr<engine::AsyncOperation> operation)
    : operation_(std::move(operation)) {
    // Progress() dereferences the pointer with no check of its own, so null is refused here.
    if (!operation_) throw std::invalid_argument("a progress adapter needs an operation");
}

std::shared_ptr<IProgress> Progress::FromAsyncOperation(std::shared_ptr<engine::AsyncOperation> operation) {
    return std::make_shared<AsyncOperationProgress>(std::move(operation));
}

}  // namespace Zintar
