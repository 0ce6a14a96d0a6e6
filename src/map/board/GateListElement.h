#pragma once
// One row of the gates-list leaderboard: a school's stars, name and portrait;
// the player's own row is painted red with the hero's portrait.
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Image.h"
#include "platform/engine/Sprite.h"
#include "platform/engine/Text.h"

namespace Zintar {

class GateListElement final : public engine::CopyableComponent<GateListElement> {
public:
    engine::Ref<engine::Text> starsNumber;
    engine::Ref<engine::Text> schoolName;
    engine::Ref<engine::Image> portrait;
    engine::Ref<engine::Image> textBackground;
    engine::Ref<engine::Image> frameBackground;
    std::vector<std::shared_ptr<engine::Sprite>> kidPortraits;
    std::shared_ptr<engine::Sprite> duskoPortrait, vossaPortrait, redBackground, redFrame;
    int stars = 0;
    std::vector<std::string> schoolNames;

    void setStarsNumber(int count);
    // The school name and portrait picked by `index`, wrapping round the lists.
    void setPortraitAndSchoolName(int index);
    void setBackgroundColor(bool isPlayer, bool isDusko);

    void RemapReferences(const engine::CloneMap& map) override {
        map.Remap(starsNumber);
        map.Remap(schoolName);
        map.Remap(portrait);
        map.Remap(textBackground);
        map.Remap(frameBackground);
    }

protected:
    void OnCreate() override;
};

}  // namespace Zintar
