/*
 * Keeps a list of back button listeners and passes Escape presses to them from the back of the
 * list. OnUpdate polls the key and calls NotifyListeners, which walks the same vector that
 * AddListener and RemoveListener change, possibly in the middle of the walk. Entries hold plain
 * pointers; IsGone can recognise a dead listener only when its entry also tracks an engine object,
 * and the walk then drops that entry.
 */
#include "presentation/backbutton/BackButtonService.h"

#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Input.h"

namespace Zintar {

BackButtonService::BackButtonService(const BackButtonService& other)
    : engine::CopyableComponent<BackButtonService, MainView>(other) {}

void BackButtonService::AddListener(IBackButtonListener* listener) {
    if (listener == nullptr) {
        engine::Debug::LogError("BackButtonService: a null listener cannot be added");
        return;
    }
    Entry entry;
    entry.listener = listener;
    // weak_from_this is expired for an object that no shared_ptr owns, so such a listener is not
    // tracked. Like a listener that is no engine object, it is called through the plain pointer
    // and must be removed before it dies.
    if (auto* object = dynamic_cast<engine::Object*>(listener); object != nullptr && !object->weak_from_this().expired()) {
        entry.object = engine::Ref<engine::Object>(object);
        entry.isEngineObject = true;
    }
    listeners_.push_back(std::move(entry));
}

void BackButtonService::RemoveListener(IBackButtonListener* listener) {
    for (auto it = listeners_.begin(); it != listeners_.end(); ++it) {
        if (it->listener == listener) {
            listeners_.erase(it);
            return;
        }
    }
}

void BackButtonService::DefaultBackButtonAction() { engine::Engine::Instance().Quit(); }

void BackButtonService::OnUpdate() {
    if (engine::Input::GetKeyDown(engine::KeyCode::Escape)) NotifyListeners();
}

bool BackButtonService::IsGone(const Entry& entry) { return entry.isEngineObject && !entry.object; }

void BackButtonService::NotifyListeners() {
    // By index from the end, re-checked each round, so a listener that removes
    // itself (or others) while asked does not disturb the ones still to be asked.
    for (std::size_t i = listeners_.size(); i > 0; --i) {
        // With three listeners, if the newest removes itself and the second, i comes here as 2
        // with one entry left; it drops to 1 and the oldest is asked.
        if (i > listeners_.size()) i = listeners_.size();
        if (i == 0) break;
        // A copy, because the listener may add or remove entries while it is asked, which would
        // invalidate a reference into the vector.
        const Entry entry = listeners_[i - 1];
        if (IsGone(entry)) {
            engine::Debug::LogWarning(
                "BackButtonService: a listener was destroyed without unregistering; it is dropped");
            listeners_.erase(listeners_.begin() + static_cast<std::ptrdiff_t>(i - 1));
            continue;
        }
        if (entry.listener->HandleBackButtonPress()) return;
    }
}

engine::Routine BackButtonService::Init() { co_return; }

std::shared_ptr<ITask> BackButtonService::GetInitializer(IServiceResolver& resolver) {
    return resolver.TaskFactory().FromEnumerableAction(EnumeratorFactory([] { return Init(); }));
}

}  // namespace Zintar
