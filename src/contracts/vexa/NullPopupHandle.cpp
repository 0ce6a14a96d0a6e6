#include "platform/engine/Debug.h"
#include "contracts/vexa/IPopupHandle.h"

namespace Zintar {

void NullPopupHandle::Open(float timeout) {
    (void)timeout;
    engine::Debug::Log("NullPopupHandle.Open");
}

void NullPopupHandle::Open(std::function<void(std::shared_ptr<LocationResult>)> resultCallback, float timeout) {
    (void)resultCallback;
    Open(timeout);
}

}  // namespace Zintar
