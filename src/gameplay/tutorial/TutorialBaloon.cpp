/*
 * Sizes a speech balloon from the length of its text and gives the balloon and its text the same
 * height.
 */
#include "gameplay/tutorial/TutorialBaloon.h"

#include <algorithm>

#include "platform/engine/RectTransform.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Utf8.h"

namespace Zintar {

namespace {

// Vertical size with the current anchors: sizeDelta covers what the anchors' span does not.
void SetHeight(engine::SceneObject& object, float height) {
    // With anchors from 0 to 1 in a parent 300 high, the span is 300, so a height of 210 needs a
    // sizeDelta.y of -90.
    auto* rect = object.GetComponent<engine::RectTransform>();
    if (!rect) return;
    float span = 0;
    if (engine::Transform* parent = object.transform().parent())
        if (auto* parentRect = parent->sceneObject().GetComponent<engine::RectTransform>())
            span = (rect->anchorMax().y - rect->anchorMin().y) * parentRect->rect().height;
    rect->SetSizeDelta({rect->sizeDelta().x, height - span});
}

}  // namespace

void TutorialBaloon::RemapReferences(const engine::CloneMap& map) { map.Remap(baloonText); }

float TutorialBaloon::HeightFor(const std::string& text, float verticalOffset, float minHeight) {
    const auto characters = static_cast<int>(engine::Utf8::Decode(text).size());
    // The division is whole and comes before the multiplication: with 120 and 210, 40 characters
    // give 2 × 120 = 240, while 37 give 1 × 120 and so the minimum, 210.
    return std::max(minHeight, verticalOffset * static_cast<float>(characters / 19));
}

float TutorialBaloon::CalculateAndSetHeight() {
    const std::string text = baloonText ? baloonText->text : std::string();
    const float height = HeightFor(text, verticalOffset, minHeight);
    SetHeight(sceneObject(), height);
    if (baloonText) SetHeight(baloonText->sceneObject(), height);
    return height;
}

}  // namespace Zintar
