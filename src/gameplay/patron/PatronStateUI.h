#pragma once
// A developer's label over a patron: the name of its mood, or any text. No
// game code calls it; a patron's `stateUI` may hold one. The label is the
// Text on the same object; without one nothing is shown.
#include <string>

#include "platform/engine/Component.h"

namespace Zintar {

class Patron;

class PatronStateUI final : public engine::CopyableComponent<PatronStateUI> {
public:
    // Keeps the patron and shows its mood's name ("CALM", "ANNOYED", "ANGRY").
    void Init(Patron& patron);
    void ChangeText(const std::string& text);

private:
    engine::Ref<engine::Component> patron_;
};

// The mood's name; for a value without a member, its number.
std::string MoodName(int mood);

}  // namespace Zintar
