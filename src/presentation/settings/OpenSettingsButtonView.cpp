/*
 * Plays the click sound and then dispatches the signal that asks for the settings popup. The click
 * is also reachable by name through the message table.
 */
#include "presentation/settings/OpenSettingsButtonView.h"

#include "platform/engine/Debug.h"
#include "presentation/sound/SoundMapping.h"

namespace Zintar {

void OpenSettingsButtonView::Inject(ioc::Injector& in) {
    MainView::Inject(in);
    in.Into(openSettingsSignal);
    in.Into(soundManager);
}

void OpenSettingsButtonView::OnClick() {
    // A missing sound table costs only the sound; the request below is still sent.
    if (auto table = SoundMapping::Map())
        soundManager->PlaySound(table->GeneralButtonClick, SoundLayer::Main, false);
    else
        engine::Debug::LogError(Tag() + ": no sound table; the click is not played");
    openSettingsSignal->Dispatch();
}

const engine::MessageTable* OpenSettingsButtonView::Messages() const {
    // Extends a copy of the base table, once for all instances.
    static const engine::MessageTable table =
        engine::MessageTable(MainView::Messages()).Add("OnClick", &OpenSettingsButtonView::OnClick);
    return &table;
}

}  // namespace Zintar
