/*
 * Provides the player's age and audience mode through a facade that forwards to one platform
 * variant. The Android variant asks a Java object obtained through AndroidServiceObject, and each
 * call fetches that object first and falls back to a fixed answer when it is missing or the call
 * throws. Callers therefore get a value rather than a std::exception from those Java calls.
 */
#include "vexa/privacy/VexaAudience.h"

#include "platform/engine/Application.h"
#include "platform/engine/Debug.h"

namespace Zintar::Plugins::Vexa {

AndroidVexaAudience::AndroidVexaAudience(IVexaServiceManager* platform)
    : object_(platform, "getAudience", "AndroidVexaAudience") {}

// Checks only that a service manager is there; the audience object itself is not fetched yet.
bool AndroidVexaAudience::Setup() {
    if (!object_.HasServiceManager()) {
        engine::Debug::LogError("AndroidVexaAudience::Setup no Android service manager");
        return false;
    }
    return true;
}

void AndroidVexaAudience::SetBirthYear(int year) {
    auto object = object_.Get();
    if (!object) return;
    try {
        object->Call("setBirthYear", {static_cast<std::int32_t>(year)});
    } catch (const std::exception& e) {
        engine::Debug::LogError(std::string("AndroidVexaAudience::SetBirthYear: ") + e.what());
    }
}

// -1 stands for an unknown age, whether the object is missing or the call failed, so callers must
// not treat it as a real age.
int AndroidVexaAudience::GetAge() {
    auto object = object_.Get();
    if (!object) return -1;
    try {
        return object->Call("getAge").AsInt();
    } catch (const std::exception& e) {
        engine::Debug::LogError(std::string("AndroidVexaAudience::GetAge: ") + e.what());
        return -1;
    }
}

// Java returns the mode as an object, so it is read through its toString() text and mapped from
// that. No object, no mode, no text or an exception each give NON_CHILDREN.
VexaAudienceMode AndroidVexaAudience::GetAudienceMode() {
    auto object = object_.Get();
    if (!object) return VexaAudienceMode::NON_CHILDREN;
    try {
        auto mode = object->Call("getAudienceMode").AsObject();
        if (!mode) return VexaAudienceMode::NON_CHILDREN;
        // The text is copied into a C++ string before the Java object is disposed, so it stays
        // usable afterwards.
        const std::optional<std::string> text = mode->Call("toString").AsString();
        mode->Dispose();
        return text ? AudienceModeFromText(*text) : VexaAudienceMode::NON_CHILDREN;
    } catch (const std::exception& e) {
        engine::Debug::LogError(std::string("AndroidVexaAudience::GetAudienceMode: ") + e.what());
        return VexaAudienceMode::NON_CHILDREN;
    }
}

// Either sets impl_ or throws, so a constructed facade has a variant and its forwarding methods
// need no null check. A new platform needs its own case here.
VexaAudience::VexaAudience(IVexaServiceManager& manager) {
    switch (engine::Application::platform()) {
        case engine::RuntimePlatform::EditorLinux: impl_ = std::make_unique<EditorVexaAudience>(); break;
        case engine::RuntimePlatform::IPhonePlayer: impl_ = std::make_unique<IphoneVexaAudience>(); break;
        case engine::RuntimePlatform::Android:
            impl_ = std::make_unique<AndroidVexaAudience>(manager.GetImplementation());
            break;
        default: throw std::runtime_error("Platform not supported for VexaAudience.");
    }
}

}  // namespace Zintar::Plugins::Vexa
