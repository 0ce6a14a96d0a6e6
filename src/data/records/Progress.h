#pragma once
// Progress adapters.
#include <memory>

#include "core/tasks/ITask.h"
#include "platform/engine/AsyncOperation.h"

namespace Zintar {

class Progress {
public:
    Progress() = delete;

    // Reports an engine operation's progress (0 to 1) each time it is read.
    class AsyncOperationProgress final : public IProgress {
    public:
        // Throws std::invalid_argument without an operation.
        explicit AsyncOperationProgress(std::shared_ptr<engine::AsyncOperation> operation);
        float Progress() const override { return operation_->progress(); }

    private:
        std::shared_ptr<engine::AsyncOperation> operation_;
    };

    static std::shared_ptr<IProgress> FromAsyncOperation(std::shared_ptr<engine::AsyncOperation> operation);
};

}  // namespace Zintar
