#include "platform/engine/Debug.h"
#include "contracts/vexa/IPopupHandle.h"

namespace Zintar {

void NullPopupHandle::Open(float timeout) {
    (void)timeout;
    engine::Debug::Log("NullPopupHandle.Open");
}

void NullPopupHandle::Open(std::function<void(std::shared_ptr<LocationResult>)> resultCallback, float timeout) {
    Open(timeout);
    // Nothing can open here: the request ends at once as failed, so a caller
    // waiting for its result (and holding itself) is not left waiting.
    if (resultCallback) resultCallback(std::make_shared<LocationResult>(location_, false, false, false));
}

}  // namespace Zintar
