#include "platform/social/NextFrameAnswers.h"

namespace social {

NextFrameAnswers::~NextFrameAnswers() {
    auto& engine = engine::Engine::Instance();
    if (hook_ != 0 && engine.HasHook(hook_)) engine.RemoveHook(hook_);
}

void NextFrameAnswers::Queue(std::function<void()> answer) {
    queue_.push_back(std::move(answer));
    auto& engine = engine::Engine::Instance();
    if (hook_ == 0 || !engine.HasHook(hook_))
        hook_ = engine.AddHook(engine::FrameHook::BeforeRoutines, [this] { Deliver(); });
}

int NextFrameAnswers::Deliver() {
    // Called every frame while hooked: an empty queue costs nothing (a deque allocates even empty).
    if (queue_.empty()) return 0;
    std::deque<std::function<void()>> now;
    now.swap(queue_);
    int delivered = 0;
    for (auto& answer : now) {
        answer();
        ++delivered;
    }
    return delivered;
}

}  // namespace social
