#pragma once
// A player-state row's record: one row of `state`, named by GetStateName().
// Concrete records also provide nlohmann to_json / from_json and a constructor
// without arguments whose values are the defaults.
#include <memory>
#include <string>

namespace Zintar {

class IStateData {
public:
    virtual ~IStateData() = default;
    virtual std::string GetStateName() const = 0;
    virtual std::string ToLogString() const = 0;
    virtual std::unique_ptr<IStateData> Clone() const = 0;
};

template <class Derived>
class StateData : public IStateData {
public:
    std::unique_ptr<IStateData> Clone() const override {
        return std::make_unique<Derived>(static_cast<const Derived&>(*this));
    }
};

}  // namespace Zintar
