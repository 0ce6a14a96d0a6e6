/*
 * Animates a fill image from a coroutine that takes one step, waits and repeats until the image is
 * gone.
 */
#include "foundation/scene/CircularProgressBar.h"

#include "platform/engine/Debug.h"
#include "platform/engine/SceneObject.h"

namespace Zintar {

void CircularProgressBar::StartProgressUpdate() {
    StartCoroutine(FillCoro(this));
}

void CircularProgressBar::RemapReferences(const engine::CloneMap& map) {
    map.Remap(progressBarFront);
}

engine::Routine CircularProgressBar::FillCoro(engine::Ref<CircularProgressBar> bar) {
    for (;;) {
        engine::Image* image = bar->progressBarFront.Get();
        if (!image) {
            engine::Debug::LogError("CircularProgressBar on '" + bar->name() + "' has no image to fill");
            co_return;
        }
        const float fill = image->fillAmount();
        // The direction is tested too: after a flip at 0 the fill is still 0 on the next pass, and
        // would flip again forever.
        if ((fill <= 0 && bar->fillDirection > 0) || (fill >= 1 && bar->fillDirection < 0)) {
            image->fillClockwise = !image->fillClockwise;
            bar->fillDirection = -bar->fillDirection;
        } else {
            // The defaults change the fill by 0.01 * 1.2 = 0.012 a step, so a full drain takes
            // about 84 steps.
            image->SetFillAmount(fill -
                                 bar->resolution * bar->speed * static_cast<float>(bar->fillDirection));
        }
        co_yield engine::WaitForSeconds{bar->resolution};
    }
}

}  // namespace Zintar
