#pragma once
// Typed signals. Each game signal is its own type:
//     struct LevelWon final : ioc::Signal<bool> {};
//     struct StartSignal final : ioc::Signal<> {};
//
//   auto id = won->AddListener([](bool first) { ... });      // removable by id
//   won->AddListener(this, &LevelView::OnWon);                 // removable by (object, member)
//   won->AddOnce(this, &LevelView::OnFirstWin);                // removed before its first call
//   won->Dispatch(true);
//
// Rules:
// - Dispatch is synchronous: every listener runs inside the call, in the
//   order added (command bindings are listeners too, added when the binding
//   is made). An exception from a listener goes to the dispatcher; the
//   signal stays consistent.
// - Dispatch walks a snapshot: a listener added during a dispatch is not
//   called by it; one removed during a dispatch and not yet called is not
//   called. A nested Dispatch takes its own snapshot; a one-time listener is
//   called by one of them only.
// - A listener given as (object, member) holds its object weakly: once the
//   object is gone (or reports IsAlive() false, as destroyed engine objects
//   do), it is never called again and is dropped. Such an object must be
//   owned by a shared_ptr (for a raw pointer, through enable_shared_from_this).
// - The same (object, member) pair is held once as a listener and once as a
//   one-time listener; adding it again returns the id it already has.
//   RemoveListener by the pair removes both kinds.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <type_traits>
#include <vector>

#include "platform/ioc/SignalArguments.h"

namespace ioc {

struct ListenerId {
    std::uint64_t value = 0;
    explicit operator bool() const { return value != 0; }
    friend bool operator==(ListenerId, ListenerId) = default;
};

// The signal as the command binder sees it: arguments packed by type.
class SignalBase {
public:
    SignalBase() = default;
    SignalBase(const SignalBase&) = delete;
    SignalBase& operator=(const SignalBase&) = delete;
    virtual ~SignalBase() = default;

    virtual ListenerId AddPackedListener(std::function<void(const SignalArguments&)> listener) = 0;
    virtual bool RemoveListener(ListenerId id) = 0;
    virtual std::size_t ListenerCount() const = 0;
};

namespace detail {

template <class T>
concept SharedOwned = requires(T* object) { object->weak_from_this(); };
template <class T>
concept ReportsLiveness = requires(const T& object) {
    { object.IsAlive() } -> std::convertible_to<bool>;
};

// The identity of an object for listener matching: its most derived address.
template <class T>
const void* Identity(const T* object) {
    if constexpr (std::is_polymorphic_v<T>) {
        return dynamic_cast<const void*>(object);
    } else {
        return static_cast<const void*>(object);
    }
}

template <class Owner>
std::weak_ptr<Owner> WeakOwner(Owner* object) {
    if (!object) throw std::invalid_argument("AddListener: the listener object is null");
    auto owner = object->weak_from_this().lock();
    if (!owner) {
        throw std::invalid_argument(
            "AddListener: the listener object is not owned by a shared_ptr, so its lifetime cannot be followed");
    }
    return std::shared_ptr<Owner>(owner, object);
}

struct MatcherBase {
    virtual ~MatcherBase() = default;
};
template <class Method>
struct Matcher final : MatcherBase {
    Matcher(const void* o, Method m) : object(o), method(m) {}
    const void* object;
    Method method;
};

}  // namespace detail

template <class... Args>
class Signal : public SignalBase {
    static_assert(sizeof...(Args) <= 4, "a signal has at most four arguments");
    static_assert((!std::is_reference_v<Args> && ...), "signal arguments are values");
    static_assert((std::is_copy_constructible_v<Args> && ...),
                  "signal arguments must be copyable: commands receive copies");

public:
    using Listener = std::function<void(const Args&...)>;

    ListenerId AddListener(Listener listener) { return Add(std::move(listener), false); }
    ListenerId AddOnce(Listener listener) { return Add(std::move(listener), true); }

    template <class Owner, class Method>
        requires detail::SharedOwned<Owner> && std::invocable<Method, Owner&, const Args&...>
    ListenerId AddListener(Owner* object, Method method) {
        return AddMember(detail::WeakOwner(object), object, method, false);
    }
    template <class Owner, class Method>
        requires std::invocable<Method, Owner&, const Args&...>
    ListenerId AddListener(const std::shared_ptr<Owner>& object, Method method) {
        return AddMember(Checked(object), object.get(), method, false);
    }
    template <class Owner, class Method>
        requires detail::SharedOwned<Owner> && std::invocable<Method, Owner&, const Args&...>
    ListenerId AddOnce(Owner* object, Method method) {
        return AddMember(detail::WeakOwner(object), object, method, true);
    }
    template <class Owner, class Method>
        requires std::invocable<Method, Owner&, const Args&...>
    ListenerId AddOnce(const std::shared_ptr<Owner>& object, Method method) {
        return AddMember(Checked(object), object.get(), method, true);
    }

    bool RemoveListener(ListenerId id) override {
        for (const auto& entry : entries_) {
            if (entry->id == id) {
                Drop(std::shared_ptr<Entry>(entry));
                return true;
            }
        }
        return false;
    }
    // Removes the listener and the one-time listener of this (object, member) pair.
    template <class Owner, class Method>
        requires std::is_member_function_pointer_v<Method>
    bool RemoveListener(const Owner* object, Method method) {
        bool removed = false;
        const void* identity = detail::Identity(object);
        for (const auto& entry : std::vector(entries_)) {
            if (Matches(*entry, identity, method)) {
                Drop(entry);
                removed = true;
            }
        }
        return removed;
    }
    template <class Owner, class Method>
        requires std::is_member_function_pointer_v<Method>
    bool RemoveListener(const std::shared_ptr<Owner>& object, Method method) {
        return RemoveListener(static_cast<const Owner*>(object.get()), method);
    }
    void RemoveAllListeners() {
        for (const auto& entry : entries_) entry->removed = true;
        entries_.clear();
    }

    // Listeners that can still be called (their owners alive).
    std::size_t ListenerCount() const override {
        std::size_t count = 0;
        for (const auto& entry : entries_) count += (!entry->alive || entry->alive()) ? 1 : 0;
        return count;
    }

    void Dispatch(const Args&... args) {
        const std::vector<std::shared_ptr<Entry>> snapshot = entries_;
        for (const auto& entry : snapshot) {
            if (entry->removed) continue;
            if (entry->alive && !entry->alive()) {
                Drop(entry);
                continue;
            }
            if (entry->once) Drop(entry);
            entry->call(args...);
        }
    }

    ListenerId AddPackedListener(std::function<void(const SignalArguments&)> listener) override {
        if (!listener) throw std::invalid_argument("AddListener: the listener is empty");
        return Add([listener = std::move(listener)](const Args&... args) { listener(SignalArguments::Of(args...)); },
                   false);
    }

private:
    struct Entry {
        ListenerId id;
        bool once = false;
        bool removed = false;
        Listener call;
        // Empty for listeners without an owner.
        std::function<bool()> alive;
        std::shared_ptr<detail::MatcherBase> matcher;
    };

    template <class Owner>
    static std::weak_ptr<Owner> Checked(const std::shared_ptr<Owner>& object) {
        if (!object) throw std::invalid_argument("AddListener: the listener object is null");
        return object;
    }

    template <class Method>
    static bool Matches(const Entry& entry, const void* identity, Method method) {
        auto* matcher = dynamic_cast<const detail::Matcher<Method>*>(entry.matcher.get());
        return matcher && matcher->object == identity && matcher->method == method;
    }

    ListenerId Add(Listener listener, bool once) {
        if (!listener) throw std::invalid_argument("AddListener: the listener is empty");
        auto entry = std::make_shared<Entry>();
        entry->id = ListenerId{++lastId_};
        entry->once = once;
        entry->call = std::move(listener);
        entries_.push_back(entry);
        return entry->id;
    }

    template <class Owner, class Method>
    ListenerId AddMember(std::weak_ptr<Owner> weak, const Owner* object, Method method, bool once) {
        const void* identity = detail::Identity(object);
        for (const auto& entry : entries_) {
            if (entry->once == once && Matches(*entry, identity, method)) return entry->id;
        }
        auto entry = std::make_shared<Entry>();
        entry->id = ListenerId{++lastId_};
        entry->once = once;
        entry->alive = [weak] {
            auto owner = weak.lock();
            if (!owner) return false;
            if constexpr (detail::ReportsLiveness<Owner>) {
                return static_cast<bool>(owner->IsAlive());
            } else {
                return true;
            }
        };
        entry->call = [weak, method](const Args&... args) {
            // Held for the call, so the owner cannot vanish inside its own handler.
            if (auto owner = weak.lock()) std::invoke(method, *owner, args...);
        };
        entry->matcher = std::make_shared<detail::Matcher<Method>>(identity, method);
        entries_.push_back(entry);
        return entry->id;
    }

    void Drop(const std::shared_ptr<Entry>& entry) {
        entry->removed = true;
        std::erase(entries_, entry);
    }

    std::vector<std::shared_ptr<Entry>> entries_;
    std::uint64_t lastId_ = 0;
};

}  // namespace ioc
