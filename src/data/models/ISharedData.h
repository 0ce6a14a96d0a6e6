#pragma once
// A shared-state row's record: one row of its table, keyed by GetId() (the id
// is also one of the record's fields). Concrete records also provide nlohmann
// to_json / from_json and a constructor without arguments.
#include <memory>
#include <string>

namespace Zintar {

class ISharedData {
public:
    virtual ~ISharedData() = default;
    virtual std::string GetTableName() const = 0;
    virtual std::string GetId() const = 0;
    virtual std::string ToLogString() const = 0;
    virtual std::unique_ptr<ISharedData> Clone() const = 0;
};

template <class Derived>
class SharedData : public ISharedData {
public:
    std::unique_ptr<ISharedData> Clone() const override {
        return std::make_unique<Derived>(static_cast<const Derived&>(*this));
    }
};

}  // namespace Zintar
