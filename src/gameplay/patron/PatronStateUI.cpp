/*
 * Turns a patron's mood into text on the label of the same object. Init writes the mood once, so
 * later mood changes do not reach the label without another call.
 */
#include "gameplay/patron/PatronStateUI.h"

#include "gameplay/patron/Patron.h"
#include "platform/engine/Text.h"

namespace Zintar {

// The cast accepts numbers outside the enumeration; these fall through the switch.
std::string MoodName(int mood) {
    switch (static_cast<Mood>(mood)) {
        case Mood::CALM: return "CALM";
        case Mood::ANNOYED: return "ANNOYED";
        case Mood::ANGRY: return "ANGRY";
    }
    return std::to_string(mood);
}

void PatronStateUI::Init(Patron& patron) {
    patron_ = engine::Ref<engine::Component>(&patron);
    ChangeText(MoodName(static_cast<int>(patron.data.mood)));
}

void PatronStateUI::ChangeText(const std::string& text) {
    if (auto* label = GetComponent<engine::Text>()) label->text = text;
}

}  // namespace Zintar
