#pragma once
// The persistent level loader, in its least form: the one live instance and
// the flags other subsystems read from it. Scene switching, the loading panel
// and the rest of its state come with the level flow.
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

namespace Zintar {

class LevelLoader : public engine::CopyableComponent<LevelLoader> {
public:
    // The live loader; none before one is created or after it is destroyed.
    static LevelLoader* Loader();
    static void ResetForTests();

    // False when the loader starts; the end screen of a won level sets it
    // when its closing animation ends. The cross-promotion test reads it.
    bool allowCrossPromotion = false;

protected:
    // The first live loader becomes Loader; a second one does not replace it.
    void OnCreate() override;
    void OnDestroyed() override;

private:
    static engine::Ref<LevelLoader>& Instance();
};

}  // namespace Zintar
