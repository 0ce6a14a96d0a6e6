/*
 * Holds the one process-wide configuration source behind a shared pointer that is never null, so
 * Current can dereference it without a check.
 */
#include "foundation/logging/IConfigurationSource.h"

namespace Zintar {

namespace {
std::shared_ptr<IConfigurationSource>& Installed() {
    static std::shared_ptr<IConfigurationSource> source = std::make_shared<NullConfigurationSource>();
    return source;
}
}  // namespace

IConfigurationSource& ConfigurationSource::Current() {
    return *Installed();
}

void ConfigurationSource::Install(std::shared_ptr<IConfigurationSource> source) {
    // Null is replaced here, which keeps that rule. A reference from Current does not keep its
    // source alive past this assignment.
    Installed() = source ? std::move(source) : std::make_shared<NullConfigurationSource>();
}

std::optional<nlohmann::json> ConfigurationSource::GetConfiguration(std::string_view id) {
    auto source = Installed();  // stays alive even if the call installs another source
    return source->GetConfiguration(id);
}

void ConfigurationSource::ResetForTests() {
    Install(nullptr);
}

}  // namespace Zintar
