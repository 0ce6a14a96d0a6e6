#include "core/tasks/FrameDispatcher.h"

#include <fmt/format.h>

#include <algorithm>
#include <stdexcept>

#include "foundation/logging/CoreLogger.h"
#include "core/tasks/ExceptionText.h"

namespace Zintar {

// The dispatch loop: one pass per step, one step per frame, for as long as
// the dispatcher lives.
class FrameDispatcher::Loop final : public engine::IRoutine {
public:
    explicit Loop(engine::Ref<FrameDispatcher> owner) : owner_(std::move(owner)) {}

    bool MoveNext() override {
        auto owner = owner_.Lock();
        if (!owner) return false;
        if (first_) {
            first_ = false;
            CoreLogger::LogDebug(LoggerModules::Tasks(), "dispatcher {} starting up!", owner->name());
        }
        owner->RunPass();
        return true;
    }
    const engine::YieldInstruction& Current() const override { return next_; }

private:
    engine::Ref<FrameDispatcher> owner_;
    bool first_ = true;
    engine::YieldInstruction next_;
};

void FrameDispatcher::Post(DispatchAction action, int minFrameDelay) {
    if (!action) throw std::invalid_argument("FrameDispatcher::Post: the action is empty");
    news_.push_back(Entry{std::move(action), minFrameDelay < 1 ? 1 : minFrameDelay});
}

void FrameDispatcher::Send(DispatchAction action) {
    if (!action) throw std::invalid_argument("FrameDispatcher::Send: the action is empty");
    action();
}

void FrameDispatcher::OnCreate() { StartCoroutine(engine::Routine::Make<Loop>(engine::Ref<FrameDispatcher>(this))); }

void FrameDispatcher::OnDestroyed() {
    CoreLogger::LogDebug(LoggerModules::Tasks(), "dispatcher {} going down", name());
}

void FrameDispatcher::RunPass() {
    int taken = 0;
    while (!news_.empty() && (actionsPerIteration < 0 || taken < actionsPerIteration)) {
        post_.push_back(std::move(news_.front()));
        news_.pop_front();
        ++taken;
    }
    // Actions only post to news_, so post_ is stable while it is walked; index
    // access keeps that true even if an action were to grow it.
    for (std::size_t i = 0; i < post_.size(); ++i) {
        if (--post_[i].delay != 0) continue;
        try {
            post_[i].action();
        } catch (...) {
            auto error = std::current_exception();
            CoreLogger::LogError(LoggerModules::Tasks(), "Error in Dispatcher Action: {}\n Stack Trace:{}",
                                 ExceptionText::Message(error), ExceptionText::StackTrace(error));
        }
    }
    post_.erase(std::remove_if(post_.begin(), post_.end(), [](const Entry& e) { return e.delay == 0; }), post_.end());
}

}  // namespace Zintar
