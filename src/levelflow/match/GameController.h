#pragma once
// A minimal match controller for a scene's controls: Win earns one `Tests`
// currency and ends the match as won, Lose ends it as lost, Play does
// nothing. When the scene that holds it goes away, it asks the engine to
// release the assets nothing uses any more.
#include <memory>

#include "economy/state/CurrencyStateModel.h"
#include "kernel/ioc/GameView.h"
#include "levelflow/match/MatchStateModel.h"
#include "platform/engine/Component.h"
#include "platform/engine/MessageTable.h"

namespace Zintar {

class GameController final : public engine::CopyableComponent<GameController, GameView> {
public:
    // Injected. The currency state is not read here: the match state adds the earnings to it.
    std::shared_ptr<CurrencyStateModel> currenyStateModel;
    std::shared_ptr<MatchStateModel> matchStateModel;

    GameController() = default;
    // A copy (Instantiate) is a new view: nothing injected yet.
    GameController(const GameController& other) : CopyableComponent(other) {}

    void Inject(ioc::Injector& in) override;
    // The scene's controls call Play, Win and Lose by name.
    const engine::MessageTable* Messages() const override;

    void Play() {}
    void Win();
    void Lose();

protected:
    void OnDestroyed() override;

private:
    // False, with an error in the engine log, when the view never joined its context.
    bool HasMatch(const char* operation) const;
};

}  // namespace Zintar
