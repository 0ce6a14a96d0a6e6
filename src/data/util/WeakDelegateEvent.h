#pragma once
// A list of callbacks held weakly: a callback stays listed only while its
// owner keeps it alive. The type argument must be a delegate type (a
// std::function).
#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

#include "platform/engine/Debug.h"
#include "platform/engine/TextFormat.h"
#include "platform/engine/TypeRegistry.h"

namespace Zintar {

template <typename T>
class WeakDelegateEvent {
    static_assert(sizeof(T) == 0, "WeakDelegateEvent<T>: T is not a delegate type");
};

template <typename R, typename... Args>
class WeakDelegateEvent<std::function<R(Args...)>> {
public:
    using Delegate = std::function<R(Args...)>;

    // Lists the callback without keeping it alive.
    void Add(const std::shared_ptr<Delegate>& callback) {
        if (callback) callbacks_.push_back(callback);
    }

    // Drops every entry whose target is `callback`.
    void Remove(const std::shared_ptr<Delegate>& callback) {
        std::erase_if(callbacks_, [&callback](const std::weak_ptr<Delegate>& entry) {
            return !entry.owner_before(callback) && !callback.owner_before(entry);
        });
    }

    // Drops the entries whose callbacks are gone, then calls each live one in
    // order, logging "calling delegate {0}" with it. Callbacks added or
    // removed meanwhile take effect from the next call.
    void Invoke(Args... args) {
        std::erase_if(callbacks_, [](const std::weak_ptr<Delegate>& entry) { return entry.expired(); });
        std::vector<std::shared_ptr<Delegate>> live;
        for (const auto& entry : callbacks_) {
            if (auto callback = entry.lock()) live.push_back(std::move(callback));
        }
        for (const auto& callback : live) {
            engine::Debug::Log([&] {
                return engine::TextFormat::Format("calling delegate {0}", engine::TypeName<Delegate>());
            });
            if (*callback) (*callback)(args...);
        }
    }

private:
    std::vector<std::weak_ptr<Delegate>> callbacks_;
};

}  // namespace Zintar
