#pragma once
// The events of UI components (a button's onClick, a toggle's onValueChanged,
// an event trigger entry's callback).
//
// Two kinds of listeners:
//   - runtime listeners, added by code (AddListener) and removed by the id it
//     returned; they belong to the live object and are not copied by
//     Instantiate;
//   - persistent calls, the bindings a template sets up (AddPersistentListener):
//     a method called by name through the target component's message table
//     (MessageTable.h). They are copied with the component and, in the copy,
//     re-pointed at the copy of their target when it lies inside the copied
//     subtree, so a template's button keeps calling its own popup's method.
// Invoke calls the persistent calls first, then the runtime listeners, each in
// the order added, over a snapshot taken at the start: a listener added or
// removed during an invocation changes only later ones. A persistent call
// passes the event's argument, when it has one, as the method's argument
// (a value type by value, a reference type as a pointer to const); a call
// whose target has been destroyed is skipped. Exceptions from listeners reach
// the caller of Invoke.
#include <any>
#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Debug.h"
#include "platform/engine/MessageTable.h"
#include "platform/engine/SceneObject.h"

namespace engine {

template <class... Args>
class UIEvent {
public:
    using Listener = std::function<void(Args...)>;
    using ListenerId = std::uint64_t;

    UIEvent() = default;
    // A copy takes the persistent calls only.
    UIEvent(const UIEvent& other) : persistent_(other.persistent_) {}
    UIEvent& operator=(const UIEvent& other) {
        if (this != &other) {
            persistent_ = other.persistent_;
            runtime_.clear();
        }
        return *this;
    }
    UIEvent(UIEvent&&) = default;
    UIEvent& operator=(UIEvent&&) = default;

    // Throws std::invalid_argument for an empty listener.
    ListenerId AddListener(Listener listener) {
        if (!listener) throw std::invalid_argument("UIEvent::AddListener: the listener is empty");
        const ListenerId id = nextId_++;
        runtime_.push_back({id, std::make_shared<Listener>(std::move(listener))});
        return id;
    }
    // False when no runtime listener has that id.
    bool RemoveListener(ListenerId id) {
        return std::erase_if(runtime_, [id](const Runtime& r) { return r.id == id; }) > 0;
    }
    // Drops the runtime listeners; persistent calls stay, as the template set them.
    void RemoveAllListeners() { runtime_.clear(); }
    std::size_t listenerCount() const { return runtime_.size(); }

    // Binds the target's method of that name. Throws std::invalid_argument
    // when the target is not a live component or lists no such method.
    void AddPersistentListener(Component& target, std::string method) {
        static_assert(sizeof...(Args) <= 1, "persistent calls pass at most one argument");
        const MessageTable* table = target.IsAlive() ? target.Messages() : nullptr;
        if (!table || !table->Find(method))
            throw std::invalid_argument("UIEvent::AddPersistentListener: " + target.TypeName() +
                                        " lists no method '" + method + "'");
        persistent_.push_back({Ref<Component>(&target), std::move(method)});
    }
    int GetPersistentEventCount() const { return static_cast<int>(persistent_.size()); }
    // The target of a persistent call (null once destroyed) and its method name.
    Component* GetPersistentTarget(int index) const { return persistent_.at(static_cast<std::size_t>(index)).target.Get(); }
    const std::string& GetPersistentMethodName(int index) const {
        return persistent_.at(static_cast<std::size_t>(index)).method;
    }

    void Invoke(Args... args) const {
        const auto persistent = persistent_;
        std::vector<std::shared_ptr<Listener>> runtime;
        runtime.reserve(runtime_.size());
        for (const auto& r : runtime_) runtime.push_back(r.listener);
        if (!persistent.empty()) {
            const std::any argument = AsArgument(args...);
            for (const auto& call : persistent) CallPersistent(call, argument);
        }
        for (const auto& listener : runtime) (*listener)(args...);
    }

    // For the owning component's RemapReferences.
    void RemapReferences(const CloneMap& map) {
        for (auto& call : persistent_) map.Remap(call.target);
    }

private:
    struct Runtime {
        ListenerId id;
        std::shared_ptr<Listener> listener;
    };
    struct Persistent {
        Ref<Component> target;
        std::string method;
    };

    static std::any AsArgument() { return {}; }
    template <class A>
    static std::any AsArgument(A&& a) {
        using Declared = std::tuple_element_t<0, std::tuple<Args...>>;
        using D = std::remove_cvref_t<Declared>;
        if constexpr (std::is_reference_v<Declared>) {
            return std::any(static_cast<const D*>(&a));
        } else {
            return std::any(D(a));
        }
    }
    static void CallPersistent(const Persistent& call, const std::any& argument) {
        const std::shared_ptr<Component> target = call.target.Lock();
        if (!target) return;
        const MessageTable* table = target->Messages();
        const MessageTable::Invoker* invoke = table ? table->Find(call.method) : nullptr;
        if (!invoke) {
            Debug::LogError("UIEvent: " + target->TypeName() + " on '" + target->name() + "' lists no method '" +
                            call.method + "'");
            return;
        }
        (*invoke)(*target, argument);
    }

    std::vector<Persistent> persistent_;
    std::vector<Runtime> runtime_;
    ListenerId nextId_ = 1;
};

}  // namespace engine
