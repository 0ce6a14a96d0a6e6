#pragma once
// The arguments of one signal dispatch, kept by type so that the commands the
// dispatch runs can be injected with them ("a signal's arguments are
// injected by type"). Each argument is copied, so a command that runs later
// in a held sequence still sees them.
#include <any>
#include <cstddef>
#include <typeinfo>
#include <utility>
#include <vector>

#include "platform/ioc/Errors.h"

namespace ioc {

class SignalArguments {
public:
    SignalArguments() = default;

    template <class... Args>
    static SignalArguments Of(const Args&... args) {
        SignalArguments pack;
        pack.values_.reserve(sizeof...(Args));
        (pack.values_.emplace_back(std::in_place_type<Args>, args), ...);
        return pack;
    }

    std::size_t Count() const { return values_.size(); }

    // The argument of type T; nullptr when no argument has that type. Two
    // arguments of the type leave no way to choose: InjectionError.
    template <class T>
    const T* Find() const {
        const T* found = nullptr;
        for (const auto& value : values_) {
            if (const T* candidate = std::any_cast<T>(&value)) {
                if (found) {
                    throw InjectionError("the signal has several arguments of type " + KeyName(typeid(T)) +
                                         "; none can be injected by type");
                }
                found = candidate;
            }
        }
        return found;
    }

private:
    std::vector<std::any> values_;
};

}  // namespace ioc
