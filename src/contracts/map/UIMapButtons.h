#pragma once
// The kinds of the map HUD's buttons (UIMap::UIMapButtons). A kind is
// unlocked when its name is in the map state's list of unlocked HUD buttons.
#include <string>

namespace Zintar {

enum class UIMapButtons : int {
    SHOP = 0,
    CHARACTER_SELECTION = 1,
    YEARBOOK = 2,
    ENERGY = 3,
    EVENT = 4,
    MESSAGE = 5,
    DAILY_VIDEO = 6,
    HOME_GO_TO_CORRIDOR = 7,
};

// The kind's name as the map state lists it ("SHOP"); "" for a value outside the kinds.
inline std::string UIMapButtonName(UIMapButtons kind) {
    switch (kind) {
        case UIMapButtons::SHOP: return "SHOP";
        case UIMapButtons::CHARACTER_SELECTION: return "CHARACTER_SELECTION";
        case UIMapButtons::YEARBOOK: return "YEARBOOK";
        case UIMapButtons::ENERGY: return "ENERGY";
        case UIMapButtons::EVENT: return "EVENT";
        case UIMapButtons::MESSAGE: return "MESSAGE";
        case UIMapButtons::DAILY_VIDEO: return "DAILY_VIDEO";
        case UIMapButtons::HOME_GO_TO_CORRIDOR: return "HOME_GO_TO_CORRIDOR";
    }
    return "";
}

}  // namespace Zintar
