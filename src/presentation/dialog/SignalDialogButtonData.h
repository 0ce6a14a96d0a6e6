#pragma once
// A dialog button whose press dispatches a signal with fixed arguments.
#include <any>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/ioc/Signal.h"
#include "contracts/presentation/GeneralDialogData.h"

namespace Zintar {

class SignalDialogButtonData : public BasicDialogButtonData {
public:
    std::shared_ptr<ioc::SignalBase> signal;
    std::vector<std::any> args;

    SignalDialogButtonData() = default;
    // The arguments are checked against the signal's when this is compiled.
    template <class S, class... V>
        requires std::is_base_of_v<ioc::SignalBase, S> && requires(S& s, V... v) { s.Dispatch(v...); }
    SignalDialogButtonData(std::string caption, std::shared_ptr<S> typedSignal, V... values)
        : BasicDialogButtonData(std::move(caption)), signal(typedSignal), args{std::any(values)...} {
        dispatch_ = [typedSignal, values...] {
            if (typedSignal) typedSignal->Dispatch(values...);
        };
    }

    // Dispatches the signal with the arguments; nothing without a signal.
    void Dispatch() override {
        if (dispatch_) dispatch_();
    }

private:
    std::function<void()> dispatch_;
};

}  // namespace Zintar
