/*
 * Injects the base view's dependencies before its own signal; the other two methods only log and
 * change no state.
 */
#include "presentation/widgets/PulseOnce.h"

#include "platform/engine/Debug.h"

namespace Zintar {

void PulseOnce::Inject(ioc::Injector& in) {
    GameView::Inject(in);
    in.Into(feedingEnded);
}

void PulseOnce::StartPulsing() { engine::Debug::Log("<color=yellow>START PULSING</color>"); }

void PulseOnce::OnUpdate() { engine::Debug::Log("<color=yellow>*</color>"); }

}  // namespace Zintar
