#pragma once
// Where the text model reads the player's language: the settings state answers
// it. Kept as a small interface so the texts need nothing else of the settings.
#include <string>

namespace Zintar {

class ILanguageSource {
public:
    virtual ~ILanguageSource() = default;
    // The language code of the texts; empty when the player has none.
    virtual std::string Language() const = 0;
};

}  // namespace Zintar
