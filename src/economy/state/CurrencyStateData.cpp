/*
 * Copies, logs and converts the balances row to and from JSON. Both copy operations clone the
 * list, so changing a balance in one row leaves the other as it was.
 */
#include "economy/state/CurrencyStateData.h"

#include <nlohmann/json.hpp>

#include "data/util/ICollectionExtensions.h"
#include "economy/state/GameElementListJson.h"

namespace Zintar {

CurrencyStateData::CurrencyStateData(const CurrencyStateData& other)
    : StateData(other), currencies(ICollectionExtensions::Clone(other.currencies)) {}

CurrencyStateData& CurrencyStateData::operator=(const CurrencyStateData& other) {
    if (this != &other) currencies = ICollectionExtensions::Clone(other.currencies);
    return *this;
}

std::string CurrencyStateData::ToLogString() const {
    return "CurrencyStateData: Currencies:" + ICollectionExtensions::ArrayString(currencies);
}

void to_json(nlohmann::json& json, const CurrencyStateData& data) {
    json = nlohmann::json{{"currencies", GameElementListJson::Write(data.currencies)}};
}

// Reads into a fresh row first: if reading throws, the target keeps its old balances, and a
// missing list empties it.
void from_json(const nlohmann::json& json, CurrencyStateData& data) {
    CurrencyStateData read;
    if (const auto it = json.find("currencies"); it != json.end()) read.currencies = GameElementListJson::Read(*it);
    data = std::move(read);
}

}  // namespace Zintar
