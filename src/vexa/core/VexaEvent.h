#pragma once
// An event of the SDK's hub: listeners added and removed from any thread
// without a lock (the listener list is swapped by compare-and-swap), raised
// over the list as it was when the raise began.
//
//   VexaEvent<std::string, std::int64_t> onShown;
//   auto id = onShown.Add([](const std::string& location, std::int64_t attributes) { ... });
//   onShown.Raise("sessionStart", 3);
//   onShown.Remove(id);
//
// VexaQuery<R, Args...> is the same for questions the native side asks: the
// answer is the last listener's, none without listeners.
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace Zintar::Plugins::Vexa {

template <class Fn>
class ListenerList {
public:
    using Id = std::int64_t;

    Id Add(Fn fn) {
        const Id id = nextId_.fetch_add(1) + 1;
        Update([&](List& list) { list.emplace_back(id, std::move(fn)); });
        return id;
    }
    void Remove(Id id) {
        Update([&](List& list) {
            std::erase_if(list, [id](const auto& entry) { return entry.first == id; });
        });
    }
    void Clear() { Update([](List& list) { list.clear(); }); }
    bool HasListeners() const {
        auto list = list_.load();
        return list && !list->empty();
    }

protected:
    using List = std::vector<std::pair<Id, Fn>>;
    std::shared_ptr<const List> Snapshot() const { return list_.load(); }

private:
    template <class Change>
    void Update(Change&& change) {
        std::shared_ptr<const List> current = list_.load();
        for (;;) {
            auto next = current ? std::make_shared<List>(*current) : std::make_shared<List>();
            change(*next);
            if (list_.compare_exchange_weak(current, std::shared_ptr<const List>(std::move(next)))) return;
        }
    }

    std::atomic<std::shared_ptr<const List>> list_;
    std::atomic<Id> nextId_{0};
};

template <class... Args>
class VexaEvent : public ListenerList<std::function<void(Args...)>> {
public:
    void Raise(Args... args) const {
        if (auto list = this->Snapshot()) {
            for (const auto& entry : *list) entry.second(args...);
        }
    }
};

template <class R, class... Args>
class VexaQuery : public ListenerList<std::function<R(Args...)>> {
public:
    std::optional<R> Ask(Args... args) const {
        std::optional<R> answer;
        if (auto list = this->Snapshot()) {
            for (const auto& entry : *list) answer = entry.second(args...);
        }
        return answer;
    }
};

}  // namespace Zintar::Plugins::Vexa
