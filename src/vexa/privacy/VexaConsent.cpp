/*
 * Reads and changes the player's data consent through a facade over one platform variant. The
 * iPhone variant calls the native library directly, while the Android one fetches a Java object
 * for each call and runs the call under Guard, which logs exceptions. Whether the privacy option
 * is offered is decided in the facade from the consent value, not by the variants.
 */
#include "vexa/privacy/VexaConsent.h"

#include "platform/engine/Application.h"
#include "platform/engine/Debug.h"
#include "platform/native/IosVexaLibrary.h"
#include "vexa/core/VexaUtils.h"

namespace Zintar::Plugins::Vexa {

ConsentType IphoneVexaConsent::GetConsent() { return VexaUtils::StringToConsentType(native::ios::vexaConsentGetConsent()); }
void IphoneVexaConsent::SetConsent(ConsentType type) { native::ios::vexaConsentSetConsent(ToString(type)); }
void IphoneVexaConsent::ForgetUser() { native::ios::vexaConsentForgetUser(); }
void IphoneVexaConsent::ShowPrivacySettings() { native::ios::vexaConsentShowPrivacySettings(); }

AndroidVexaConsent::AndroidVexaConsent(IVexaServiceManager* platform)
    : object_(platform, "getConsentInstructor", "AndroidVexaConsent") {}

namespace {
// Runs f and returns its result, or logs the std::exception under the given name and returns
// fallback. The type of fallback is taken from f alone, which is why callers can pass {} for a
// default value.
template <class F>
auto Guard(const char* what, F f, decltype(f()) fallback) -> decltype(f()) {
    try {
        return f();
    } catch (const std::exception& e) {
        engine::Debug::LogError(std::string("AndroidVexaConsent::") + what + ": " + e.what());
        return fallback;
    }
}
}  // namespace

ConsentType AndroidVexaConsent::GetConsent() {
    auto object = object_.Get();
    if (!object) return ConsentType::UNKNOWN;
    // The text conversion runs inside the guarded call too, so an exception from it also ends as
    // UNKNOWN.
    return Guard(
        "GetConsent", [&] { return VexaUtils::StringToConsentType(object->Call("getConsentStr").AsString()); },
        ConsentType::UNKNOWN);
}

void AndroidVexaConsent::SetConsent(ConsentType type) {
    // The lambda returns the Java call's result only to give Guard a type; the value is dropped.
    // Without a consent object nothing is sent.
    if (auto object = object_.Get()) Guard("SetConsent", [&] { return object->Call("setConsent", {ToString(type)}); }, {});
}

void AndroidVexaConsent::ForgetUser() {
    if (auto object = object_.Get()) Guard("ForgetUser", [&] { return object->Call("forgetUser"); }, {});
}

void AndroidVexaConsent::ShowPrivacySettings() {
    if (auto object = object_.Get()) {
        Guard("ShowPrivacySettings", [&] { return object->Call("showPrivacySettings"); }, {});
    }
}

// Leaves impl_ set or throws, which the unchecked forwarding methods rely on.
VexaConsent::VexaConsent(IVexaServiceManager& manager) {
    switch (engine::Application::platform()) {
        case engine::RuntimePlatform::EditorLinux: impl_ = std::make_unique<EditorVexaConsent>(); break;
        case engine::RuntimePlatform::IPhonePlayer: impl_ = std::make_unique<IphoneVexaConsent>(); break;
        case engine::RuntimePlatform::Android:
            impl_ = std::make_unique<AndroidVexaConsent>(manager.GetImplementation());
            break;
        default: throw std::runtime_error("Platform not supported for VexaConsent.");
    }
}

// Does not ask the variant's method of the same name, which returns false in all three. In the
// editor, for example, GetConsent() gives PA, so the facade answers true.
bool VexaConsent::ShouldShowPrivacyPolicyOption() {
    const ConsentType consent = GetConsent();
    return consent == ConsentType::PA || consent == ConsentType::NPA;
}

}  // namespace Zintar::Plugins::Vexa
