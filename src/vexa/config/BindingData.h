#pragma once
// One injection binding named by the framework configuration: the interface
// to bind, the implementation, and the binding options by name
// ("ToSingleton", "CrossContext"). Read from outside the program, so the
// loader checks every name before anything is bound.
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace Zintar {

class BindingData {
public:
    std::string Bind;
    std::string To;
    std::vector<std::string> Options;

    BindingData() = default;
    BindingData(std::string bind, std::string to, std::vector<std::string> options = {})
        : Bind(std::move(bind)), To(std::move(to)), Options(std::move(options)) {}

    // A new record with the same names and its own list of options.
    BindingData Clone() const { return *this; }
    // "{ Bind:IBillingService, To:VexaBillingService, Options:[ToSingleton,CrossContext] }"
    std::string ToString() const;

    friend bool operator==(const BindingData&, const BindingData&) = default;

    NLOHMANN_DEFINE_TYPE_INTRUSIVE_WITH_DEFAULT(BindingData, Bind, To, Options)
};

}  // namespace Zintar
