#include "data/models/ConfigurationService.h"

#include "foundation/logging/IConfigurationSource.h"
#include "platform/engine/OutsideJson.h"

namespace Zintar {

void ConfigurationService::Init() { connConfig_ = ConfigurationSource::GetConfiguration("connection"); }

std::string ConfigurationService::GetConfigParam(const std::string& key) const {
    if (!connConfig_ || !connConfig_->is_object()) return NotAvailable;
    auto it = connConfig_->find(key);
    if (it == connConfig_->end()) return NotAvailable;
    // The text form of the value, as configuration readers see it: strings
    // unquoted, Booleans as "True"/"False", a JSON null as empty text.
    if (it->is_string()) return it->get<std::string>();
    if (it->is_boolean()) return it->get<bool>() ? "True" : "False";
    if (it->is_null()) return {};
    return engine::OutsideJson::Dump(*it);
}

}  // namespace Zintar
