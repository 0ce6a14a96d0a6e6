#pragma once
// One entry of the all-characters popup. The widgets and holders come with
// the entry's template; the texts and `visible` are filled by the popup.
#include <string>

#include "data/records/WidgetRefs.h"

class AllCharactersProperty : public engine::CopyableComponent<AllCharactersProperty> {
public:
    Zintar::ImageWidgetRef backGround;
    // Hold the locked and the unlocked images.
    Zintar::SceneObjectRef IconImgHolder;
    Zintar::SceneObjectRef UnlockImgHolder;
    Zintar::TextWidgetRef AmountText;
    Zintar::TextWidgetRef TitleText;

    std::string unlockDesription;
    std::string lockDesription;
    std::string unlockAfterLevel;
    std::string yearbooknamelocked;
    std::string yearbooknameunlocked;
    bool visible = false;

    void RemapReferences(const engine::CloneMap& map) override {
        map.Remap(backGround);
        map.Remap(IconImgHolder);
        map.Remap(UnlockImgHolder);
        map.Remap(AmountText);
        map.Remap(TitleText);
    }
};
