/*
 * Counts down on screen from a flag and a frame callback: the started signal only sets counting_,
 * and each frame then takes the real time passed off timerfLeft and picks the digit to show. The
 * frame that finds nothing left resets the counters for the next run, sends the resume signal and
 * closes the popup.
 */
#include "levelflow/popups/ModalBigCountdown.h"

#include <cmath>

#include "platform/engine/Time.h"

namespace Zintar {

// The signals, counting_ and listening_ are left out, so a copy starts idle and registers its own
// listener once injected.
ModalBigCountdown::ModalBigCountdown(const ModalBigCountdown& other)
    : CopyableComponent(other),
      countdownOne(other.countdownOne),
      countdownTwo(other.countdownTwo),
      countdownThree(other.countdownThree),
      timerf(other.timerf),
      timerfLeft(other.timerfLeft),
      timer(other.timer) {}

void ModalBigCountdown::Inject(ioc::Injector& in) {
    BaseModalView::Inject(in);
    in.Into(bigCountdownModalStarted);
    in.Into(levelTogglePause);
}

void ModalBigCountdown::RemapReferences(const engine::CloneMap& map) {
    BaseModalView::RemapReferences(map);
    map.Remap(countdownOne);
    map.Remap(countdownTwo);
    map.Remap(countdownThree);
}

void ModalBigCountdown::AddListeners() {
    BaseModalView::AddListeners();
    if (bigCountdownModalStarted && !listening_) {
        bigCountdownModalStarted->AddListener(this, &ModalBigCountdown::OnBigCountdownModalStarted);
        listening_ = true;
    }
}

void ModalBigCountdown::RemoveListeners() {
    // listening_ is true only after a non-null signal was used, so no null check is needed here.
    if (listening_) bigCountdownModalStarted->RemoveListener(this, &ModalBigCountdown::OnBigCountdownModalStarted);
    listening_ = false;
    BaseModalView::RemoveListeners();
}

void ModalBigCountdown::OnBigCountdownModalStarted(int) { counting_ = true; }

bool ModalBigCountdown::HandleBackButtonPress() {
    timerfLeft = 0;
    return true;
}

void ModalBigCountdown::OnUpdate() {
    if (counting_) Count();
}

void ModalBigCountdown::Count() {
    // Real time: the level's time scale is 0 all along.
    timerfLeft -= engine::Time::unscaledDeltaTime();
    // For example, 2.6 s left shows 3, while 2.5 and 1.5 both round to 2.
    timer = static_cast<int>(std::nearbyint(timerfLeft));  // halves to even
    if (timerfLeft > 0) {
        if (auto* o = countdownOne.Get()) o->SetActive(timer == 1);
        if (auto* o = countdownTwo.Get()) o->SetActive(timer == 2);
        if (auto* o = countdownThree.Get()) o->SetActive(timer == 3);
        return;
    }
    counting_ = false;
    // Refilled here because the started handler does not set it; left at 0, the next count would
    // end on its first frame.
    timerfLeft = timerf;
    timer = static_cast<int>(timerf);
    if (auto* o = countdownOne.Get()) o->SetActive(false);
    if (levelTogglePause) levelTogglePause->Dispatch(false);
    CloseModalView();
}

}  // namespace Zintar
