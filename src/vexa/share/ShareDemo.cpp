/*
 * Passes the text of four input fields to the SDK manager's share service when the demo button is
 * pressed in a debug build.
 */
#include "vexa/share/ShareDemo.h"

#include "platform/engine/BuildInfo.h"
#include "platform/engine/Debug.h"
#include "vexa/core/VexaMgr.h"

namespace Zintar::Plugins::Vexa {

void ShareDemo::OnClick() {
    if (!engine::BuildInfo::isDebugBuild()) {
        engine::Debug::LogWarning("ShareDemo: demos act in development builds only");
        return;
    }
    // A field that isn't set counts as empty text, so a partly wired demo still makes the call.
    auto text = [](const engine::Ref<engine::InputField>& field) { return field ? field->text : std::string(); };
    if (auto share = VexaMgr::Instance().GetShare())
        share->ShareWithImage(text(subjectInputField), text(bodyInputField), text(appStoreUrlInputField),
                              text(headLineInputField));
}

}  // namespace Zintar::Plugins::Vexa
