#pragma once
// Methods a component type lets others call by name (SendMessage,
// BroadcastMessage, animation events, native messages). A name that no table
// of the receiving component lists is ignored.
//
// A component type lists its methods by overriding Component::Messages():
//
//     const engine::MessageTable* Messages() const override {
//         static const engine::MessageTable table =
//             engine::MessageTable(Base::Messages())      // inherit the base's names
//                 .Add("OnDoorOpened", &Door::OnDoorOpened)   // void ()
//                 .Add("OnNativeMessage", &Door::OnNative);   // void (std::string)
//         return &table;
//     }
//
// A method takes no argument or one: std::string (also const&), int, float,
// double, bool or std::any (the raw argument). Arguments convert between the
// numeric types and from const char* to std::string; a method called without
// an argument it needs, or with one of another type, is not called and an
// error is logged.
#include <any>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace engine {

class Component;

class MessageTable {
public:
    using Invoker = std::function<void(Component&, const std::any&)>;

    explicit MessageTable(const MessageTable* inherited = nullptr) : inherited_(inherited) {}

    template <class T>
    MessageTable& Add(std::string name, void (T::*method)()) {
        entries_.push_back({std::move(name), [method](Component& c, const std::any&) {
                                (Receiver<T>(c).*method)();
                            }});
        return *this;
    }

    template <class T, class Arg>
    MessageTable& Add(std::string name, void (T::*method)(Arg)) {
        using D = std::remove_cvref_t<Arg>;
        std::string copy = name;
        entries_.push_back({std::move(name), [method, copy](Component& c, const std::any& arg) {
                                D value{};
                                if (!Convert(arg, value)) {
                                    ReportBadArgument(copy, typeid(D).name(), arg);
                                    return;
                                }
                                (Receiver<T>(c).*method)(std::move(value));
                            }});
        return *this;
    }

    // A name with its own invoker (the raw argument), for tables built from data.
    MessageTable& AddInvoker(std::string name, Invoker invoke) {
        entries_.push_back({std::move(name), std::move(invoke)});
        return *this;
    }

    // The invoker for a name: this table's own first, then the inherited ones.
    const Invoker* Find(std::string_view name) const;

private:
    struct Entry {
        std::string name;
        Invoker invoke;
    };

    template <class T>
    static T& Receiver(Component& c);
    static void ReportBadArgument(const std::string& name, const char* expected, const std::any& got);
    static bool Convert(const std::any& arg, std::any& out) {
        out = arg;
        return true;
    }
    static bool Convert(const std::any& arg, std::string& out);
    static bool Convert(const std::any& arg, int& out);
    static bool Convert(const std::any& arg, float& out);
    static bool Convert(const std::any& arg, double& out);
    static bool Convert(const std::any& arg, bool& out);

    const MessageTable* inherited_;
    std::vector<Entry> entries_;
};

}  // namespace engine
