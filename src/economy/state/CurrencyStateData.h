#pragma once
// The player's balances, the row "currencyState": one Currency element per
// currency key, in the order the keys were first earned.
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "data/models/IStateData.h"
#include "contracts/economy/GameElementData.h"

namespace Zintar {

class CurrencyStateData final : public StateData<CurrencyStateData> {
public:
    GameElementList currencies;

    CurrencyStateData() = default;
    // Copies hold copies of the entries, never the same element objects.
    CurrencyStateData(const CurrencyStateData& other);
    CurrencyStateData& operator=(const CurrencyStateData& other);
    CurrencyStateData(CurrencyStateData&&) = default;
    CurrencyStateData& operator=(CurrencyStateData&&) = default;

    std::string GetStateName() const override { return "currencyState"; }
    // "CurrencyStateData: Currencies:[...]"
    std::string ToLogString() const override;
};

// JSON: {"currencies": [{"type", "key", "value"}, ...]}; a missing list reads empty.
void to_json(nlohmann::json& json, const CurrencyStateData& data);
void from_json(const nlohmann::json& json, CurrencyStateData& data);

}  // namespace Zintar
