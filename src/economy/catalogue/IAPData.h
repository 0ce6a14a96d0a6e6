#pragma once
// A product id in one app store.
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "economy/catalogue/StoreType.h"

namespace Zintar {

class IAPData {
public:
    StoreType store = StoreType::All;
    std::string iapId;

    IAPData() = default;
    IAPData(StoreType store, std::string iapId) : store(store), iapId(std::move(iapId)) {}

    IAPData Clone() const { return *this; }
    // "[IAPData: Store={0}, iapId={1}]" with the store's member name.
    std::string ToString() const;
};

bool operator==(const IAPData& left, const IAPData& right);

// JSON: {"store": <member number>, "iapId": ...}; missing keys keep the defaults.
void to_json(nlohmann::json& json, const IAPData& data);
void from_json(const nlohmann::json& json, IAPData& data);

}  // namespace Zintar
