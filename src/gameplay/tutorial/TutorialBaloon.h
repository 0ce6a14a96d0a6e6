#pragma once
// The tutorial's speech balloon (also used by the map's tutorial): it grows
// with its text, one `verticalOffset` per 19 characters, never below
// `minHeight`. Characters are counted as code points, so a typographic
// apostrophe counts once.
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/engine/Text.h"

namespace Zintar {

class TutorialBaloon : public engine::CopyableComponent<TutorialBaloon> {
public:
    engine::Ref<engine::Text> baloonText;
    float verticalOffset = 120;
    float minHeight = 210;

    void RemapReferences(const engine::CloneMap& map) override;

    // max(minHeight, verticalOffset × (characters ÷ 19, whole)).
    static float HeightFor(const std::string& text, float verticalOffset, float minHeight);
    // Sets the vertical size of this object's rectangle and of the text's to
    // the height for the text, keeping their anchors; the height set.
    float CalculateAndSetHeight();
};

}  // namespace Zintar
