#include "presentation/backbutton/BackButtonService.h"

#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"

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
    if (auto* object = dynamic_cast<engine::Object*>(listener); object != nullptr && !object->weak_from_this().expired()) {
        entry.object = engine::Ref<engine::Object>(object);
        entry.isEngineObject = true;
    }
    _listeners.push_back(std::move(entry));
}

void BackButtonService::RemoveListener(IBackButtonListener* listener) {
    for (auto it = _listeners.begin(); it != _listeners.end(); ++it) {
        if (it->listener == listener) {
            _listeners.erase(it);
            return;
        }
    }
}

void BackButtonService::DefaultBackButtonAction() { engine::Engine::Instance().Quit(); }

bool BackButtonService::IsGone(const Entry& entry) { return entry.isEngineObject && !entry.object; }

void BackButtonService::NotifyListeners() {
    // By index from the end, re-checked each round, so a listener that removes
    // itself (or others) while asked does not disturb the ones still to be asked.
    for (std::size_t i = _listeners.size(); i > 0; --i) {
        if (i > _listeners.size()) i = _listeners.size();
        if (i == 0) break;
        const Entry entry = _listeners[i - 1];
        if (IsGone(entry)) {
            engine::Debug::LogWarning(
                "BackButtonService: a listener was destroyed without unregistering; it is dropped");
            _listeners.erase(_listeners.begin() + static_cast<std::ptrdiff_t>(i - 1));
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
