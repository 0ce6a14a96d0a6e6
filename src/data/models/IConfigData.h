#pragma once
// A config row's record. Concrete records also provide nlohmann to_json /
// from_json (missing keys keep the defaults) and a constructor without arguments.
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

namespace Zintar {

class IConfigData {
public:
    virtual ~IConfigData() = default;
    virtual std::string GetTableName() const = 0;
    virtual std::string GetId() const = 0;
    virtual std::string ToLogString() const = 0;
    // Whether the row travels to and from the server wrapped.
    virtual bool IsBlob() const = 0;
    virtual std::unique_ptr<IConfigData> Clone() const = 0;
    // The record's JSON object, as stored in its row.
    virtual nlohmann::json ToJson() const = 0;
};

// Clone and ToJson for a record type `Derived` with a copy constructor and to_json.
template <class Derived>
class ConfigData : public IConfigData {
public:
    std::unique_ptr<IConfigData> Clone() const override {
        return std::make_unique<Derived>(static_cast<const Derived&>(*this));
    }
    nlohmann::json ToJson() const override { return nlohmann::json(static_cast<const Derived&>(*this)); }
};

}  // namespace Zintar
