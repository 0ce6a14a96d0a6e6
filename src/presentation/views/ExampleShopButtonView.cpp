/*
 * Turns a click into a button sound followed by a shop request, using a signal and a sound manager
 * that injection must supply before the first click.
 */
#include "presentation/views/ExampleShopButtonView.h"

#include "foundation/debug/Debugger.h"
#include "platform/engine/MessageTable.h"
#include "presentation/sound/SoundMapping.h"

namespace Zintar {

void ExampleShopButtonView::Inject(ioc::Injector& in) {
    GameView::Inject(in);
    in.Into(openShopSignal);
    in.Into(soundManager);
}

void ExampleShopButtonView::OnClick() {
    Debugger::Assert(openShopSignal && soundManager,
                     "ExampleShopButtonView.OnClick() - the shop signal and the sound manager are required");
    // The framework's table when one is shipped, else the default click.
    const std::shared_ptr<SoundMapping> table = SoundMapping::Map();
    soundManager->PlaySound(table ? table->GeneralButtonClick : SoundMapping{}.GeneralButtonClick, SoundLayer::Main,
                            false);
    openShopSignal->Dispatch();
}

const engine::MessageTable* ExampleShopButtonView::Messages() const {
    // Built once on first use and shared by all instances; it starts from the base view's table,
    // so the inherited entries stay next to OnClick.
    static const engine::MessageTable table =
        engine::MessageTable(GameView::Messages()).Add("OnClick", &ExampleShopButtonView::OnClick);
    return &table;
}

}  // namespace Zintar
