/*
 * Forwards the game's share request to the SDK share service that Init stored, as a plain app link
 * share.
 */
#include "vexa/share/ShareService.h"

#include "platform/engine/Debug.h"
#include "vexa/core/VexaMgr.h"

namespace Zintar {

void ShareService::Init() {
    engine::Debug::Log("ShareService : Init");
    vexaShare_ = Plugins::Vexa::VexaMgr::Instance().GetShare();
}

void ShareService::ShareWithImage(const std::string&, const std::string&, const std::string&, const std::string&) {
    // The pointer is not looked up again here, so each later press also ends in this warning.
    if (!vexaShare_) {
        engine::Debug::LogWarning("ShareService: the SDK had no share service at Init; nothing is shared");
        return;
    }
    vexaShare_->ShareAppLink();
}

}  // namespace Zintar
