/*
 * Holds handlers until the operation completes, then runs them once; a handler added later runs
 * inside OnCompleted itself. Both routes go through RunHandler, which turns an exception into a
 * log line so the caller continues. Progress is frozen from completion on.
 */
#include "platform/engine/AsyncOperation.h"

#include <algorithm>
#include <exception>
#include <string>

#include "platform/engine/Debug.h"

namespace engine {

namespace {
void RunHandler(const AsyncOperation::CompletedHandler& handler, AsyncOperation& op) {
    try {
        handler(op);
    } catch (const std::exception& e) {
        Debug::LogError(std::string("exception in an async operation's completion handler: ") + e.what());
    } catch (...) {
        Debug::LogError("exception in an async operation's completion handler");
    }
}
}  // namespace

void AsyncOperation::OnCompleted(CompletedHandler handler) {
    if (!handler) return;
    if (done_) {
        RunHandler(handler, *this);
        return;
    }
    completed_.push_back(std::move(handler));
}

void AsyncOperation::SetProgress(float progress) {
    if (done_) return;
    if (!(progress >= 0)) progress = 0;  // also NaN
    progress_ = std::min(progress, 1.0f);
}

void AsyncOperation::Complete() {
    if (done_) return;
    done_ = true;
    progress_ = 1;
    // done_ is already set and the list is emptied, so a handler that calls OnCompleted runs the
    // new handler at once instead of growing the vector being looped over.
    auto handlers = std::move(completed_);
    completed_.clear();
    // A handler may release the last outside reference; keep the operation alive.
    auto self = weak_from_this().lock();
    for (const auto& handler : handlers) RunHandler(handler, *this);
}

}  // namespace engine
