/*
 * Builds a currency record for a reward transaction and renders it as one line of text.
 */
#include "contracts/economy/VirtualCurrencyData.h"

#include <utility>

#include "platform/engine/TextFormat.h"

namespace Zintar {

VirtualCurrencyData::VirtualCurrencyData(int amount, std::string name, std::string type)
    : virtualCurrencyAmount(amount), virtualCurrencyName(std::move(name)), virtualCurrencyType(std::move(type)) {}

// The arguments follow the numbered placeholders, so reordering them would put values under the
// wrong labels.
std::string VirtualCurrencyData::ToString() const {
    return engine::TextFormat::Format("[VirtualCurrencyData] Amount: {0} Name: {1} Type: {2}", virtualCurrencyAmount,
                                      virtualCurrencyName, virtualCurrencyType);
}

}  // namespace Zintar
