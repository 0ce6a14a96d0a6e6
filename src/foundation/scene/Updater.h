#pragma once
// An ordered list of per-frame callbacks without arguments. Adding appends;
// removing takes out one matching entry (the last one added, nothing when
// absent); invoking runs the entries present when the call began, in order,
// so additions and removals made by a callback take effect from the next call.
//
// A callback is identified by its object and member function, so the same
// step can be removed without keeping a handle:
//     updater.Remove(Updater::Of(this, &Pulsar::FadeIn));
//
// Invoking allocates nothing once the list has been invoked at its size: a
// callback is a plain object and member function, the pass copies them into
// storage it keeps.
#include <array>
#include <cstring>
#include <vector>

#include "foundation/collections/PassSnapshot.h"

namespace Zintar {

class Updater {
public:
    class Callback {
    public:
        template <class T>
        Callback(T* target, void (T::*method)()) : target_(target), call_(&Call<T>) {
            static_assert(sizeof(method) <= sizeof(method_), "member function pointer too large");
            std::memcpy(method_.data(), &method, sizeof(method));
            methodSize_ = sizeof(method);
        }
        // Same object and same member function.
        bool operator==(const Callback& other) const {
            return target_ == other.target_ && methodSize_ == other.methodSize_ &&
                   std::memcmp(method_.data(), other.method_.data(), methodSize_) == 0;
        }
        void operator()() const { call_(*this); }

    private:
        template <class T>
        static void Call(const Callback& c) {
            void (T::*method)();
            std::memcpy(&method, c.method_.data(), sizeof(method));
            (static_cast<T*>(const_cast<void*>(c.target_))->*method)();
        }

        const void* target_;
        std::array<unsigned char, 2 * sizeof(void*)> method_{};
        std::size_t methodSize_ = 0;
        void (*call_)(const Callback&);
    };

    template <class T>
    static Callback Of(T* target, void (T::*method)()) {
        return Callback(target, method);
    }

    void Add(Callback callback) { callbacks_.push_back(std::move(callback)); }
    // False when the callback is not in the list.
    bool Remove(const Callback& callback) {
        for (auto it = callbacks_.rbegin(); it != callbacks_.rend(); ++it) {
            if (!(*it == callback)) continue;
            callbacks_.erase(std::next(it).base());
            return true;
        }
        return false;
    }
    bool Contains(const Callback& callback) const {
        for (const auto& c : callbacks_)
            if (c == callback) return true;
        return false;
    }
    std::size_t Count(const Callback& callback) const {
        std::size_t n = 0;
        for (const auto& c : callbacks_) n += c == callback ? 1 : 0;
        return n;
    }
    std::size_t size() const { return callbacks_.size(); }
    void Invoke() const {
        snapshot_.Run(callbacks_, [](const Callback& c) { c(); });
    }

private:
    std::vector<Callback> callbacks_;
    mutable PassSnapshot<Callback> snapshot_;
};

}  // namespace Zintar
