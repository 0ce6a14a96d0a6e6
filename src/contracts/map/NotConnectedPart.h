#pragma once
// The social-connect panel of the pre-level popup and the level end screen:
// the places where the reward for connecting is shown. The popup holding it
// fills them (GeneralServices.SetFbRewardsOnNotconnectedPart); the two image
// holders borrow pictures that the popup gives back when it closes.
#include "platform/engine/Component.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Text.h"

namespace Zintar {

class NotConnectedPart : public engine::CopyableComponent<NotConnectedPart> {
public:
    engine::Ref<engine::Text> rewardSoftCurrencyNumberText;
    engine::Ref<engine::Text> rewardHardCurrencyNumberText;
    engine::Ref<engine::SceneObject> rewardTokenImgHolder;
    engine::Ref<engine::Text> rewardTokenNumberText;
    engine::Ref<engine::SceneObject> rewardUnlockItemImageHolder;
    engine::Ref<engine::Text> rewardUnlockItemText;

    void RemapReferences(const engine::CloneMap& map) override {
        map.Remap(rewardSoftCurrencyNumberText);
        map.Remap(rewardHardCurrencyNumberText);
        map.Remap(rewardTokenImgHolder);
        map.Remap(rewardTokenNumberText);
        map.Remap(rewardUnlockItemImageHolder);
        map.Remap(rewardUnlockItemText);
    }
};

}  // namespace Zintar
