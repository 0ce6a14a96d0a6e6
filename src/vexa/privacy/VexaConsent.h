#pragma once
// The SDK's consent service: the player's data-consent mode and the native
// privacy-settings screen. The facade picks its platform variant at
// construction (editor, iPhone, Android; any other platform throws
// "Platform not supported for VexaConsent."). Its own rule: the privacy
// option is shown exactly when the consent is PA or NPA.
//
// Variants: the editor answers PA and does nothing else; the iPhone library
// is absent, so its consent text is "What?" (UNKNOWN); Android asks the Java
// consent object (the service manager object's getConsentInstructor(), kept)
// and answers UNKNOWN without it.
#include <memory>

#include "vexa/core/AndroidServiceObject.h"
#include "vexa/core/IVexaService.h"

namespace Zintar::Plugins::Vexa {

class EditorVexaConsent final : public IVexaConsent {
public:
    ConsentType GetConsent() override { return ConsentType::PA; }
    void SetConsent(ConsentType) override {}
    void ForgetUser() override {}
    bool ShouldShowPrivacyPolicyOption() override { return false; }
    void ShowPrivacySettings() override {}
    void vexaStartedEvent() override {}
};

class IphoneVexaConsent final : public IVexaConsent {
public:
    ConsentType GetConsent() override;
    void SetConsent(ConsentType type) override;
    void ForgetUser() override;
    bool ShouldShowPrivacyPolicyOption() override { return false; }
    void ShowPrivacySettings() override;
    void vexaStartedEvent() override {}
};

class AndroidVexaConsent final : public IVexaConsent {
public:
    explicit AndroidVexaConsent(IVexaServiceManager* platform);
    ConsentType GetConsent() override;
    void SetConsent(ConsentType type) override;
    void ForgetUser() override;
    bool ShouldShowPrivacyPolicyOption() override { return false; }
    void ShowPrivacySettings() override;
    void vexaStartedEvent() override {}

private:
    AndroidServiceObject object_;
};

class VexaConsent final : public IVexaConsent {
public:
    explicit VexaConsent(IVexaServiceManager& manager);
    ConsentType GetConsent() override { return impl_->GetConsent(); }
    void SetConsent(ConsentType type) override { impl_->SetConsent(type); }
    void ForgetUser() override { impl_->ForgetUser(); }
    bool ShouldShowPrivacyPolicyOption() override;
    void ShowPrivacySettings() override { impl_->ShowPrivacySettings(); }
    void vexaStartedEvent() override {}
    IVexaConsent* Implementation() { return impl_.get(); }

private:
    std::unique_ptr<IVexaConsent> impl_;
};

}  // namespace Zintar::Plugins::Vexa
