#pragma once
// One character or costume cell of the character selection. The popup fills
// it (group and item) and places its pictures; a tap on the cell asks the
// popup to show the item in its large preview.
#include <memory>
#include <string>

#include "economy/catalogue/ItemConfigData.h"
#include "economy/state/InventoryStateModel.h"
#include "kernel/ioc/GameView.h"
#include "platform/engine/Button.h"
#include "platform/engine/Image.h"
#include "platform/engine/MessageTable.h"
#include "platform/engine/SceneObject.h"
#include "contracts/popups/ShopSignals.h"
#include "presentation/sound/SoundManager.h"

namespace Zintar {

class ItemCharacter final : public engine::CopyableComponent<ItemCharacter, GameView> {
public:
    // Injected.
    std::shared_ptr<CharacterSelectionShowBig> characterSelectionShowBig;
    std::shared_ptr<InventoryStateModel> inventoryStateModel;
    std::shared_ptr<SoundManager> soundManager;

    // Set up with the cell.
    // Receives the item's silhouette picture (item property "imageSilhouette").
    engine::Ref<engine::SceneObject> silhouetteHolder;
    // Shown once the cell is filled.
    engine::Ref<engine::Button> charachterButton;
    // Receives the item's picture (item property "imageScroll").
    engine::Ref<engine::SceneObject> imageHolder;
    // Lit on the cell of the chosen item.
    engine::Ref<engine::Image> spotLight;
    // Shown on the cell in the centre of the carousel.
    engine::Ref<engine::Image> checkmark;
    engine::Ref<engine::SceneObject> callToAction;

    // Set by the popup when it fills the cell.
    std::string groupID;
    std::shared_ptr<ItemConfigData> itemData;

    void Inject(ioc::Injector& in) override;

    // Both play the tap sound and raise CharacterSelectionShowBig with the
    // cell's item and group. A cell not yet filled has no item to show: the
    // tap is reported and nothing is raised.
    void OnClickHandlerCharacterSelect();
    void OnClickHandlerDanceSelect();

    const engine::MessageTable* Messages() const override;
    void RemapReferences(const engine::CloneMap& map) override;

private:
    void ShowBig();
};

}  // namespace Zintar
