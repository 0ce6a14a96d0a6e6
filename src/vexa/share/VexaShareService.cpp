/*
 * Builds share requests for the device's share sheet from a file path or a link. The share calls
 * end in OpenSheet, which sets the chooser, while each caller supplies the content and its MIME
 * type. A screenshot takes a longer way: its file is requested first, and a routine on the event
 * hub opens the sheet once the file is there.
 */
#include "vexa/share/VexaShareService.h"

#include <filesystem>
#include <system_error>

#include "platform/engine/Application.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Routine.h"
#include "platform/engine/ScreenCapture.h"
#include "platform/engine/ShareSheet.h"
#include "vexa/core/VexaEventSystem.h"
#include "vexa/core/VexaMgr.h"

namespace Zintar::Plugins::Vexa {
namespace {

// Callers fill either filePath or link and leave the other empty.
void OpenSheet(const std::string& filePath, const std::string& link, const std::string& mimeType) {
    engine::ShareRequest request;
    request.filePath = filePath;
    request.link = link;
    request.mimeType = mimeType;
    request.showChooser = true;
    request.chooserTitle = VexaShareService::ChooserTitle;
    engine::ShareSheet::Share(request);
}

// The path is taken by value because the routine outlives the ShareScreenshot call that starts it;
// a reference to the caller's local would dangle after the first wait.
engine::Routine WaitForScreenshot(std::filesystem::path path) {
    for (;;) {
        std::error_code error;
        if (std::filesystem::exists(path, error)) {
            OpenSheet(path.string(), "", "image/png");
            co_return;
        }
        co_yield engine::WaitForSeconds{0.05f};
    }
}

}  // namespace

VexaShareService::VexaShareService(IVexaServiceManager&) {}

void VexaShareService::ShareScreenshot() {
    const std::filesystem::path path = engine::Application::persistentDataPath() / SS_NAME;
    std::error_code error;
    // The earlier file has to go before the capture is requested: the routine tests only for
    // existence, so a leftover picture would be shared at its first check.
    if (std::filesystem::exists(path, error)) {
        std::filesystem::remove(path, error);
        if (error) engine::Debug::LogError("VexaShareService: could not delete the earlier screenshot: " + error.message());
    }
    engine::ScreenCapture::CaptureScreenshot(SS_NAME);
    VexaEventSystem* hub = VexaEventSystem::Instance();
    if (hub == nullptr) {
        engine::Debug::LogError("VexaShareService: no event hub to wait on; the screenshot is not shared");
        return;
    }
    hub->StartCoroutine(WaitForScreenshot(path));
}

void VexaShareService::ShareVideo(const std::string& pathToVideo) { OpenSheet(pathToVideo, "", "video/mp4"); }
void VexaShareService::ShareImage(const std::string& pathToImage) { OpenSheet(pathToImage, "", "image/png"); }
void VexaShareService::ShareLink(const std::string& link) { OpenSheet("", link, "text/plain"); }

void VexaShareService::ShareAppLink() {
    VexaMgr& mgr = VexaMgr::Instance();
    const std::optional<std::string> bundle = mgr.BundleIdentifier();
    if (!bundle || bundle->empty()) {
        engine::Debug::LogError("VexaShareService: no bundle id; the app link is not shared");
        return;
    }
    const VexaLocalConfig* config = mgr.LocalConfig();
    // The id is appended with nothing in between, so a configured page must end exactly where the
    // id begins. With the default page and the id "com.example.game", the link ends in
    // "?id=com.example.game".
    const std::string page = config ? config->GetString({"share", "appPageUrl"}, DefaultAppPageUrl) : DefaultAppPageUrl;
    OpenSheet("", page + *bundle, "text/plain");
}

}  // namespace Zintar::Plugins::Vexa
