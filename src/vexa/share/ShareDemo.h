#pragma once
// The SDK package's share demo (not used by the game; it acts in development
// builds only): its button hands the four input fields to the SDK share
// service's obsolete ShareWithImage, which shares nothing.
#include "platform/engine/Component.h"
#include "platform/engine/InputField.h"
#include "platform/engine/Object.h"

namespace Zintar::Plugins::Vexa {

class ShareDemo final : public engine::Component {
public:
    engine::Ref<engine::InputField> subjectInputField;
    engine::Ref<engine::InputField> bodyInputField;
    engine::Ref<engine::InputField> appStoreUrlInputField;
    engine::Ref<engine::InputField> headLineInputField;

    void OnClick();
};

}  // namespace Zintar::Plugins::Vexa
