/*
 * Turns a tap on the cell into a sound and a request for the large preview. The engine reaches the
 * two click handlers by name through the message table, and both end in the same private method.
 * That method reads the item and group the popup stored earlier, so the cell must be filled before
 * a tap can show anything.
 */
#include "economy/outfits/ItemCharacter.h"

#include "platform/engine/Debug.h"
#include "presentation/sound/CustomSoundMapping.h"

namespace Zintar {

void ItemCharacter::Inject(ioc::Injector& in) {
    GameView::Inject(in);
    in.Into(characterSelectionShowBig);
    in.Into(inventoryStateModel);
    in.Into(soundManager);
}

void ItemCharacter::OnClickHandlerCharacterSelect() { ShowBig(); }

void ItemCharacter::OnClickHandlerDanceSelect() { ShowBig(); }

void ItemCharacter::ShowBig() {
    // The sound comes before the item check, so a tap on an unfilled cell is still heard.
    if (auto table = CustomSoundMapping::Map())
        soundManager->PlaySound(table->MenuTap, SoundLayer::Main, false);
    else
        engine::Debug::LogError(Tag() + ": no sound table; the tap is not played");
    if (!itemData) {
        engine::Debug::LogError(Tag() + ": the cell has no item yet; nothing to show");
        return;
    }
    characterSelectionShowBig->Dispatch(itemData, groupID);
}

const engine::MessageTable* ItemCharacter::Messages() const {
    static const engine::MessageTable table = engine::MessageTable(GameView::Messages())
                                                  .Add("OnClickHandlerCharacterSelect",
                                                       &ItemCharacter::OnClickHandlerCharacterSelect)
                                                  .Add("OnClickHandlerDanceSelect", &ItemCharacter::OnClickHandlerDanceSelect);
    return &table;
}

// Lists the scene references only; a new engine::Ref member must be added here, or a clone's
// reference is not remapped.
void ItemCharacter::RemapReferences(const engine::CloneMap& map) {
    GameView::RemapReferences(map);
    map.Remap(silhouetteHolder);
    map.Remap(charachterButton);
    map.Remap(imageHolder);
    map.Remap(spotLight);
    map.Remap(checkmark);
    map.Remap(callToAction);
}

}  // namespace Zintar
