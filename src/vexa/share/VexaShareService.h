#pragma once
// The SDK's share service: every share opens the device's share sheet with no
// body text and no subject, the app chooser on and the chooser titled
// "Select App To Share With:".
//
// Rules:
//   - ShareScreenshot deletes an earlier "screenshot.png" of the persistent
//     data folder, asks the engine to capture the screen into it and, on the
//     hub's object, checks at once and then every 0.05 s for the file; the
//     sheet opens as soon as it exists (type "image/png"). The wait has no
//     end: a file never written keeps it checking and shares nothing.
//   - ShareAppLink shares the store's app page for the bundle id: the SDK
//     configuration's "share" "appPageUrl" (default the Play store's
//     "https://play.google.com/store/apps/details?id=") followed by the id.
//     Without a bundle id nothing is shared (logged).
//   - ShareWithImage is obsolete and does nothing.
#include <string>

#include "vexa/core/IVexaService.h"
#include "vexa/core/IVexaServiceManager.h"

namespace Zintar::Plugins::Vexa {

class VexaShareService final : public IVexaShare {
public:
    static constexpr const char* SS_NAME = "screenshot.png";
    static constexpr const char* ChooserTitle = "Select App To Share With:";
    static constexpr const char* DefaultAppPageUrl = "https://play.google.com/store/apps/details?id=";

    explicit VexaShareService(IVexaServiceManager& manager);

    IVexaShare* GetImplementation() override { return nullptr; }
    void ShareWithImage(const std::string&, const std::string&, const std::string&, const std::string&) override {}
    void ShareScreenshot() override;
    void ShareVideo(const std::string& pathToVideo) override;
    void ShareImage(const std::string& pathToImage) override;
    void ShareLink(const std::string& link) override;
    void ShareAppLink() override;
    void vexaStartedEvent() override {}
};

}  // namespace Zintar::Plugins::Vexa
