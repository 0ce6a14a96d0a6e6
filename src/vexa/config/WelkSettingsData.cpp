/*
 * Finds the settings once per process and keeps them in a function-local static holder. The logger
 * switch is passed on to CoreLogger as it is set.
 */
#include "vexa/config/WelkSettingsData.h"

#include "foundation/logging/CoreLogger.h"
#include "platform/engine/ResourceFiles.h"

namespace Zintar {

namespace {

struct SettingsHolder {
    engine::Ref<WelkSettingsData> asset;
    std::shared_ptr<WelkSettingsData> defaults;
};

SettingsHolder& Holder() {
    static SettingsHolder holder;
    return holder;
}

}  // namespace

WelkSettingsData& WelkSettingsData::Instance() {
    SettingsHolder& holder = Holder();
    if (WelkSettingsData* asset = holder.asset.Get()) return *asset;
    // Once defaults exist they are answered before any new load, so a missing resource is looked
    // up only once and values set on the defaults persist until ResetForTests.
    if (holder.defaults) return *holder.defaults;
    if (auto* found = engine::ResourceFiles::Load<WelkSettingsData>(ResourceName)) {
        holder.asset = found;
        return *found;
    }
    holder.defaults = std::make_shared<WelkSettingsData>();
    return *holder.defaults;
}

void WelkSettingsData::ResetForTests() { Holder() = SettingsHolder{}; }

void WelkSettingsData::IsCoreLoggerEnabled(bool value) {
    isCoreLoggerEnabled_ = value;
    CoreLogger::Enabled = value;
}

std::string WelkSettingsData::ToString() const {
    return std::string("isConnectionEnabled:") + (isConnectionEnabled_ ? "True" : "False");
}

}  // namespace Zintar
