#pragma once
// An endless radial spinner: from the start the image's fill drains step by
// step, its winding flips at empty, it refills, flips again at full, and so
// on, one step every `resolution` seconds of game time (at least a frame).
#include "platform/engine/Component.h"
#include "platform/engine/Image.h"
#include "platform/engine/Routine.h"

namespace Zintar {

class CircularProgressBar : public engine::CopyableComponent<CircularProgressBar> {
public:
    // A radial image filling from 0 to 1.
    engine::Ref<engine::Image> progressBarFront;
    // +1 empties the image, -1 fills it.
    int fillDirection = 1;
    // The fill step factor and the wait between steps, in seconds.
    float resolution = 0.01f;
    float speed = 1.2f;

    // Starts FillCoro; it runs until the component is destroyed or its object deactivated.
    void StartProgressUpdate();
    void RemapReferences(const engine::CloneMap& map) override;

protected:
    void OnStart() override { StartProgressUpdate(); }

private:
    // Ends, with an error in the log, when there is no image to fill.
    static engine::Routine FillCoro(engine::Ref<CircularProgressBar> bar);
};

}  // namespace Zintar
