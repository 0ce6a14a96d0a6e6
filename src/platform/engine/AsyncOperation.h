#pragma once
// An operation that completes over several frames (scene loading, asset
// loading). A routine may yield it (as shared_ptr) and is resumed once it is
// done. The owner drives it: SetProgress while it runs, Complete at the end.
#include <functional>
#include <memory>
#include <vector>

namespace engine {

class AsyncOperation : public std::enable_shared_from_this<AsyncOperation> {
public:
    using CompletedHandler = std::function<void(AsyncOperation&)>;

    AsyncOperation() = default;
    virtual ~AsyncOperation() = default;
    AsyncOperation(const AsyncOperation&) = delete;
    AsyncOperation& operator=(const AsyncOperation&) = delete;

    bool isDone() const { return done_; }
    // 0 to 1; 1 once done.
    float progress() const { return progress_; }
    // Whether the owner may finish (a scene load holds its activation while false).
    bool allowSceneActivation() const { return allowSceneActivation_; }
    void SetAllowSceneActivation(bool allow) { allowSceneActivation_ = allow; }
    int priority() const { return priority_; }
    void SetPriority(int priority) { priority_ = priority; }

    // Called once, when the operation completes; at once when it already has.
    void OnCompleted(CompletedHandler handler);

    // Clamped to [0, 1]; ignored once done.
    void SetProgress(float progress);
    // Marks the operation done (progress 1) and calls the completion handlers
    // in the order they were added. A second call does nothing. A handler's
    // exception is logged on the engine's error channel; the others still run.
    void Complete();

private:
    bool done_ = false;
    bool allowSceneActivation_ = true;
    float progress_ = 0;
    int priority_ = 0;
    std::vector<CompletedHandler> completed_;
};

}  // namespace engine
